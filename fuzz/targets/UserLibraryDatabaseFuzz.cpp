// A user library database file: the user's own library (or one copied from
// someone else) opened as the library opens it, every row, folder and
// converted mesh read, and the first rows imported into a drawing.

#include "FuzzTarget.h"
#include "LibraryFuzz.h"

#include <QFile>

VORN_FUZZ_TARGET(UserLibraryDatabase)
{
    VornFuzz::ensureApplication();
    const QString path = VornFuzz::scratchPath(QStringLiteral("input-library.db"));
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    if (!VornFuzz::writeFile(path, VornFuzz::inputBytes(data, size)))
        return 0;
    Vorn::UserLibraryStore store;
    if (!store.open(path))
        return 0;
    for (const QString &folder : store.listFolders())
        (void)store.folderColour(folder);
    (void)store.sourceEntry(QStringLiteral("0000"));
    int imported = 0;
    for (const Vorn::UserLibraryStore::AssetRow &row : store.listAssets()) {
        (void)store.thumbnail(row.id);
        (void)store.modelBlob(row.id);
        (void)store.balsamMeshes(row.id);
        if (imported++ < 4)
            VornFuzz::importLibraryRow(store, row.id);
    }
    return 0;
}
