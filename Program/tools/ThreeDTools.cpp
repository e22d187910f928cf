#include "tools/ThreeDTools.h"

#include "scene/data/CircleObject.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/HoistObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SoftGoodsObject.h"
#include "scene/data/SphereObject.h"

#include <glm/matrix.hpp>

#include <cmath>
#include <limits>

namespace Vorn {

ConnectionsTool::ConnectionsTool(QObject *parent)
    : Tool(parent)
{
    setText(QStringLiteral("Connections"));
    setIconPath(QStringLiteral(":/icons/tools/threed/Connections.svg"));
    updateShortcutAndToolTip();
}

void ConnectionsTool::deactivate()
{
    clearFirstPick();
    Tool::deactivate();
}

void ConnectionsTool::clearFirstPick()
{
    m_firstPick = UniqueId();
}

glm::dvec3 ConnectionsTool::anchorPoint(SceneObject *object, QPointF target)
{
    QPointF best = object->boundingRect().center();
    double distance = std::numeric_limits<double>::max();
    for (const QPointF &key : object->keyPoints()) {
        const double d = std::hypot(key.x() - target.x(), key.y() - target.y());
        if (d < distance) {
            distance = d;
            best = key;
        }
    }
    const QPointF local = object->mapFromScene(best);
    return glm::dvec3(local.x(), local.y(), 0.0);
}

QString ConnectionsTool::pickObject(SceneObject *picked, Document *document)
{
    if (!picked || !document)
        return QString();
    if (m_firstPick.isNull()) {
        m_firstPick = picked->id();
        return tr("Select second object");
    }
    if (picked->id() == m_firstPick)
        return tr("Pick a different object");
    auto *first = qobject_cast<SceneObject *>(document->findObject(m_firstPick));
    if (!first) {
        m_firstPick = picked->id();
        return tr("Select second object");
    }
    if (first->objectTypeLink().targetId() != picked->objectTypeLink().targetId()) {
        m_firstPick = UniqueId();
        return tr("Objects are not compatible (different types)");
    }
    for (Connection *connection : connectionsOf(document, first->id())) {
        const DocumentObject *from = connection->fromObjectAttribute().target();
        const DocumentObject *to = connection->toObjectAttribute().target();
        if ((from == first && to == picked) || (from == picked && to == first)) {
            m_firstPick = UniqueId();
            return tr("Objects are already connected");
        }
    }
    document->openTransaction(QStringLiteral("Connect Objects"));
    auto owned = std::make_unique<Connection>();
    owned->setDocument(document);
    auto *connection = static_cast<Connection *>(document->addObject(std::move(owned)));
    connection->fromObjectAttribute().set(first);
    connection->toObjectAttribute().set(picked);
    connection->connectionTypeAttribute().set(QStringLiteral("end-to-end"));
    connection->fromPointAttribute().set(anchorPoint(first, picked->boundingRect().center()));
    connection->toPointAttribute().set(anchorPoint(picked, first->boundingRect().center()));
    document->commitTransaction();
    m_firstPick = UniqueId();
    return tr("Connected");
}

Primitives3DTool::Primitives3DTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(QStringLiteral("3D Primitives"));
    setIconPath(QStringLiteral(":/icons/tools/threed/Primitives3D.svg"));
    updateShortcutAndToolTip();
}

QList<ToolInsertionMode> Primitives3DTool::insertionModes() const
{
    return {{QStringLiteral("Box"), QStringLiteral(":/icons/tools/threed/primitives/PrimBox.svg")},
            {QStringLiteral("Cylinder"), QStringLiteral(":/icons/tools/threed/primitives/PrimCylinder.svg")},
            {QStringLiteral("Sphere"), QStringLiteral(":/icons/tools/threed/primitives/PrimSphere.svg")}};
}

void Primitives3DTool::placePoint(QPointF p, Document *document)
{
    if (!m_firstPlaced) {
        m_first = p;
        m_firstPlaced = true;
        return;
    }
    if (!document)
        return;
    const QPointF d = p - m_first;
    SceneObject2D *made = nullptr;
    switch (insertionMode) {
    case Cylinder:
    case Sphere: {
        const double r = std::hypot(d.x(), d.y());
        if (r < 1e-6)
            return;
        const bool sphere = insertionMode == Sphere;
        document->openTransaction(sphere ? QStringLiteral("Insert Sphere") : QStringLiteral("Insert Cylinder"));
        CircleObject *circle = sphere ? document->createObject<SphereObject>() : document->createObject<CircleObject>();
        applyDefaults(circle, false);
        circle->locationAttribute().set(m_first.x(), m_first.y(), 0.0);
        circle->radiusAttribute().set(r);
        if (!sphere)
            circle->extrudeHeightAttribute().set(2.0 * r);
        made = circle;
        break;
    }
    default: {
        const double hx = std::abs(d.x()) / 2.0;
        const double hy = std::abs(d.y()) / 2.0;
        if (hx < 1e-6 || hy < 1e-6)
            return;
        document->openTransaction(QStringLiteral("Insert Box"));
        auto *box = document->createObject<RectangleObject>();
        applyDefaults(box, false);
        const QPointF c = (m_first + p) / 2.0;
        box->locationAttribute().set(c.x(), c.y(), 0.0);
        box->corner1Attribute().set(-hx, -hy, 0.0);
        box->corner2Attribute().set(hx, hy, 0.0);
        box->extrudeHeightAttribute().set(2.0 * std::min(hx, hy));
        made = box;
        break;
    }
    }
    document->commitTransaction();
    Q_EMIT objectInserted(made);
    m_firstPlaced = false;
    finishObject();
}

void Primitives3DTool::resetPoints()
{
    m_firstPlaced = false;
}

QPainterPath Primitives3DTool::previewPath() const
{
    QPainterPath path;
    if (!m_firstPlaced)
        return path;
    if (insertionMode == Box) {
        path.addRect(QRectF(m_first, currentPoint).normalized());
        return path;
    }
    const double r = std::hypot(currentPoint.x() - m_first.x(), currentPoint.y() - m_first.y());
    if (r >= 1e-6)
        path.addEllipse(m_first, r, r);
    return path;
}

SetOriginTool::SetOriginTool(QObject *parent)
    : Tool(parent)
{
    setText(QStringLiteral("Set Origin"));
    setIconPath(QStringLiteral(":/icons/tools/threed/SetOrigin.svg"));
    updateShortcutAndToolTip();
}

void SetOriginTool::pickOrigin(SceneObject *object, const glm::dvec3 &w, Document *document)
{
    if (!object || !document)
        return;
    const bool parametric = qobject_cast<RigMemberObject *>(object) || qobject_cast<HoistObject *>(object)
        || qobject_cast<SoftGoodsObject *>(object);
    const bool handled = qobject_cast<ComputedGeometryObject *>(object) || qobject_cast<SceneGroup *>(object)
        || qobject_cast<SceneObject3D *>(object);
    if (parametric || !handled) {
        Q_EMIT errorRaised(tr("Set Origin can't move this object's origin \u2014 its geometry is parametric or 2D "
                              "and is derived from its placement."));
        return;
    }
    const glm::dvec3 local(glm::inverse(object->worldMatrix()) * glm::dvec4(w, 1.0));
    if (glm::length(local) < 1e-9)
        return;
    document->openTransaction(QStringLiteral("Set Origin"));
    if (!meshMode) {
        const SceneTransform t = object->localTransform();
        object->locationAttribute().set(t.location + transformVector(t, local));
    }
    if (auto *solid = qobject_cast<ComputedGeometryObject *>(object)) {
        for (DocumentObject *child : solid->childrenLinks().targets()) {
            auto *scene = qobject_cast<SceneObject *>(child);
            if (scene && !qobject_cast<SceneObject3D *>(scene))
                scene->locationAttribute().set(scene->locationAttribute().get() - local);
        }
        solid->rebuildGeometry();
    } else if (auto *group = qobject_cast<SceneGroup *>(object)) {
        for (DocumentObject *child : group->childrenLinks().targets()) {
            if (auto *scene = qobject_cast<SceneObject *>(child))
                scene->locationAttribute().set(scene->locationAttribute().get() - local);
        }
    } else if (auto *mesh = qobject_cast<SceneObject3D *>(object)) {
        mesh->pivotOffsetAttribute().set(mesh->pivotOffsetAttribute().get() + local);
    }
    document->commitTransaction();
}

WorkingPlanesTool::WorkingPlanesTool(QObject *parent)
    : Tool(parent)
{
    setText(QStringLiteral("Working Planes"));
    setIconPath(QStringLiteral(":/icons/tools/threed/WorkingPlanes.svg"));
    updateShortcutAndToolTip();
}

} // namespace Vorn
