#include "library/GdtfResourceIndex.h"

#include "scene/data/Asset.h"
#include "scene/data/Document.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Vorn {

namespace {

// Document -> its index; entries leave with their document. Never freed.
QHash<QObject *, QPointer<GdtfResourceIndex>> &gdtfResourceIndexRegistry()
{
    static auto *registry = new QHash<QObject *, QPointer<GdtfResourceIndex>>();
    return *registry;
}

} // namespace

GdtfResourceIndex::GdtfResourceIndex(Document *document)
    : QObject(document)
{
}

GdtfResourceIndex *GdtfResourceIndex::forDocument(Document *document)
{
    if (!document)
        return nullptr;
    auto &registry = gdtfResourceIndexRegistry();
    if (GdtfResourceIndex *existing = registry.value(document))
        return existing;
    auto *index = new GdtfResourceIndex(document);
    for (const auto &owned : document->objects())
        index->watch(owned.get());
    connect(document, &Document::objectAdded, index, [index](DocumentObject *object) { index->watch(object); });
    connect(document, &Document::bulkObjectsAdded, index, [index](const QList<DocumentObject *> &objects) {
        for (DocumentObject *object : objects)
            index->watch(object);
    });
    registry.insert(document, index);
    connect(
        document, &QObject::destroyed, document,
        [document] { gdtfResourceIndexRegistry().remove(document); }, Qt::DirectConnection);
    return index;
}

void GdtfResourceIndex::watch(QObject *object)
{
    auto *asset = qobject_cast<Asset *>(object);
    if (!asset || m_watchedAssets.contains(asset))
        return;
    m_watchedAssets.insert(asset);
    connect(asset, &DocumentObject::objectChanged, this, [this, asset] { reindexAsset(asset); });
    connect(asset, &QObject::destroyed, this, [this, asset] { onAssetDestroyed(asset); });
    reindexAsset(asset);
}

void GdtfResourceIndex::reindexAsset(Asset *asset)
{
    if (!asset)
        return;
    const QString old = m_assetItems.take(asset);
    if (!old.isEmpty() && m_itemAssets.value(old) == asset)
        m_itemAssets.remove(old);
    if (asset->gdtfArchiveIdAttribute().get().isEmpty())
        return;
    const QJsonObject origin = QJsonDocument::fromJson(asset->originRefAttribute().get().toUtf8()).object();
    const QString itemId = origin.value(QStringLiteral("itemId")).toString();
    if (itemId.isEmpty())
        return;
    m_itemAssets.insert(itemId, asset);
    m_assetItems.insert(asset, itemId);
}

Asset *GdtfResourceIndex::asset(const QString &itemId) const
{
    return m_itemAssets.value(itemId).data();
}

void GdtfResourceIndex::onAssetDestroyed(Asset *asset)
{
    m_assetItems.remove(asset);
    m_watchedAssets.remove(asset);
}

Asset *findDocumentGdtfAsset(Document *document, const QString &itemId)
{
    if (!document || itemId.isEmpty())
        return nullptr;
    const GdtfResourceIndex *index = GdtfResourceIndex::forDocument(document);
    return index->asset(itemId);
}

} // namespace Vorn
