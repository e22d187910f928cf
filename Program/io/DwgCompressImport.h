#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

namespace Vorn {

class ArcObject;
class Document;
class SceneObject;

// compressDwgImport: folds the fill of every imported wipeout that lies over
// an outline drawn with ordinary entities onto that outline object (which
// becomes closed) and deletes the wipeout, so one filled object remains.
// Candidates come from a spatial hash around each wipeout; a candidate takes
// at most one fill. Returns the number of wipeouts merged; the changes are
// recorded in the caller's open transaction.
int compressDwgImport(Document *document, const QList<SceneObject *> &wipeouts, const QList<SceneObject *> &others);

// The geometry the matching compares, in scene coordinates.
QList<QPointF> sampleOutlinePolygon(const SceneObject *object);
QList<QPointF> sampleArcPoints(const ArcObject *arc);
QList<QPointF> keyPointSignature(const SceneObject *object);
bool pointsWithinOutline(const QList<QPointF> &points, const QList<QPointF> &outline, double tolerance);
QRectF pointBounds(const QList<QPointF> &points);

} // namespace Vorn
