#include "scene/data/SceneObject2D.h"

#include <cmath>

namespace Vorn {

SceneObject2D::SceneObject2D()
{
    registerAttribute(&m_stretchBehavior, QStringLiteral("StretchBehavior"));
    registerAttribute(&m_extrudeHeight, QStringLiteral("ExtrudeHeight"));
}

SceneObject2D::~SceneObject2D() = default;

QString SceneObject2D::typeName() const
{
    return QStringLiteral("SceneObject2D");
}

QList<QPointF> SceneObject2D::outlinePoints(int) const
{
    return {};
}

bool SceneObject2D::isClosed() const
{
    return m_strokeFill.isClosed.get();
}

QList<EditHandle> SceneObject2D::editHandles() const
{
    return {};
}

QList<QLineF> SceneObject2D::edgeSegments() const
{
    return {};
}

bool SceneObject2D::moveHandle(int, QPointF)
{
    return false;
}

bool SceneObject2D::moveEdge(int, QPointF, QPointF)
{
    return false;
}

bool SceneObject2D::insertVertex(int, QPointF)
{
    return false;
}

bool SceneObject2D::removeVertex(int)
{
    return false;
}

void SceneObject2D::recenterOrigin() {}

void SceneObject2D::shiftOrigin(QPointF offset)
{
    if (std::abs(offset.x()) <= 1e-12 && std::abs(offset.y()) <= 1e-12)
        return;
    const SceneTransform local = localTransform();
    const glm::dvec3 shift = transformVector(local, glm::dvec3(offset.x(), offset.y(), 0.0));
    locationAttribute().set(local.location + shift);
}

QStringList SceneObject2D::stretchBehaviorLabels()
{
    return {QStringLiteral("Default"), QStringLiteral("Stretch"), QStringLiteral("Pin to start"),
            QStringLiteral("Pin to end"), QStringLiteral("Keep centred")};
}

double SceneObject2D::stretchLocationShift(qint32 behavior, double distance)
{
    switch (behavior) {
    case StretchPinToEnd:
        return distance;
    case StretchKeepCentred:
        return distance / 2.0;
    default:
        return 0.0;
    }
}

} // namespace Vorn
