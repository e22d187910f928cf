#include "io/mvr/import/MvrFixtureTypes.h"

#include "io/gdtf/fixture/GdtfFixtureCache.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "library/GdtfResourceIndex.h"
#include "scene/data/Asset.h"
#include "store/DocumentAssetStore.h"
#include "store/ImageAsset.h"

namespace Vorn {

QHash<QString, Asset *> registerMvrFixtureTypes(Document *document, DocumentAssetStore *store,
                                                const MvrFixtureTypes &types,
                                                const std::function<void(int done, int total)> &progress)
{
    QHash<QString, Asset *> out;
    if (!document || !store || types.files.isEmpty())
        return out;
    QList<const MvrFixtureTypeFile *> usable;
    for (const MvrFixtureTypeFile &file : types.files) {
        if (file.usedByFixtures && file.fixture && file.fixture->ok)
            usable.append(&file);
    }
    const int total = int(usable.size());
    for (int i = 0; i < total; ++i) {
        const MvrFixtureTypeFile &file = *usable.at(i);
        if (progress)
            progress(i, total);
        Asset *asset = findDocumentGdtfAsset(document, file.resourceKey);
        if (asset) {
            // Reused only when it holds these very bytes.
            const QString archiveId = asset->attribute(QStringLiteral("GdtfArchiveId"))
                                          ? asset->attribute(QStringLiteral("GdtfArchiveId"))->value().toString()
                                          : QString();
            const std::shared_ptr<ImageAsset> held =
                archiveId.isEmpty() ? nullptr : GdtfImporter::cachedFixture(store, archiveId);
            if (!held || sha1Hex(held->data()) != file.sha1)
                asset = nullptr;
        }
        if (!asset) {
            const QString itemId = file.resourceKey + QLatin1Char('-') + file.sha1.left(12);
            asset = addFixtureToLibrary(document, file.bytes, itemId, store, file.fixture.get());
            if (!asset)
                continue;
        }
        const Attribute *archiveAttribute = asset->attribute(QStringLiteral("GdtfArchiveId"));
        const QString archiveId = archiveAttribute ? archiveAttribute->value().toString() : QString();
        if (!archiveId.isEmpty()) {
            const QString key = QStringLiteral("doc:") + archiveId;
            if (!GdtfFixtureCache::instance().lookup(key)) {
                GdtfImporter::GdtfFixture copy = *file.fixture;
                GdtfFixtureCache::instance().store(key, std::move(copy));
            }
        }
        out.insert(file.fileName, asset);
    }
    if (progress && total > 0)
        progress(total, total);
    return out;
}

} // namespace Vorn
