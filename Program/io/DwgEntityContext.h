#pragma once

#include "io/DwgColour.h"
#include "io/DwgEntities.h"
#include "scene/data/Asset.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

// DwgEntityContext: one entity record being converted, with where its objects
// go. The readers apply the import's reading rules: a number that is absent
// or not a number reads as the fallback, a string as empty, an integer that
// is not whole as the fallback; drawing points land at (x·k, −y·k, z·k).
struct DwgEntityContext
{
    const QJsonObject &entity;
    const DwgEntityTarget &target;
    ObjectType *type = nullptr;
    Asset *owner = nullptr;

    double k() const { return target.scale; }
    QString layer() const { return entity.value(QLatin1String("layer")).toString(); }
    double number(const char *key, double fallback = 0.0) const
    {
        return dwgNumber(entity.value(QLatin1String(key)), fallback);
    }
    int integer(const char *key, int fallback = 0) const { return entity.value(QLatin1String(key)).toInt(fallback); }
    QString string(const char *key) const { return entity.value(QLatin1String(key)).toString(); }
    bool has(const char *key) const { return entity.contains(QLatin1String(key)); }
    glm::dvec3 point(double x, double y, double z = 0.0) const { return {x * k(), -y * k(), z * k()}; }
    // An [x, y] or [x, y, z] array; missing elements read as 0.
    glm::dvec3 arrayPoint(const QJsonValue &value) const
    {
        const QJsonArray a = value.toArray();
        return point(dwgNumber(a.at(0), 0.0), dwgNumber(a.at(1), 0.0), dwgNumber(a.at(2), 0.0));
    }
    // The record's colour (the layer's when it has none); an invalid colour
    // keeps all four components 0.
    QColor colour(bool *byBlock = nullptr) const
    {
        const QColor c = readDwgColour(entity.value(QLatin1String("color")), layer(), target.tables->colours, byBlock);
        return c.isValid() ? c : QColor(0, 0, 0, 0);
    }
    template <typename T>
    T *create() const
    {
        return target.document->template createObject<T>(target.importLayer, type);
    }

    static double dwgNumber(const QJsonValue &value, double fallback)
    {
        return value.isDouble() ? value.toDouble() : fallback;
    }
};

// dwgPackedColour: a colour as the packed ARGB of a colour attribute, keeping
// its alpha; dwgOpaqueColour the same with alpha 255.
inline qint32 dwgPackedColour(const QColor &colour)
{
    return static_cast<qint32>(colour.rgba());
}
inline qint32 dwgOpaqueColour(const QColor &colour)
{
    return static_cast<qint32>(colour.rgba() | 0xFF000000u);
}

// dwgBoundsCentre: the centre of the points' XY bounds ((0, 0, 0) for none);
// the points become relative to it, z unchanged.
glm::dvec3 dwgBoundsCentre(std::vector<glm::dvec3> &points);

// The conversions of the entity kinds beyond line work, one file each.
SceneObject *importDwgText(const DwgEntityContext &context, bool paragraph);
SceneObject *importDwgDynamicText(const DwgEntityContext &context);
SceneObject *importDwgDimension(const DwgEntityContext &context, const QString &kind);
SceneObject *importDwgLeader(const DwgEntityContext &context, bool multi);
SceneObject *importDwgArea(const DwgEntityContext &context, const QString &kind);
SceneObject *importDwgImage(const DwgEntityContext &context);
SceneObject *importDwgPdfUnderlay(const DwgEntityContext &context);

} // namespace Vorn
