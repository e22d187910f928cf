#pragma once

#include <QPainterPath>

namespace Vorn {

class ArcObject;
class CircleObject;
class DocumentObject;
class EllipseObject;
class HatchObject;
class LineObject;
class PointObject;
class PolylineObject;
class RectangleObject;
class SplineObject;

// isClosedShapeObject: whether the object counts as a closed, fillable shape:
// rectangles, circles, ellipses and hatches always; splines and polylines when
// "IsClosed" is set; everything else never (lines, arcs, points, texts, non-2D
// objects). Tested by type name, exactly.
bool isClosedShapeObject(const DocumentObject *object);

// objectOutlinePath: the object's outline in its own local frame (before its
// placement), chosen by type name; empty for types without an outline and for
// degenerate geometry. The canvas providers draw the same outlines.
QPainterPath objectOutlinePath(const DocumentObject *object);

// The outline of each primitive kind, shared by objectOutlinePath and the
// primitive providers (which also serve subclasses such as spheres).
QPainterPath lineOutline(const LineObject &line);
QPainterPath rectangleOutline(const RectangleObject &rectangle);
QPainterPath circleOutline(const CircleObject &circle);
QPainterPath arcOutline(const ArcObject &arc);
QPainterPath ellipseOutline(const EllipseObject &ellipse);
QPainterPath polylineOutline(const PolylineObject &polyline);
QPainterPath splineOutline(const SplineObject &spline);
QPainterPath pointOutline(const PointObject &point);
QPainterPath hatchOutline(const HatchObject &hatch);

// addBulgeArc: appends the circular arc from `start` (the path's current point)
// to `end` whose bulge (tan of a quarter of the included angle) is `bulge`;
// positive and negative bulges turn opposite ways.
void addBulgeArc(QPainterPath &path, QPointF start, QPointF end, double bulge);

} // namespace Vorn
