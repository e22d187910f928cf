#pragma once

#include "tools/DimensionAttachment.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QObject;

namespace Vorn {

class CircleObject;
class DimensionAlignedObject;
class DimensionLinearObject;
class DimensionRadiusObject;
class Document;
class EllipseObject;
class LineObject;
class PolylineObject;
class RectangleObject;
class StageObject;
class TextObject;

// The shared creation commands: each creates one drawing object with its
// geometry (relative to a "Location" at the geometry's centre), the active
// design layer, object type and department (or only a sort key on the sheet
// being edited) and, where stated, the tool defaults, as one undo step named
// after it. Inside a transaction the caller holds open, the object joins that
// transaction instead. The tools and the scripting layer call the same
// commands. Refused input (a missing document, non-finite or degenerate
// geometry) returns null before anything is opened or recorded. Points compare
// with the tools' fuzzy rule: relative 1e-12, absolute 1e-12 against zero.

// "Draw Line": refused for equal ends.
LineObject *drawLine(Document *document, QPointF start, QPointF end);
// "Draw Circle": refused unless the radius is above 0.
CircleObject *drawCircle(Document *document, QPointF centre, double radius);
// "Draw Rectangle": refused when the corners share an x or a y.
RectangleObject *drawRectangle(Document *document, QPointF corner1, QPointF corner2);
// "Draw Polyline": refused for fewer than 2 points (3 when closed) or points
// that all coincide; straight segments; the closed default is not taken.
PolylineObject *drawPolyline(Document *document, const QList<QPointF> &points, bool closed);
// "Draw Ellipse": rotation in radians; refused unless both semi-axes are above 0.
EllipseObject *drawEllipse(Document *document, QPointF centre, double semiMajor, double semiMinor,
                           double rotation);
// "Draw Text": the rectangle normalised; refused when it is empty both ways.
// The text takes the default stroke colour; no other default.
TextObject *drawText(Document *document, QRectF rect, const QString &richText);
// "Linear Dimension": angle in radians; the attachments go into the two ends.
DimensionLinearObject *insertLinearDimension(Document *document, QPointF point1, QPointF point2, QPointF linePoint,
                                             double angle, const DimensionAttachment &attach1,
                                             const DimensionAttachment &attach2);
// "Aligned Dimension".
DimensionAlignedObject *insertAlignedDimension(Document *document, QPointF point1, QPointF point2,
                                               QPointF linePoint, const DimensionAttachment &attach1,
                                               const DimensionAttachment &attach2);
// "Radius Dimension".
DimensionRadiusObject *insertRadiusDimension(Document *document, QPointF centre, QPointF arcPoint,
                                             const DimensionAttachment &attach1, const DimensionAttachment &attach2);

// StageDeckParameters: what "Place Stage Deck" builds; lengths in scene units,
// rotation in radians.
struct StageDeckParameters
{
    double width = 0.0;
    double depth = 0.0;
    double height = 0.0;
    QString deckShape;
    QString label;
    double rotation = 0.0;
};

// "Place Stage Deck": a "Stage Deck" equipment object inside a stage object at
// the point; null (and no step left behind) when the object type cannot be had.
StageObject *placeStageDeck(Document *document, const StageDeckParameters &parameters, QPointF point);

// lightingDevicesIn: the document's lighting devices in object order.
QList<QObject *> lightingDevicesIn(Document *document);

} // namespace Vorn
