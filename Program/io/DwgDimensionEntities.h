#pragma once

#include <QColor>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

class Asset;
class DesignLayer;
class DimensionObject;
class Document;
class ObjectType;
class PolylineObject;

// dimensionOverrideText: a drawing's dimension text as the override of the
// measured value: trimmed, and empty when it is blank or still holds "<>"
// (the measurement itself, which the dimension computes).
[[nodiscard]] QString dimensionOverrideText(const QString &userText);

// applyDwgDimensionStyle: the record's dimension-style values (text height,
// arrow size, font, colours, unit format, decimals, scale, rounding, zero
// suppression, prefix and suffix) onto the dimension, so its label reads as
// in the drawing.
void applyDwgDimensionStyle(DimensionObject *dimension, const QJsonObject &entity, double scale,
                            const QString &layer, const QMap<QString, QColor> &layerColours);

// applyDwgDimensionTextPosition: a record that places its text away from the
// default spot keeps it there, as the dimension's text offset.
void applyDwgDimensionTextPosition(DimensionObject *dimension, const QJsonObject &entity, double scale);

// DwgLeaderStyle: where the parts of one leader go and how they are stroked.
struct DwgLeaderStyle
{
    Document *document = nullptr;
    DesignLayer *importLayer = nullptr;
    ObjectType *type = nullptr;
    QColor colour;
    double strokeWidth = 1.0;
    Asset *ownerAsset = nullptr;
};

// addLeaderPolyline: one part of a leader (a line, or the filled arrowhead
// when `closed`) as a polyline about the centre of its points' bounds.
PolylineObject *addLeaderPolyline(const DwgLeaderStyle &style, std::vector<glm::dvec3> points, bool closed);

} // namespace Vorn
