// The cloud catalog's manifest: JSON from the network (and its cached copy).
// What the source relies on must hold: every entry's id, payload digest and
// thumbnail hash is a plain file-name component or empty, and the index
// points at the last entry of each id.

#include "FuzzSupport.h"
#include "FuzzTarget.h"

#include "library/CloudCatalogManifest.h"

VORN_FUZZ_TARGET(CatalogManifest)
{
    Vorn::CatalogManifest manifest;
    if (!Vorn::parseCatalogManifest(VornFuzz::inputBytes(data, size), &manifest))
        return 0;
    for (const Vorn::CatalogManifestEntry &entry : std::as_const(manifest.entries)) {
        if (!Vorn::isPlainCatalogComponent(entry.id)
            || !(entry.payloadSha256.isEmpty() || Vorn::isPlainCatalogComponent(entry.payloadSha256))
            || !(entry.thumbHash.isEmpty() || Vorn::isPlainCatalogComponent(entry.thumbHash)))
            __builtin_trap();
    }
    for (auto it = manifest.index.cbegin(); it != manifest.index.cend(); ++it) {
        if (*it < 0 || *it >= manifest.entries.size() || manifest.entries.at(*it).id != it.key())
            __builtin_trap();
    }
    return 0;
}
