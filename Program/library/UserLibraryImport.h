#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointF>
#include <QString>

namespace Vorn {

class Asset;
class Document;
class DocumentAssetStore;
class UserLibraryStore;

// importUserLibraryItem: copies one user-library row into the document and
// places it at `placement` ((0, 0): where its JSON put it). Three roads:
// a GDTF row becomes the document's fixture asset and a lighting device
// ("Place Fixture"); "title-block", "title-block-part" and "data-tag-style"
// rows are rebuilt from their library form ("Import Asset"); every other row's
// geometry becomes an equipment object (with its symbol, object type and
// model) or a new asset with an actor ("Import Asset"). A step is opened only
// when the document has none open, and only a step opened here is committed
// or rolled back. True when something was imported or placed.
bool importUserLibraryItem(UserLibraryStore *store, DocumentAssetStore *assetStore, QPointF placement,
                           const QString &itemId, Document *document);

// ensureUserLibraryGdtfAsset: the document's fixture asset of a GDTF row,
// made from the stored archive when missing, nothing placed; null when it
// cannot be made.
Asset *ensureUserLibraryGdtfAsset(UserLibraryStore *store, DocumentAssetStore *assetStore, const QString &itemId,
                                  Document *document);

// glbSourcesFromMeshRows: the GLBs a GDTF row keeps of models converted from
// 3DS ("glbsrc:<model file>" mesh rows), by model file: each key's first file.
QHash<QString, QByteArray> glbSourcesFromMeshRows(const QHash<QString, QHash<QString, QByteArray>> &meshes);

// placementDiagEnabled: VORN_PLACEMENT_DIAG read once as an integer.
bool placementDiagEnabled();
// placementDiagLine: "[placement-diag] item=… stage=… ms=…[ detail]", the
// milliseconds with three decimals.
QString placementDiagLine(const QString &itemId, const char *stage, qint64 elapsedNs, const QString &detail);
// placementDiag: that line at info level when the switch is on.
void placementDiag(const QString &itemId, const char *stage, qint64 elapsedNs, const QString &detail);

} // namespace Vorn
