#include "scene/data/SceneObject2D.h"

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

bool SceneObject2D::moveEdge(int, QPointF, Qt::KeyboardModifiers)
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

} // namespace Vorn
