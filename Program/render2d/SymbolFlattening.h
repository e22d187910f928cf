#pragma once

#include "render2d/SymbolItem.h"

#include <vector>

namespace Vorn {

class DocumentObject;
class TextObject;

// flattenSymbolChildren: appends the drawable pieces under `children` (the
// resolved "ChildObjects" of an asset or "Children" of a group) to `items`,
// depth first: nested actors enter their asset (deciding the block colour),
// groups their members, texts become rasters and other 2D objects shapes.
// Lists are walked down to level 8 (level 0 is the asset's own children).
// `inheritBlockColor` true leaves the colour of "StrokeInherited" shapes open
// for the placed actor; false fixes it to `blockColor`. Reads, never changes.
void flattenSymbolChildren(const std::vector<DocumentObject *> &children, const QTransform &parentTransform,
                           QList<SymbolItem> &items, const QColor &blockColor, bool inheritBlockColor, int level);

// flattenSymbol: the level-0 flattening of an asset; an empty list for null.
QList<SymbolItem> flattenSymbol(const DocumentObject *asset);

// rasterizeSymbolText: the text drawn once into an image of at most 192 pixels
// per font height and 4096 pixels a side; `rect` receives what it covers in
// the text's own frame. A null image: nothing to draw.
QImage rasterizeSymbolText(const TextObject &text, QRectF &rect);

} // namespace Vorn
