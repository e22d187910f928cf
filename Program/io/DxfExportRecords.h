#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>

namespace Vorn {

class ArcObject;
class DataTagInstance;
class EllipseObject;
class HatchObject;
class PolylineObject;
class RectangleObject;
class SceneObject;
class SceneObject2D;
class SplineObject;
class DocumentAssetStore;
class TextObject;

// DxfImageExportState: the texture images of one export, written once each
// into a folder beside the DXF file ("<name>_images").
struct DxfImageExportState
{
    DocumentAssetStore *store = nullptr;
    QString imagesDirPath;                   // absolute folder path
    QString imagesDirName;                   // "<output base name>_images"
    QHash<QString, QString> writtenImages;   // texture id -> relative path
    QSet<QString> usedFileNames;             // lower-cased names already written
};

// The record writers of the DXF export: each turns one scene object into the
// payload records the export worker reads (drawing units, Y up, radians
// counter-clockwise). They read attributes only and change nothing.
namespace DxfRecords {

// toDxfPoint: a local point of the object through its world matrix, as a
// drawing point: (X / unitScale, −Y / unitScale).
QPointF toDxfPoint(const SceneObject *object, double x, double y, double unitScale);
// layerNameFor: the object type's path, else the design layer's name, else "0".
QString layerNameFor(const SceneObject *object);
// addStyleFields: "layer", then the explicit colour ("rgb", and "a" when not
// opaque) or the object's stroke ("rgb" unless inherited, "lw" when wide).
void addStyleFields(QJsonObject &record, const SceneObject2D *object, const QString &layer, bool explicitColour,
                    quint32 argb);

QJsonObject lineRecord(const SceneObject2D *line, double unitScale, const QString &layer);
QJsonObject circleRecord(const SceneObject2D *circle, double radius, double unitScale, const QString &layer);
QJsonObject pointRecord(const SceneObject2D *point, double unitScale, const QString &layer);
QJsonObject arcRecord(const ArcObject *arc, double unitScale, const QString &layer);
QJsonObject ellipseRecord(const EllipseObject *ellipse, double unitScale, const QString &layer);
QJsonObject rectangleOutlineRecord(const RectangleObject *rectangle, double unitScale, const QString &layer);
QJsonObject polylineRecord(const PolylineObject *polyline, double unitScale, const QString &layer);
QJsonObject splineRecord(const SplineObject *spline, double unitScale, const QString &layer);
// outlinePolygon: the object's outline at 72 segments per turn, local points.
QList<QPointF> outlinePolygon(const SceneObject2D *object);
// fillRecord: SOLID for one loop of 3 or 4 points, else HATCH, in the
// object's fill colour (a gradient as the mean of its stops) and opacity.
QJsonObject fillRecord(const SceneObject2D *object, QList<QList<QPointF>> loops, double unitScale,
                       const QString &layer);
QJsonObject hatchRecord(const HatchObject *hatch, double unitScale, const QString &layer);

// textRecord: the text's plain text at its world location; fields of an
// enclosing data tag are filled in, and a tag text that comes out blank
// yields no record (an empty object).
QJsonObject textRecord(const TextObject *text, double unitScale, const QString &layer);
// imageRecord: a texture-filled rectangle as an IMAGE whose file is written
// once per texture into the state's image folder; empty when the texture's
// image cannot be had or written.
QJsonObject imageRecord(const RectangleObject *rectangle, double unitScale, const QString &layer,
                        DxfImageExportState &state);
// hiddenTagShapes: the members a data tag hides because a text's
// "|empty=shape" field came out empty.
void hiddenTagShapes(const DataTagInstance *tag, QSet<QString> &hidden);
// leaderRecords: a data tag's leader line and its filled arrowheads.
QJsonArray leaderRecords(const DataTagInstance *tag, double unitScale);

} // namespace DxfRecords

} // namespace Vorn
