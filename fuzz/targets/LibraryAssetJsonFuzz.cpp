// The library form of an asset: the JSON text a user-library row (or a
// catalog payload, or a library file someone shared) carries. The first byte
// picks the row's kind (the document kinds are read by their own road); the
// rest is the text, imported into a drawing.

#include "FuzzTarget.h"
#include "LibraryFuzz.h"

VORN_FUZZ_TARGET(LibraryAssetJson)
{
    if (size == 0)
        return 0;
    VornFuzz::ensureApplication();
    static const char *const kinds[] = {"symbol",           "2d-object",      "3d-object", "title-block",
                                        "title-block-part", "data-tag-style", "equipment"};
    const QString kind = QString::fromLatin1(kinds[data[0] % (sizeof kinds / sizeof kinds[0])]);
    const QString json = QString::fromUtf8(VornFuzz::inputBytes(data + 1, size - 1));
    const QString id = QStringLiteral("library-item");
    Vorn::UserLibraryStore &store = VornFuzz::libraryStore();
    if (store.exportAsset(id, QStringLiteral("Fuzzed"), json, {}, kind, QStringLiteral("Fuzz"), {}, {}))
        VornFuzz::importLibraryRow(store, id);
    return 0;
}
