#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

namespace Vorn {

class Asset;
class Document;

// GdtfResourceIndex: a document's index of its GDTF fixture assets by the
// user-library item they were made from (the "itemId" of the asset's
// "OriginRef" JSON; only assets with a "GdtfArchiveId" count). Made on the
// first question about a document as its child, it scans the document once
// and then follows single and bulk adds and every change of every asset, so
// no question scans again. GUI thread only.
class GdtfResourceIndex : public QObject
{
    Q_OBJECT

public:
    // forDocument: the document's index, made when it has none; null only
    // for a null document.
    static GdtfResourceIndex *forDocument(Document *document);

    // watch: follows one object of the document when it is an asset.
    void watch(QObject *object);
    // reindexAsset: the entries of one asset brought up to date with its
    // attributes; callers that just set them call it to be found at once.
    void reindexAsset(Asset *asset);

    // asset: the live asset entered under the item id, or null.
    [[nodiscard]] Asset *asset(const QString &itemId) const;

private:
    explicit GdtfResourceIndex(Document *document);
    void onAssetDestroyed(Asset *asset);

    QHash<QString, QPointer<Asset>> m_itemAssets;
    QHash<Asset *, QString> m_assetItems;
    QSet<Asset *> m_watchedAssets;
};

// findDocumentGdtfAsset: the document's fixture asset made from the library
// item, or null (also for a null document or an empty id, which make no
// index).
Asset *findDocumentGdtfAsset(Document *document, const QString &itemId);

} // namespace Vorn
