#pragma once

#include "render2d/SymbolOutline.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

#include <vector>

namespace Vorn {

class Asset;
class Document;
class DocumentObject;
class TextObject;
class TitleBlockLayout;
class UserLibraryRows;

// SymbolTextPath: the filled glyph outlines of one text, in the target space.
struct SymbolTextPath
{
    QPainterPath path;
    QColor color;
};

// paintSymbolChildren: the outline shapes and text glyphs under `children`,
// mapped by each object's own placement, its containers' and `transform`
// (the walk of collectSymbolChildren, with texts). Near-white strokes and
// texts (lightness above 0.9) are darkened to rgb(34, 34, 34) so they show
// on paper; fills keep their colour.
void paintSymbolChildren(const std::vector<DocumentObject *> &children, const QTransform &transform,
                         QList<SymbolOutlineShape> &shapes, QList<SymbolTextPath> &texts);

// textOutlinePath: the glyph outlines of a text's plain text in its local
// frame (lines split at line feeds, aligned within its width); empty when
// there is nothing to draw.
QPainterPath textOutlinePath(const TextObject &text);

// renderOutlineShapesThumbnail: the paper-style thumbnail: an S x S off-white
// square with fills, then strokes (1 to 2.5 pixels), then texts, fitted with a
// margin of 8 %. `unitsPerDrawingUnit` is 1 for geometry in scene units, 10
// for geometry in millimetres.
QPixmap renderOutlineShapesThumbnail(const QList<SymbolOutlineShape> &shapes, const QList<SymbolTextPath> &texts,
                                     int side, double unitsPerDrawingUnit);

// renderTitleBlockPartThumbnail: the paper-style thumbnail of a title-block part.
QPixmap renderTitleBlockPartThumbnail(const Asset *asset, int side);

// renderSymbolThumbnail: the plain thumbnail of a symbol: its outlines in their
// own colours on transparent, fitted with a margin of 10 % (a title-block part
// in the paper style); transparent for a symbol without extent.
QPixmap renderSymbolThumbnail(const Asset *asset, int side);

// renderLayoutPartThumbnail: the paper-style thumbnail of a title-block layout
// with its parts placed in their slots on an A3 landscape sheet.
QPixmap renderLayoutPartThumbnail(const Document *document, const TitleBlockLayout *layout, int side);

// renderGenericTrussThumbnails: draws the plan footprint of every generic
// "Straight Truss" row of the library (rows with a model are skipped) from its
// truss profile and stores it as the row's PNG thumbnail; returns how many
// were stored (0 without a library).
int renderGenericTrussThumbnails(UserLibraryRows *library, int side);

} // namespace Vorn
