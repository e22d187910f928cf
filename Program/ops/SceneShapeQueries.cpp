#include "ops/SceneShapeQueries.h"

#include "scene/data/SceneObject2D.h"

#include <QPolygonF>

namespace Vorn {

glm::dvec3 objectsCentroid(const QList<SceneObject *> &objects)
{
    glm::dvec3 sum(0.0);
    int count = 0;
    for (const SceneObject *object : objects) {
        if (!object)
            continue;
        sum += glm::dvec3(object->worldMatrix()[3]);
        ++count;
    }
    return count > 0 ? sum / double(count) : glm::dvec3(0.0);
}

QPainterPath shapeOutlinePath(const SceneObject2D *object)
{
    QPainterPath path;
    if (!object)
        return path;
    const QList<QPointF> local = object->outlinePoints(64);
    if (local.size() < 3)
        return path;
    QPolygonF polygon;
    polygon.reserve(local.size() + 1);
    for (const QPointF &p : local)
        polygon.append(object->mapToScene(p));
    polygon.append(polygon.first());
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

} // namespace Vorn
