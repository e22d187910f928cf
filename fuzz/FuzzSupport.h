#pragma once

// Shared by the fuzz targets: one GUI application for the process on the
// offscreen platform, with every standard location (settings, data, cache)
// in a scratch folder of its own, so that a target never reads or writes the
// user's profile.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace VornFuzz {

// Creates the application on first use (safe to call from every input).
void ensureApplication();

// A path in the process's scratch folder.
QString scratchPath(const QString &name);

inline QByteArray inputBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Writes the bytes to the path (replacing it); false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace VornFuzz
