#pragma once

#include <QString>
#include <QStringList>

namespace Vorn {

// sanitizeFileName: the text with \ / : * ? " < > | each replaced by "_",
// then trimmed, so a sheet's name can be part of a file name whatever the
// user typed into it.
[[nodiscard]] QString sanitizeFileName(const QString &text);

// sheetFileExtension: "png" for format 1, "jpg" for format 2, "pdf" for any
// other format number.
[[nodiscard]] QString sheetFileExtension(int format);

// perSheetOutputPaths: one path per sheet name, beside the output path: its
// base name, "-" and the sanitised sheet name, made unique within the call
// without regard to case by " (2)", " (3)", …, with the format's extension.
// Files already on disk are not consulted.
[[nodiscard]] QStringList perSheetOutputPaths(const QStringList &sheetNames, const QString &outputPath, int format);

} // namespace Vorn
