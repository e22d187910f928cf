#pragma once

#include <QString>

namespace Vorn {

// runPublishLibrary: publishes a user library database as a static catalog
// bundle in the output folder, reusing the payloads of unchanged assets that
// the folder's publish state names and pruning files of "assets" and "thumbs"
// that the new manifest no longer names. Progress and the summary go to
// standard output, failures to standard error. Returns the exit status: 0,
// 64 (a path is empty), 66 (no database, or no assets in it) or 74 (the
// database does not open, or a file cannot be created or written). A catalog
// version below 1 means the publication time.
int runPublishLibrary(const QString &databasePath, const QString &outputFolder, qint64 catalogVersion);

} // namespace Vorn
