#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <vector>

namespace Vorn {

class Asset;
class DocumentObject;
class SceneObject2D;

// SymbolOutlineShape: one coloured outline of a symbol, in symbol space. The
// stroke width is the source object's "StrokeWidth" as it is (scene units).
struct SymbolOutlineShape
{
    QPainterPath path;
    bool hasFill = false;
    QColor fillColor;
    QColor strokeColor;
    double strokeWidth = 0.0;
};

// SymbolChildPath: one drawable primitive found under a symbol: its outline
// already mapped into symbol space and the object it came from (valid while the
// document is unchanged).
struct SymbolChildPath
{
    QPainterPath path;
    SceneObject2D *object = nullptr;
};

// kSymbolMaxLevels: walks through symbol definitions (assets placed by actors,
// groups) visit lists down to level 8 and never enter one at level 9: deeper
// content is left out, which also ends cycles between definitions.
inline constexpr int kSymbolMaxLevels = 9;

// forEachSymbolPrimitive: calls `visit` for every 2D object under `children`
// with its placement into the target space (its own placement, its
// containers', then `transform`): actors enter their asset's children, groups
// their members, down to the nesting limit; anything else is skipped.
void forEachSymbolPrimitive(const std::vector<DocumentObject *> &children, const QTransform &transform,
                            const std::function<void(SceneObject2D &, const QTransform &)> &visit);

// collectSymbolChildren: appends one entry per 2D primitive with an outline
// found under `children` (a "ChildObjects" or "Children" list), mapped by the
// object's own placement, its containers' and then `transform`. Actors enter
// their asset's children, groups their members; everything else is skipped.
void collectSymbolChildren(const std::vector<DocumentObject *> &children, const QTransform &transform,
                           QList<SymbolChildPath> &out);

// symbolOutlineShapes: the asset's outlines with their colours, in walk order;
// empty for null or an asset without children. Closed shapes are filled with
// "FillColor" at "FillOpacity".
QList<SymbolOutlineShape> symbolOutlineShapes(const Asset *asset);

// writeSymbolOutlineShapes / readSymbolOutlineShapes: the byte form of the
// library drag preview ("application/x-vorn-library-preview"): a QDataStream at
// version Qt_6_0, big-endian: the count (qint32), then per shape the path, the
// fill flag (one byte), fill and stroke colours and the width (double). The
// payload comes from outside (any program can start a drag): a read that
// fails anywhere, or finds an index, count or enum out of range, gives an
// empty list, never part of one.
QByteArray writeSymbolOutlineShapes(const QList<SymbolOutlineShape> &shapes);
QList<SymbolOutlineShape> readSymbolOutlineShapes(const QByteArray &bytes);

// mergeSymbolOutlinesByStyle: the shapes with one path per fill, stroke and
// width (the drag ghost draws these), in order of first appearance.
QList<SymbolOutlineShape> mergeSymbolOutlinesByStyle(const QList<SymbolOutlineShape> &shapes);

} // namespace Vorn
