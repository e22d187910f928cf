#include "tools/PushPullTool.h"

#include "tools/MoveNudgeTool.h"

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneUnits.h"

#include <glm/geometric.hpp>

namespace Vorn {

namespace {

// Turns a shape with a negative height over: the base moves down by the height
// along the object's up axis and the height becomes positive.
void pushPullTurnOver(SceneObject2D *object)
{
    const double h = object->extrudeHeightAttribute().get();
    if (!(h < 0.0))
        return;
    const glm::dmat4 world = object->worldMatrix();
    glm::dvec3 up(world[2]);
    const double length = glm::length(up);
    up = length > 0.0 ? up / length : glm::dvec3(0.0, 0.0, 1.0);
    object->locationAttribute().set(object->locationAttribute().get() + h * up);
    object->extrudeHeightAttribute().set(-h);
}

} // namespace

PushPullTool::PushPullTool(QObject *parent)
    : TransformTool(parent)
{
    setText(QStringLiteral("Push/Pull"));
    setIconPath(QStringLiteral(":/icons/tools/threed/PushPull.svg"));
    liftSuppressed = true;
    updateShortcutAndToolTip();
}

QString PushPullTool::stepOptionsLabel() const
{
    return tr("Height");
}

QList<double> PushPullTool::stepValues() const
{
    return distanceStepValues();
}

QList<QString> PushPullTool::stepLabels() const
{
    return distanceStepLabels();
}

void PushPullTool::resetPushState()
{
    m_wall.reset();
}

bool PushPullTool::beginPush(SceneObject2D *object, int mode, Document *doc, const glm::dvec3 &axis)
{
    if (!object || !doc || mode == Idle)
        return false;
    if (m_mode != Idle) {
        cancelGizmoDrag(doc);
        m_mode = Idle;
        m_object = nullptr;
        m_edgeIndex = -1;
        resetPushState();
    }
    forcedCopyValue = false; // a push never copies, whatever the copy mode says
    forcedCopyPending = true;
    beginGizmoDrag(QStringLiteral("Push/Pull"), doc, 0);
    forcedCopyPending = false;
    if (!transformActive || !gizmoDragActive)
        return false;
    m_mode = mode;
    m_object = object;
    m_startHeight = object->extrudeHeightAttribute().get();
    m_startLocation = object->locationAttribute().get();
    m_axis = axis;
    m_edgeIndex = -1;
    resetPushState();
    gizmoReadout.clear();
    return true;
}

bool PushPullTool::facePress(SceneObject2D *object, int edgeIndex, QPointF edgeStart, QPointF edgeEnd,
                             QPointF planDirection, Document *doc)
{
    if (!beginPush(object, Side, doc, glm::dvec3(0.0, 0.0, 1.0)))
        return false;
    m_edgeIndex = edgeIndex;
    m_edgeStart = edgeStart;
    m_edgeEnd = edgeEnd;
    m_planDirection = planDirection;
    const QList<int> run = pushPullEdgeRun(object, edgeIndex);
    auto *polyline = qobject_cast<PolylineObject *>(object);
    if (polyline && run.size() >= 3 && std::hypot(planDirection.x(), planDirection.y()) > 1e-12)
        captureWall(polyline, edgeIndex, run, planDirection);
    return true;
}

void PushPullTool::faceDrag(double d)
{
    if (m_mode == Idle || !m_object)
        return;
    const SceneUnits &units = SceneUnits::instance();
    switch (m_mode) {
    case TopCap: {
        const double h = snapValue(m_startHeight + d);
        m_object->extrudeHeightAttribute().set(h);
        gizmoReadout = QStringLiteral("h %1").arg(units.format(h));
        break;
    }
    case Base: {
        const double c = snapValue(d);
        m_object->locationAttribute().set(m_startLocation + c * m_axis);
        m_object->extrudeHeightAttribute().set(m_startHeight - c);
        gizmoReadout = QStringLiteral("base %1").arg(units.format(c));
        break;
    }
    default: {
        const double c = snapValue(d);
        if (!m_wall.runEdges.isEmpty()) {
            applyWallOffset(c * m_wall.planScale);
            gizmoReadout = QStringLiteral("wall %1").arg(units.format(m_wall.achievedOffset / m_wall.planScale));
        } else {
            m_object->moveEdge(m_edgeIndex, m_edgeStart + c * m_planDirection, m_edgeEnd + c * m_planDirection);
            gizmoReadout = QStringLiteral("edge %1").arg(units.format(c));
        }
        break;
    }
    }
    Q_EMIT previewChanged();
}

void PushPullTool::faceRelease(Document *doc)
{
    if (m_mode == Idle)
        return;
    if (m_object) {
        if (m_mode == Side)
            m_object->recenterOrigin();
        pushPullTurnOver(m_object);
        m_createdSolid = nullptr;
        if (auto *solid = qobject_cast<ComputedGeometryObject *>(m_object->parentGroupLink().target()))
            solid->rebuildGeometry();
        else if (m_object->extrudeHeightAttribute().get() > 0.0)
            m_createdSolid = ComputedGeometryObject::wrap(m_object, doc ? doc : gizmoDocument);
    }
    commitGizmoDrag(doc);
    m_mode = Idle;
    m_object = nullptr;
    m_edgeIndex = -1;
    resetPushState();
}

void PushPullTool::faceCancel(Document *doc)
{
    if (m_mode == Idle)
        return;
    cancelGizmoDrag(doc);
    m_mode = Idle;
    m_object = nullptr;
    m_edgeIndex = -1;
    resetPushState();
}

void PushPullTool::deactivate()
{
    faceCancel(document);
    TransformTool::deactivate();
}

void PushPullTool::objectAboutToBeRemoved(DocumentObject *object)
{
    // A push whose object goes away ends without touching it again.
    if (m_mode != Idle && object && object == m_object) {
        m_object = nullptr;
        faceCancel(nullptr);
    }
    TransformTool::objectAboutToBeRemoved(object);
}

ComputedGeometryObject *pushPullExtrude(Document *doc, SceneObject2D *shape, double distance)
{
    if (!doc || !shape || shape->outlinePoints(48).size() < 3)
        return nullptr;
    auto *solid = qobject_cast<ComputedGeometryObject *>(shape->parentGroupLink().target());
    if (distance == 0.0 && !solid)
        return nullptr;
    const bool opened = !doc->hasOpenTransaction();
    if (opened)
        doc->openTransaction(QStringLiteral("Push/Pull"));
    shape->extrudeHeightAttribute().set(distance);
    pushPullTurnOver(shape);
    ComputedGeometryObject *result = solid;
    if (solid)
        solid->rebuildGeometry();
    else
        result = ComputedGeometryObject::wrap(shape, doc);
    if (!result) {
        if (opened)
            doc->abortTransaction();
        return nullptr;
    }
    if (opened)
        doc->commitTransaction();
    return result;
}

} // namespace Vorn
