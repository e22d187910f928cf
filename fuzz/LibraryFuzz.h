#pragma once

// The library targets' shared step: a user-library row imported into a new
// drawing as a drop from the library imports it (no asset store, so a GDTF
// row takes the geometry road), the step undone and redone, and every asset
// it made written back in the library form.

#include "FuzzProject.h"

#include "library/LibraryAssetJson.h"
#include "library/UserLibraryImport.h"
#include "library/UserLibraryStore.h"
#include "scene/data/Asset.h"

#include <QPointF>

namespace VornFuzz {

// One library file for the process, in the scratch folder: each input
// replaces its row in place.
inline Vorn::UserLibraryStore &libraryStore()
{
    static Vorn::UserLibraryStore store;
    if (!store.isOpen() && !store.open(scratchPath(QStringLiteral("library.db"))))
        __builtin_trap();
    return store;
}

inline void importLibraryRow(Vorn::UserLibraryStore &store, const QString &id)
{
    registerProjectTypes();
    Vorn::Document document;
    if (!Vorn::importUserLibraryItem(&store, nullptr, QPointF(1500.0, -250.0), id, &document))
        return;
    document.undo();
    document.redo();
    for (const auto &owned : document.objects()) {
        if (const auto *asset = qobject_cast<const Vorn::Asset *>(owned.get()))
            (void)Vorn::serializeLibraryAsset(asset);
    }
}

} // namespace VornFuzz
