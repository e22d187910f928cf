// SelectTool: presses, drags, releases, double clicks and keys: moving the
// selection and the handle drags.

#include "tools/SelectTool.h"

#include "tools/MoveNudgeTool.h"
#include "tools/VertexEdgeDrag.h"

#include "scene/data/DimensionObject.h"
#include "scene/data/Document.h"
#include "scene/data/LeaderHost.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/RigDropTargetSearch.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SoftGoodsObject.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace Vorn {

SelectTool::SelectTool(QObject *parent)
    : TransformTool(parent)
{
    setText(QStringLiteral("Select"));
    setIconPath(QStringLiteral(":/icons/tools/design/Select.svg"));
    incrementSnapEnabled = false;
    m_selectBindings.setAction(SelectActionId, tr("Select"),
                               {InputBinding::mouseAnyModifiers(Qt::LeftButton, InputBinding::Gesture::Click)});
    m_selectBindings.setAction(CancelActionId, tr("Cancel"),
                               {InputBinding::mouseAnyModifiers(Qt::RightButton, InputBinding::Gesture::Click),
                                InputBinding::keyAnyModifiers(Qt::Key_Escape)});
    m_selectBindings.setAction(RemoveVertexAction, tr("Remove vertex"),
                               {InputBinding::keyAnyModifiers(Qt::Key_Delete),
                                InputBinding::keyAnyModifiers(Qt::Key_Backspace)});
    m_selectBindings.setAction(ReshapeAction, tr("Reshape"),
                               {InputBinding::mouse(Qt::LeftButton, InputBinding::Gesture::Drag, 0)});
    m_selectBindings.setAction(InsertVertexAction, tr("Insert vertex"),
                               {InputBinding::mouse(Qt::LeftButton, InputBinding::Gesture::DoubleClick, 0)});
    updateShortcutAndToolTip();
}

SelectTool::~SelectTool() = default;

bool SelectTool::acceptsTypedCharacter(QChar character) const
{
    return character == u' ' || character == u'"' || character == u'\'';
}

QString SelectTool::stepOptionsLabel() const
{
    return tr("Snapping");
}

QList<double> SelectTool::stepValues() const
{
    return distanceStepValues();
}

QList<QString> SelectTool::stepLabels() const
{
    return distanceStepLabels();
}

bool SelectTool::movedBeyondThreshold(QMouseEvent *event) const
{
    if (!event)
        return false;
    const QPoint d = pixelOf(event->position()) - m_pressPixel;
    return std::hypot(double(d.x()), double(d.y())) >= 6.0;
}

bool SelectTool::pressHandle(QPointF point, Document *)
{
    if (const auto v = vertexHandleAt(point)) {
        m_typedInputArmed = false;
        clearTypedValue();
        m_dragMode = DragMode::VertexPressed;
        m_dragObject = v->object;
        m_dragIndex = v->handle.index;
        m_pressPoint = m_cursorPoint = point;
        m_vertexStart = v->object->mapToScene3D(v->handle.position);
        m_anchorValid = false;
        const QList<EditHandle> handles = v->object->editHandles();
        if (handles.size() == 2) {
            for (const EditHandle &other : handles) {
                if (other.index != v->handle.index) {
                    m_anchor = v->object->mapToScene3D(other.position);
                    m_anchorValid = true;
                }
            }
        }
        m_selectedVertexObject = v->object;
        m_selectedVertexId = v->handle.index;
        m_selectedVertexRemovable = v->handle.removable;
    } else if (DimensionObject *dimension = dimensionTextAt(point)) {
        m_dragMode = DragMode::DimensionTextPressed;
        m_dimension = dimension;
        const glm::dvec3 offset = dimension->textOffsetAttribute().get();
        m_dimensionStart = QPointF(offset.x, offset.y);
        m_pressPoint = m_cursorPoint = point;
    } else if (const auto s = softGoodsEndAt(point)) {
        m_dragMode = DragMode::SoftGoodsEndPressed;
        m_softGoods = s->first;
        m_softGoodsEnd = s->second;
        m_pressPoint = m_cursorPoint = point;
        const QList<QPointF> ends = s->first->pipeEnds();
        m_softGoodsEndStart = s->second >= 0 && s->second < ends.size() ? ends.at(s->second) : QPointF();
        m_anchorValid = ends.size() == 2;
        if (m_anchorValid)
            m_anchor = ends.at(1 - s->second);
    } else if (const auto c = connectionPointAt(point)) {
        m_dragMode = DragMode::ConnectionPointPressed;
        m_connectionOwner = c->first->id();
        m_connectionIndex = c->second.end;
        m_connectionKind = int(c->second.kind);
        m_pressPoint = m_cursorPoint = point;
        chordSnap.reset();
        m_thresholdArmed = false;
        m_grabOffset = QPointF();
        m_anchorValid = false;
        if (RigConnectable *rig = asRigConnectable(c->first)) {
            const std::vector<RigConnectionPoint> points = rig->connectionPoints();
            if (points.size() == 2) {
                for (const RigConnectionPoint &other : points) {
                    if (other.end != c->second.end) {
                        m_anchor = QPointF(other.position.x, other.position.y);
                        m_anchorValid = true;
                    }
                }
            }
        }
    } else if (const auto l = leaderHandleAt(point)) {
        m_dragMode = DragMode::LeaderHandlePressed;
        m_leaderHost = l->first->id();
        m_leaderIndex = l->second;
        m_pressPoint = m_cursorPoint = point;
        const auto ends = leaderEnds(l->first->id());
        m_leaderSegmentStart = ends ? ends->first : point;
        m_leaderSegmentEnd = ends ? ends->second : point;
    } else if (const auto e = edgeAt(point)) {
        m_typedInputArmed = false;
        clearTypedValue();
        m_dragMode = DragMode::EdgePressed;
        m_dragObject = e->object;
        m_dragIndex = e->index;
        m_pressPoint = m_cursorPoint = point;
        m_edgeLocal = e->local;
        m_edgeStartA = e->object->mapToScene3D(e->local.p1());
        m_edgeStartB = e->object->mapToScene3D(e->local.p2());
        m_edgeOffset = QPointF();
        m_edgePerpendicular = false;
    } else {
        return false;
    }
    Q_EMIT previewChanged();
    return true;
}

// Cancels whatever drag or move is under way; false when none is.
bool SelectTool::cancelActiveDrag(Document *doc)
{
    if (m_dimensionTransaction.open || m_dragMode == DragMode::DimensionTextPressed)
        cancelDimensionTextDrag(doc);
    else if (m_softGoodsTransaction.open || m_dragMode == DragMode::SoftGoodsEndPressed)
        cancelSoftGoodsDrag(doc);
    else if (m_connectionTransaction.open || m_dragMode == DragMode::ConnectionPointPressed)
        cancelConnectionDrag(doc);
    else if (m_leaderTransaction.open || m_dragMode == DragMode::LeaderHandlePressed
             || m_dragMode == DragMode::LeaderHandleDrag)
        cancelLeaderDrag(doc);
    else if (m_dragMode != DragMode::Idle)
        cancelHandleDrag(doc);
    else if (m_moveState != MoveState::None)
        cancelMove(doc);
    else
        return false;
    return true;
}

bool SelectTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    if (m_selectBindings.matchesMouse(CancelActionId, event)) {
        if (cancelActiveDrag(doc))
            return true;
        return false;
    }
    if (!m_selectBindings.matchesMouse(SelectActionId, event))
        return false;
    if (m_typedInputArmed) {
        applyTypedInput(doc);
        return true;
    }
    if (selectedObjects.isEmpty())
        return false;
    if (pressHandle(point, doc))
        return true;
    if (m_selectedVertexObject) {
        m_selectedVertexObject = nullptr;
        m_selectedVertexId = -1;
        m_selectedVertexRemovable = false;
        Q_EMIT previewChanged();
    }
    return false;
}

void SelectTool::beginPressOnSelection(QMouseEvent *event, QPointF rawPoint, QPointF snappedPoint)
{
    if (selectedObjects.isEmpty())
        return;
    m_typedInputArmed = false;
    clearTypedValue();
    if (selectedObjects.size() == 1) {
        if (RigConnectable *rig = asRigConnectable(selectedObjects.front())) {
            const std::vector<RigConnectionPoint> points = rig->connectionPoints();
            if (points.size() == 1 && points.front().kind == RigPointKind::HangPoint) {
                const RigConnectionPoint &p = points.front();
                m_dragMode = DragMode::ConnectionPointPressed;
                m_connectionOwner = selectedObjects.front()->id();
                m_connectionIndex = p.end;
                m_connectionKind = int(p.kind);
                m_pressPoint = m_cursorPoint = rawPoint;
                chordSnap.reset();
                m_grabOffset = QPointF(p.position.x, p.position.y) - rawPoint;
                m_thresholdArmed = true;
                m_pressPixel = event ? pixelOf(event->position()) : QPoint();
                m_anchorValid = false;
                Q_EMIT previewChanged();
                return;
            }
        }
    }
    m_moveState = MoveState::Pending;
    m_movePressPoint = snappedPoint;
    m_moveSnapOffset = rawPoint - snappedPoint;
    m_cursorPoint = snappedPoint;
    m_pressPixel = event ? pixelOf(event->position()) : QPoint();
    pressModifiers = event ? int(event->modifiers()) : 0;
}

void SelectTool::applyVertexOrEdge()
{
    if (!transformActive || !m_dragObject)
        return;
    if (m_dragMode == DragMode::VertexDrag) {
        const QPointF target = vertexDragTarget(*this, m_vertexStart, m_pressPoint, m_cursorPoint);
        m_dragObject->moveHandle(m_dragIndex, m_dragObject->mapFromScene(target));
    } else if (m_dragMode == DragMode::EdgeDrag) {
        const QPointF delta =
            edgeDragDelta(*this, m_edgeStartA, m_edgeStartB, m_pressPoint, m_cursorPoint, &m_edgePerpendicular);
        m_edgeOffset = delta;
        m_dragObject->moveEdge(m_dragIndex, m_dragObject->mapFromScene(m_edgeStartA + delta),
                               m_dragObject->mapFromScene(m_edgeStartB + delta));
    }
}

void SelectTool::updateSoftGoodsDrag(Document *doc)
{
    if (!m_softGoods)
        return;
    const QPointF p(m_softGoodsEndStart.x() + snapValue(m_cursorPoint.x() - m_pressPoint.x()),
                    m_softGoodsEndStart.y() + snapValue(m_cursorPoint.y() - m_pressPoint.y()));
    double z = m_softGoods->worldTransform().location.z;
    for (const RigConnectionPoint &cp : m_softGoods->connectionPoints()) {
        if (cp.end == m_softGoodsEnd)
            z = cp.position.z;
    }
    const RigDropTarget target = resolveRigDropTarget(glm::dvec3(p.x(), p.y(), z), doc, rigMembers,
                                                      RigDropMode::Hang, m_softGoods->id(), true);
    chordSnap = target.chordHit;
    m_dropTarget = target;
    m_softGoods->attachEnd(m_softGoodsEnd, target, false);
}

void SelectTool::updateConnectionDrag(Document *doc, QPointF point, bool final)
{
    if (!doc)
        return;
    DocumentObject *owner = doc->findObject(m_connectionOwner);
    RigConnectable *rig = asRigConnectable(owner);
    if (!rig)
        return;
    double z = 0.0;
    for (const RigConnectionPoint &cp : rig->connectionPoints()) {
        if (cp.end == m_connectionIndex)
            z = cp.position.z;
    }
    const QPointF p = point + m_grabOffset;
    const RigDropTarget target =
        resolveRigDropTarget(glm::dvec3(p.x(), p.y(), z), doc, rigMembers,
                             m_connectionKind == 0 ? RigDropMode::Ends : RigDropMode::Hang, m_connectionOwner, false);
    chordSnap = target.chordHit;
    m_dropTarget = target;
    rig->attachEnd(m_connectionIndex, target, final);
}

void SelectTool::updateLeaderDrag(Document *doc, bool final)
{
    if (!doc)
        return;
    DocumentObject *hostObject = doc->findObject(m_leaderHost);
    LeaderHost *host = leaderHostOf(hostObject);
    if (!host)
        return;
    if (m_leaderIndex == 0) {
        DocumentObject *target = final && objectPicker ? objectPicker(m_cursorPoint) : nullptr;
        host->attachLeader(m_cursorPoint, target, nullptr, final);
        return;
    }
    if (final)
        return;
    const QPointF s = m_leaderSegmentStart;
    const QPointF e = m_leaderSegmentEnd;
    const QPointF m = (s + e) / 2.0;
    const QPointF c = m_cursorPoint;
    QPointF u(1.0, 0.0);
    QPointF n(0.0, 1.0);
    const double length = std::hypot(e.x() - s.x(), e.y() - s.y());
    if (length > 1e-9) {
        u = (e - s) / length;
        n = QPointF(-u.y(), u.x());
    }
    host->setLabelPlacement(std::abs(QPointF::dotProduct(c - e, u)),
                            QPointF(QPointF::dotProduct(c - m, u), QPointF::dotProduct(c - m, n)));
}

bool SelectTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    m_cursorPoint = point;
    if (m_moveState == MoveState::Pending) {
        if (!movedBeyondThreshold(event))
            return true;
        liftSuppressed = false;
        beginTransform(QStringLiteral("Move"), pressModifiers | int(event->modifiers()), doc);
        m_moveState = MoveState::Moving;
    }
    if (m_moveState == MoveState::Moving) {
        updateCopyMode(int(event->modifiers()), doc);
        applyTypedTransform(doc);
        Q_EMIT previewChanged();
        return true;
    }
    switch (m_dragMode) {
    case DragMode::Idle: {
        const Hover h = hoverAt(point);
        Hover current = m_hover;
        if (!(h == current)) {
            m_hover = h;
            Q_EMIT previewChanged();
        }
        return false;
    }
    case DragMode::VertexPressed:
    case DragMode::EdgePressed: {
        const bool vertex = m_dragMode == DragMode::VertexPressed;
        liftSuppressed = true;
        beginTransform(vertex ? QStringLiteral("Edit Vertex") : QStringLiteral("Offset Edge"), 0, doc);
        m_dragMode = vertex ? DragMode::VertexDrag : DragMode::EdgeDrag;
        [[fallthrough]];
    }
    case DragMode::VertexDrag:
    case DragMode::EdgeDrag:
        applyVertexOrEdge();
        Q_EMIT previewChanged();
        return true;
    case DragMode::DimensionTextPressed:
        openDirect(m_dimensionTransaction, doc, QStringLiteral("Move Dimension Text"));
        m_dragMode = DragMode::DimensionTextDrag;
        [[fallthrough]];
    case DragMode::DimensionTextDrag:
        if (m_dimension) {
            const double z = m_dimension->textOffsetAttribute().get().z;
            m_dimension->textOffsetAttribute().set(m_dimensionStart.x() + snapValue(point.x() - m_pressPoint.x()),
                                                   m_dimensionStart.y() + snapValue(point.y() - m_pressPoint.y()), z);
            Q_EMIT previewChanged();
        }
        return true;
    case DragMode::SoftGoodsEndPressed:
        openDirect(m_softGoodsTransaction, doc, QStringLiteral("Resize Soft Goods"));
        m_dragMode = DragMode::SoftGoodsEndDrag;
        [[fallthrough]];
    case DragMode::SoftGoodsEndDrag:
        updateSoftGoodsDrag(doc);
        Q_EMIT previewChanged();
        return true;
    case DragMode::ConnectionPointPressed:
        if (m_thresholdArmed && !movedBeyondThreshold(event))
            return true;
        openDirect(m_connectionTransaction, doc, QStringLiteral("Move Connection Point"));
        m_dragMode = DragMode::ConnectionPointDrag;
        [[fallthrough]];
    case DragMode::ConnectionPointDrag:
        updateConnectionDrag(doc, point, false);
        Q_EMIT previewChanged();
        return true;
    case DragMode::LeaderHandlePressed:
        openDirect(m_leaderTransaction, doc, QStringLiteral("Move Leader"));
        m_dragMode = DragMode::LeaderHandleDrag;
        [[fallthrough]];
    case DragMode::LeaderHandleDrag:
        updateLeaderDrag(doc, false);
        Q_EMIT previewChanged();
        return true;
    }
    return false;
}

void SelectTool::finishVertexOrEdge(Document *doc, bool commit)
{
    if (commit) {
        if (transformActive && m_dragObject)
            m_dragObject->recenterOrigin();
        commitTransform(doc);
    }
    m_edgePerpendicular = false;
    m_dragMode = DragMode::Idle;
    m_dragObject = nullptr;
    m_dragIndex = -1;
    m_edgeOffset = QPointF();
}

bool SelectTool::mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    if (!m_selectBindings.matchesMouse(SelectActionId, event))
        return false;
    const bool typed = typedEntryOn();
    switch (m_dragMode) {
    case DragMode::VertexPressed:
    case DragMode::EdgePressed:
        if (!typed) {
            m_dragMode = DragMode::Idle;
            m_dragObject = nullptr;
            m_dragIndex = -1;
        } else {
            updateDrag(doc);
            m_typedInputArmed = true;
        }
        Q_EMIT previewChanged();
        return true;
    case DragMode::VertexDrag:
    case DragMode::EdgeDrag:
        if (!typed)
            finishVertexOrEdge(doc, true);
        else
            m_typedInputArmed = true;
        Q_EMIT previewChanged();
        return true;
    case DragMode::DimensionTextDrag:
        commitDirect(m_dimensionTransaction, doc);
        [[fallthrough]];
    case DragMode::DimensionTextPressed:
        m_dragMode = DragMode::Idle;
        m_dimension = nullptr;
        Q_EMIT previewChanged();
        return true;
    case DragMode::SoftGoodsEndDrag:
        if (m_softGoods && m_softGoodsTransaction.open)
            m_softGoods->attachEnd(m_softGoodsEnd, m_dropTarget, true);
        commitDirect(m_softGoodsTransaction, doc);
        chordSnap.reset();
        [[fallthrough]];
    case DragMode::SoftGoodsEndPressed:
        m_dragMode = DragMode::Idle;
        m_softGoods = nullptr;
        m_softGoodsEnd = -1;
        Q_EMIT previewChanged();
        return true;
    case DragMode::ConnectionPointDrag:
        updateConnectionDrag(doc, m_cursorPoint, true);
        commitDirect(m_connectionTransaction, doc);
        chordSnap.reset();
        [[fallthrough]];
    case DragMode::ConnectionPointPressed:
        m_dragMode = DragMode::Idle;
        m_connectionOwner = UniqueId();
        m_connectionIndex = -1;
        Q_EMIT previewChanged();
        return true;
    case DragMode::LeaderHandleDrag:
        if (doc && m_leaderIndex == 0)
            updateLeaderDrag(doc, true);
        commitDirect(m_leaderTransaction, doc);
        [[fallthrough]];
    case DragMode::LeaderHandlePressed:
        m_dragMode = DragMode::Idle;
        m_leaderHost = UniqueId();
        m_leaderIndex = -1;
        Q_EMIT previewChanged();
        return true;
    case DragMode::Idle:
        break;
    }
    Q_UNUSED(point);
    if (m_moveState == MoveState::Pending) {
        if (!typed)
            m_moveState = MoveState::None;
        else {
            updateDrag(doc);
            m_typedInputArmed = true;
        }
        Q_EMIT previewChanged();
        return true;
    }
    if (m_moveState == MoveState::Moving) {
        if (!typed) {
            updateCopyMode(int(event->modifiers()), doc);
            commitTransform(doc);
            m_moveState = MoveState::None;
        } else {
            m_typedInputArmed = true;
        }
        Q_EMIT previewChanged();
        return true;
    }
    return false;
}

void SelectTool::insertOrRemoveVertex(Document *doc, const QString &name, const std::function<bool()> &edit)
{
    liftSuppressed = true;
    beginTransform(name, 0, doc);
    if (edit())
        commitTransform(doc);
    else
        cancelTransform(doc);
}

bool SelectTool::mouseDoubleClickEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    if (!m_selectBindings.matchesMouse(SelectActionId, event) || selectedObjects.isEmpty())
        return false;
    if (vertexHandleAt(point)) {
        if (m_dragMode == DragMode::Idle && m_moveState == MoveState::None)
            pressHandle(point, doc);
        return true;
    }
    const auto edge = edgeAt(point);
    if (!edge)
        return false;
    bool inserted = false;
    insertOrRemoveVertex(doc, QStringLiteral("Insert Vertex"), [&] {
        inserted = edge->object->insertVertex(edge->index, edge->object->mapFromScene(point));
        return inserted;
    });
    m_hover = Hover();
    resetHandleState();
    m_dragMode = DragMode::Idle;
    if (inserted && vertexHandleAt(point))
        pressHandle(point, doc);
    Q_EMIT previewChanged();
    return true;
}

bool SelectTool::keyPressEvent(QKeyEvent *event, Document *doc)
{
    if (m_selectBindings.matchesKey(CancelActionId, event)) {
        if (cancelActiveDrag(doc))
            return true;
        if (m_selectedVertexObject) {
            m_selectedVertexObject = nullptr;
            m_selectedVertexId = -1;
            m_selectedVertexRemovable = false;
            Q_EMIT previewChanged();
            return true;
        }
        return false;
    }
    const bool vertexOrEdge = m_dragMode == DragMode::VertexPressed || m_dragMode == DragMode::VertexDrag
        || m_dragMode == DragMode::EdgePressed || m_dragMode == DragMode::EdgeDrag;
    if (m_moveState != MoveState::None || vertexOrEdge) {
        if (!handleTypedKey(event, doc))
            return false;
        updateDrag(doc);
        return true;
    }
    if (m_selectBindings.matchesKey(RemoveVertexAction, event) && m_selectedVertexObject
        && m_dragMode == DragMode::Idle) {
        if (m_selectedVertexRemovable) {
            SceneObject2D *object = m_selectedVertexObject;
            const int id = m_selectedVertexId;
            insertOrRemoveVertex(doc, QStringLiteral("Remove Vertex"), [object, id] { return object->removeVertex(id); });
        }
        m_hover = Hover();
        resetHandleState();
        Q_EMIT previewChanged();
        return true;
    }
    return false;
}

void SelectTool::updateDrag(Document *doc)
{
    switch (m_dragMode) {
    case DragMode::VertexPressed:
        liftSuppressed = true;
        beginTransform(QStringLiteral("Edit Vertex"), 0, doc);
        m_dragMode = DragMode::VertexDrag;
        applyVertexOrEdge();
        break;
    case DragMode::VertexDrag:
    case DragMode::EdgeDrag:
        applyVertexOrEdge();
        break;
    case DragMode::EdgePressed:
        liftSuppressed = true;
        beginTransform(QStringLiteral("Offset Edge"), 0, doc);
        m_dragMode = DragMode::EdgeDrag;
        applyVertexOrEdge();
        break;
    case DragMode::Idle:
        if (m_moveState == MoveState::Pending) {
            liftSuppressed = false;
            beginTransform(QStringLiteral("Move"), 0, doc);
            m_moveState = MoveState::Moving;
        }
        if (m_moveState == MoveState::Moving)
            applyTypedTransform(doc);
        else
            return;
        break;
    default:
        return;
    }
    Q_EMIT previewChanged();
}

void SelectTool::applyTypedInput(Document *doc)
{
    if (!doc) {
        clearTypedValue();
        return;
    }
    updateDrag(doc);
    if (m_moveState == MoveState::Moving && transformActive) {
        commitTransform(doc);
        m_moveState = MoveState::None;
    } else if ((m_dragMode == DragMode::VertexDrag || m_dragMode == DragMode::EdgeDrag) && transformActive) {
        finishVertexOrEdge(doc, true);
    }
    m_typedInputArmed = false;
    clearTypedValue();
    Q_EMIT previewChanged();
}

void SelectTool::applyTypedTransform(Document *doc)
{
    if (m_moveState != MoveState::Moving || !transformActive)
        return;
    if (typedEntryOn()) {
        QPointF delta;
        typedDelta(&delta);
        moveSelection(delta, doc, false);
    } else {
        moveSelection(m_cursorPoint - m_movePressPoint, doc, true);
    }
}

} // namespace Vorn
