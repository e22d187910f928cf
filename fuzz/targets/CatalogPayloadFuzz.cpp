// A cloud catalog payload: CBOR from the network (checked against the
// manifest's digest, which the catalog's server chose). Decoded, written into
// the catalog's library file as a downloaded item is, and imported into a
// drawing.

#include "FuzzTarget.h"
#include "LibraryFuzz.h"

#include "library/CloudCatalogManifest.h"

VORN_FUZZ_TARGET(CatalogPayload)
{
    VornFuzz::ensureApplication();
    const Vorn::CatalogPayload payload = Vorn::decodeCatalogPayload(VornFuzz::inputBytes(data, size));
    const QString id = QStringLiteral("catalog-item");
    Vorn::UserLibraryStore &store = VornFuzz::libraryStore();
    if (Vorn::storeCatalogPayload(store, id, payload, payload.thumb))
        VornFuzz::importLibraryRow(store, id);
    return 0;
}
