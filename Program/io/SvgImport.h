#pragma once

#include "io/svg/SvgDocument.h"

#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace Vorn {

class Actor;
class Asset;
class Document;
class DocumentObject;
class HatchObject;
class SceneObject2D;

// SvgImportResult: what importSvg built. The objects belong to the document.
struct SvgImportResult
{
    Asset *asset = nullptr;
    Actor *actor = nullptr;
    int objectCount = 0;
    int filtersDropped = 0;
    int clipPathsDropped = 0;
    int imagesDropped = 0;
    int fillsFlattened = 0;
    bool textLooksOutlined = false;
    // Every object moved into the asset in creation order, then the asset,
    // then the actor.
    QList<DocumentObject *> objects;
    // The union of the built objects' rectangles before they were re-centred
    // on the asset, in scene units.
    QRectF bounds;
};

// importSvg: turns a read SVG into native 2D objects inside a new asset named
// `name` ("SVG Import" when empty) and, with placeActor, one actor placing it
// where the SVG coordinates put it. unitScale × extraScale is the number of
// scene units per SVG user unit. The caller owns the transaction and the bulk
// add; nothing here opens one. A null document gives an empty result.
[[nodiscard]] SvgImportResult importSvg(Document *document, const SvgDocument &svg, const QString &name,
                                        double unitScale, double extraScale, bool placeActor);

// applySvgStyleToObject: the stroke and fill attributes of a style, lengths
// multiplied by s; a filled shape becomes closed.
void applySvgStyleToObject(SceneObject2D *object, const SvgStyle &style, double s, bool closed);
// createHatchFromPath: a hatch of the path's subpath polygons of more than two
// points, or null when none is left.
[[nodiscard]] HatchObject *createHatchFromPath(Document *document, const QPainterPath &path);
// svgShapePath: the shape's outline in its own user coordinates.
[[nodiscard]] QPainterPath svgShapePath(const SvgShape &shape, bool forceClose);
// svgRectOutline: four corners, or 28 points with rounded corners.
[[nodiscard]] QList<QPointF> svgRectOutline(const SvgShape &shape);
// resolveSvgGradient: the gradient with what its href chain lends it (at most
// eight references deep).
[[nodiscard]] SvgGradient resolveSvgGradient(const QString &id, const QHash<QString, SvgGradient> &gradients,
                                             int depth);
// svgGradientToFillGradient: the JSON fill gradient of a shape whose own box
// is `box`.
[[nodiscard]] QString svgGradientToFillGradient(const SvgGradient &gradient, const QRectF &box);
[[nodiscard]] QRectF pointsBoundingRect(const QList<QPointF> &points);
// colourWithOpacity: ARGB with the alpha multiplied by the opacity (0..1).
[[nodiscard]] quint32 colourWithOpacity(const QColor &colour, double opacity);

} // namespace Vorn
