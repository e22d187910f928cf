#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

namespace Vorn {
class Actor;
class Asset;
class Document;

// rectAnchorPoint: one of the nine anchor points of a rectangle: x index 0, 1, 2
// for left, centre, right and y index 0, 1, 2 for top, middle, bottom; indices
// outside 0..2 are clamped.
QPointF rectAnchorPoint(const QRectF &rect, int xIndex, int yIndex);
}

namespace Vorn::Ops {

// assetBounds: the union of the bounding rectangles of the asset's scene-object
// children, in the asset's local coordinates; children without extent do not
// count. The null rectangle for a null asset or when no child has extent.
QRectF assetBounds(const Asset *asset);

// instancesOfAsset: every Actor whose "AssetDef" refers to the asset (found
// through the link index); empty for a null document or asset.
QList<Actor *> instancesOfAsset(Document *document, const Asset *asset);

// setOrigin: makes `newOrigin` (asset-local) the asset's (0, 0): the direct
// children move by the opposite, "GeometryRevision" rises by one and, with
// `compensate`, every instance moves by the shift seen through its own rotation
// and scale so that the drawing stays put. Always its own step "Set Origin" (a
// transaction the caller left open is committed first). A shift shorter than
// 1e-9 or a null document or asset does nothing.
void setOrigin(Document *document, Asset *asset, QPointF newOrigin, bool compensate);

} // namespace Vorn::Ops
