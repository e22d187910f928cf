#pragma once

// The MVR targets' shared step: the input taken as a whole .mvr file, its
// archive opened and its scene description read as the import's read step
// does; false when either fails (the read step stops there too).

#include "io/mvr/MvrArchive.h"
#include "io/mvr/MvrRecords.h"
#include "io/mvr/MvrSceneReader.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace VornFuzz {

inline bool openMvrScene(const uint8_t *data, size_t size, Vorn::MvrArchive &archive, Vorn::MvrScene &scene)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList warnings;
    return Vorn::openMvrArchive(archive, bytes, nullptr, nullptr) && archive.hasSceneDescription()
           && Vorn::readSceneDescription(archive.sceneDescriptionBytes(), scene, warnings);
}

// The scans' lists hold each name once and never an empty one.
inline void checkNameList(const QStringList &names)
{
    QSet<QString> seen;
    for (const QString &name : names) {
        if (name.isEmpty() || seen.contains(name))
            __builtin_trap();
        seen.insert(name);
    }
}

} // namespace VornFuzz
