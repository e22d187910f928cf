// SelectTool: the handles of the selection, their hit tests and markers, the
// hover, hints and readout, and the resets.

#include "tools/SelectTool.h"

#include "tools/MoveNudgeTool.h"
#include "tools/VertexEdgeDrag.h"

#include "render2d/LeaderPath.h"

#include "scene/data/DimensionObject.h"
#include "scene/data/Document.h"
#include "scene/data/LeaderHost.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SoftGoodsObject.h"
#include "scene/data/TextObject.h"

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

constexpr int kSelectToolHandleCap = 300;

double selectToolDistance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

void selectToolSquare(QPainterPath &path, QPointF c, double half)
{
    path.addRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half));
}

void selectToolDiamond(QPainterPath &path, QPointF c, double half)
{
    path.moveTo(c.x(), c.y() - half);
    path.lineTo(c.x() + half, c.y());
    path.lineTo(c.x(), c.y() + half);
    path.lineTo(c.x() - half, c.y());
    path.closeSubpath();
}

void selectToolCircle(QPainterPath &path, QPointF c, double r)
{
    path.addEllipse(c, r, r);
}

// The handle nearest `point` within `limit` over the selected objects: `each`
// is handed every object and an `offer` to call with each of its handle
// positions and the value naming that handle; of equals the later one.
template<typename Value, typename Each>
std::optional<Value> selectToolNearest(const QList<SceneObject *> &objects, QPointF point, double limit, Each each)
{
    std::optional<Value> best;
    for (SceneObject *object : objects)
        each(object, [&](QPointF position, Value value) {
            const double d = selectToolDistance(position, point);
            if (d <= limit) {
                limit = d;
                best = std::move(value);
            }
        });
    return best;
}

} // namespace

LeaderHost *SelectTool::leaderHostOf(DocumentObject *object)
{
    return dynamic_cast<LeaderHost *>(object);
}

std::optional<std::pair<QPointF, QPointF>> SelectTool::leaderEnds(const UniqueId &hostId)
{
    const LeaderPathGeometry *geometry = LeaderGeometryCache::find(hostId);
    if (!geometry || geometry->empty || geometry->line.elementCount() == 0)
        return std::nullopt;
    const QPainterPath &line = geometry->line;
    const QPointF first(line.elementAt(0).x, line.elementAt(0).y);
    QPointF last = first;
    for (int i = 1; i < line.elementCount(); ++i) {
        const QPainterPath::Element e = line.elementAt(i);
        if (e.isMoveTo())
            break; // the open markers follow as subpaths of their own
        last = QPointF(e.x, e.y);
    }
    return std::make_pair(first, last);
}

double SelectTool::tolerance() const
{
    return handleTolerance(viewScale);
}

bool SelectTool::selectionWideHandles() const
{
    return selectedObjects.size() <= kSelectToolHandleCap;
}

std::optional<SelectTool::VertexHit> SelectTool::vertexHandleAt(QPointF point) const
{
    if (selectedObjects.size() != 1)
        return std::nullopt;
    return nearestVertexHandle(selectedObjects, point, tolerance(), true);
}

std::optional<SelectTool::EdgeHit> SelectTool::edgeAt(QPointF point) const
{
    if (selectedObjects.size() != 1)
        return std::nullopt;
    return nearestEdge(selectedObjects, point, tolerance(), true);
}

QPointF SelectTool::dimensionHandlePosition(const DimensionObject *dimension)
{
    if (const TextObject *label = dimension->labelObject()) {
        const glm::dvec3 l = label->worldTransform().location;
        return QPointF(l.x, l.y);
    }
    const glm::dvec3 l = dimension->worldTransform().location;
    return QPointF(l.x, l.y);
}

DimensionObject *SelectTool::dimensionTextAt(QPointF point) const
{
    if (!selectionWideHandles())
        return nullptr;
    return selectToolNearest<DimensionObject *>(selectedObjects, point, tolerance(), [](SceneObject *object, auto offer) {
               if (auto *dimension = qobject_cast<DimensionObject *>(object))
                   offer(dimensionHandlePosition(dimension), dimension);
           })
        .value_or(nullptr);
}

std::optional<std::pair<SoftGoodsObject *, int>> SelectTool::softGoodsEndAt(QPointF point) const
{
    if (!selectionWideHandles())
        return std::nullopt;
    return selectToolNearest<std::pair<SoftGoodsObject *, int>>(
        selectedObjects, point, tolerance(), [](SceneObject *object, auto offer) {
            auto *goods = qobject_cast<SoftGoodsObject *>(object);
            if (!goods)
                return;
            const QList<QPointF> ends = goods->pipeEnds();
            for (int i = 0; i < ends.size(); ++i)
                offer(ends.at(i), std::make_pair(goods, i));
        });
}

std::optional<std::pair<SceneObject *, RigConnectionPoint>> SelectTool::connectionPointAt(QPointF point) const
{
    if (!selectionWideHandles())
        return std::nullopt;
    return selectToolNearest<std::pair<SceneObject *, RigConnectionPoint>>(
        selectedObjects, point, tolerance(), [](SceneObject *object, auto offer) {
            RigConnectable *rig = asRigConnectable(object);
            if (!rig || qobject_cast<SoftGoodsObject *>(object))
                return;
            for (const RigConnectionPoint &p : rig->connectionPoints())
                offer(QPointF(p.position.x, p.position.y), std::make_pair(object, p));
        });
}

std::optional<std::pair<SceneObject *, int>> SelectTool::leaderHandleAt(QPointF point) const
{
    if (!selectionWideHandles())
        return std::nullopt;
    return selectToolNearest<std::pair<SceneObject *, int>>(
        selectedObjects, point, tolerance(), [](SceneObject *object, auto offer) {
            LeaderHost *host = leaderHostOf(object);
            if (!host || !host->hasLeader())
                return;
            if (const auto ends = leaderEnds(object->id())) {
                offer(ends->first, std::make_pair(object, 0));
                offer(ends->second, std::make_pair(object, 1));
            }
        });
}

bool SelectTool::hasHandleAt(QPointF point) const
{
    return vertexHandleAt(point) || dimensionTextAt(point) || softGoodsEndAt(point) || connectionPointAt(point)
        || leaderHandleAt(point) || edgeAt(point);
}

SelectTool::Hover SelectTool::hoverAt(QPointF point) const
{
    Hover h;
    if (const auto v = vertexHandleAt(point)) {
        h.kind = HandleKind::Vertex;
        h.object = v->object;
        h.index = v->handle.index;
    } else if (dimensionTextAt(point)) {
        h.kind = HandleKind::DimensionText;
    } else if (const auto s = softGoodsEndAt(point)) {
        h.kind = HandleKind::SoftGoodsEnd;
        h.softGoods = s->first;
        h.softGoodsEnd = s->second;
    } else if (const auto c = connectionPointAt(point)) {
        h.kind = HandleKind::ConnectionPoint;
        h.connectionOwner = c->first->id();
        h.connectionIndex = c->second.end;
    } else if (const auto l = leaderHandleAt(point)) {
        h.kind = HandleKind::LeaderHandle;
        h.leaderHost = l->first->id();
        h.leaderIndex = l->second;
    } else if (const auto e = edgeAt(point)) {
        h.kind = HandleKind::Edge;
        h.object = e->object;
        h.index = e->index;
    }
    return h;
}

SceneObject2D *SelectTool::draggedObject() const
{
    return m_dragMode == DragMode::Idle ? nullptr : m_dragObject;
}

bool SelectTool::vertexGrabOffset(QPointF *offset) const
{
    if (!offset || !m_dragObject || (m_dragMode != DragMode::VertexPressed && m_dragMode != DragMode::VertexDrag))
        return false;
    *offset = m_vertexStart - m_pressPoint;
    return true;
}

bool SelectTool::dragAnchor(QPointF *anchor, QPointF *delta) const
{
    if (!m_anchorValid || !anchor || !delta)
        return false;
    switch (m_dragMode) {
    case DragMode::VertexPressed:
    case DragMode::VertexDrag:
        *delta = m_vertexStart - m_pressPoint;
        break;
    case DragMode::SoftGoodsEndPressed:
    case DragMode::SoftGoodsEndDrag:
        *delta = m_softGoodsEndStart - m_pressPoint;
        break;
    case DragMode::ConnectionPointPressed:
    case DragMode::ConnectionPointDrag:
        *delta = QPointF();
        break;
    default:
        return false;
    }
    *anchor = m_anchor;
    return true;
}

QPainterPath SelectTool::previewPathForScale(double scale) const
{
    QPainterPath path;
    if (selectedObjects.isEmpty() || !(scale > 0.0) || m_moveState != MoveState::None
        || !selectionWideHandles())
        return path;
    const double px = 1.0 / scale;

    if (selectedObjects.size() == 1) {
        if (auto *shape = qobject_cast<SceneObject2D *>(selectedObjects.front())) {
            for (const EditHandle &handle : shape->editHandles()) {
                const QPointF c = shape->mapToScene3D(handle.position);
                const bool hot = m_hover.kind == HandleKind::Vertex && m_hover.object == shape
                    && m_hover.index == handle.index;
                selectToolSquare(path, c, (hot ? 6.0 : 4.0) * px);
                if (m_selectedVertexObject == shape && m_selectedVertexId == handle.index)
                    selectToolCircle(path, c, 7.0 * px);
            }
            const QList<QLineF> edges = shape->edgeSegments();
            for (int i = 0; i < edges.size(); ++i) {
                const QPointF a = shape->mapToScene3D(edges.at(i).p1());
                const QPointF b = shape->mapToScene3D(edges.at(i).p2());
                const bool hot = m_hover.kind == HandleKind::Edge && m_hover.object == shape && m_hover.index == i;
                selectToolDiamond(path, (a + b) / 2.0, (hot ? 6.5 : 4.55) * px);
                if (hot) {
                    path.moveTo(a);
                    path.lineTo(b);
                }
            }
        }
    }

    const bool dimensionDrag =
        m_dragMode == DragMode::DimensionTextPressed || m_dragMode == DragMode::DimensionTextDrag;
    for (SceneObject *object : selectedObjects) {
        if (auto *dimension = qobject_cast<DimensionObject *>(object)) {
            const bool big = dimensionDrag ? dimension == m_dimension : m_hover.kind == HandleKind::DimensionText;
            selectToolCircle(path, dimensionHandlePosition(dimension), (big ? 7.0 : 5.0) * px);
        }
        if (auto *goods = qobject_cast<SoftGoodsObject *>(object)) {
            const bool dragging =
                m_dragMode == DragMode::SoftGoodsEndPressed || m_dragMode == DragMode::SoftGoodsEndDrag;
            const QList<QPointF> ends = goods->pipeEnds();
            for (int i = 0; i < ends.size(); ++i) {
                const bool hot = dragging ? (goods == m_softGoods && i == m_softGoodsEnd)
                                          : (m_hover.kind == HandleKind::SoftGoodsEnd && m_hover.softGoods == goods
                                             && m_hover.softGoodsEnd == i);
                selectToolSquare(path, ends.at(i), (hot ? 6.0 : 4.0) * px);
                if (hot)
                    selectToolCircle(path, ends.at(i), 7.0 * px);
            }
        } else if (RigConnectable *rig = asRigConnectable(object)) {
            const bool dragging =
                m_dragMode == DragMode::ConnectionPointPressed || m_dragMode == DragMode::ConnectionPointDrag;
            for (const RigConnectionPoint &p : rig->connectionPoints()) {
                const bool hot = dragging ? (object->id() == m_connectionOwner && p.end == m_connectionIndex)
                                          : (m_hover.kind == HandleKind::ConnectionPoint
                                             && m_hover.connectionOwner == object->id()
                                             && m_hover.connectionIndex == p.end);
                const QPointF c(p.position.x, p.position.y);
                selectToolDiamond(path, c, 1.4 * (hot ? 6.0 : 4.0) * px);
                selectToolCircle(path, c, (hot ? 7.0 : 4.0) * px);
            }
        }
        if (LeaderHost *host = leaderHostOf(object); host && host->hasLeader()) {
            if (const auto ends = leaderEnds(object->id())) {
                const bool dragging =
                    m_dragMode == DragMode::LeaderHandlePressed || m_dragMode == DragMode::LeaderHandleDrag;
                const auto hot = [&](int index) {
                    return dragging ? (m_leaderHost == object->id() && m_leaderIndex == index)
                                    : (m_hover.kind == HandleKind::LeaderHandle && m_hover.leaderHost == object->id()
                                       && m_hover.leaderIndex == index);
                };
                selectToolSquare(path, ends->first, (hot(0) ? 6.0 : 4.0) * px);
                if (hot(0))
                    selectToolCircle(path, ends->first, 7.0 * px);
                selectToolDiamond(path, ends->second, 1.3 * (hot(1) ? 6.0 : 4.0) * px);
                if (hot(1))
                    selectToolCircle(path, ends->second, 7.0 * px);
            }
        }
    }

    if (m_dragMode == DragMode::EdgeDrag)
        appendEdgeDragGuide(path, m_edgeStartA, m_edgeStartB, m_edgeOffset, px);
    return path;
}

QLineF SelectTool::previewLine() const
{
    return m_moveState == MoveState::Moving ? QLineF(m_movePressPoint, m_cursorPoint) : QLineF();
}

InputHints SelectTool::inputHints() const
{
    InputHints hints;
    const bool vertexOrEdge = m_dragMode == DragMode::VertexPressed || m_dragMode == DragMode::VertexDrag
        || m_dragMode == DragMode::EdgePressed || m_dragMode == DragMode::EdgeDrag;
    if (m_dragMode != DragMode::Idle || m_moveState != MoveState::None || m_typedInputArmed) {
        m_selectBindings.appendHint(hints, SelectActionId, false, tr("Confirm"));
        m_selectBindings.appendHint(hints, CancelActionId, false);
        if (m_moveState != MoveState::None || vertexOrEdge)
            appendTypedValueHints(hints);
        return hints;
    }
    switch (m_hover.kind) {
    case HandleKind::Vertex:
        m_selectBindings.appendHint(hints, ReshapeAction, false, tr("Move vertex"));
        if (m_selectedVertexObject && m_selectedVertexRemovable)
            m_selectBindings.appendHint(hints, RemoveVertexAction, false);
        break;
    case HandleKind::Edge:
        m_selectBindings.appendHint(hints, ReshapeAction, false, tr("Move edge"));
        m_selectBindings.appendHint(hints, InsertVertexAction, false);
        break;
    case HandleKind::DimensionText:
        m_selectBindings.appendHint(hints, ReshapeAction, false, tr("Move label"));
        break;
    case HandleKind::SoftGoodsEnd:
        m_selectBindings.appendHint(hints, ReshapeAction, false, tr("Resize"));
        break;
    case HandleKind::ConnectionPoint:
        m_selectBindings.appendHint(hints, ReshapeAction, false, tr("Re-rig"));
        break;
    default:
        break;
    }
    return hints;
}

QPointF SelectTool::readoutPosition() const
{
    return readoutAnchor(m_cursorPoint);
}

QString SelectTool::readoutText() const
{
    const bool vertexOrEdge = m_dragMode == DragMode::VertexPressed || m_dragMode == DragMode::VertexDrag
        || m_dragMode == DragMode::EdgePressed || m_dragMode == DragMode::EdgeDrag;
    if (m_moveState == MoveState::None && !vertexOrEdge)
        return QString();
    if (typedEntryOn())
        return typedReadout();
    if (m_dragMode == DragMode::VertexDrag)
        return deltaReadout(snapValue(m_cursorPoint.x() - m_pressPoint.x()),
                            snapValue(m_cursorPoint.y() - m_pressPoint.y()));
    if (m_dragMode == DragMode::EdgeDrag)
        return deltaReadout(m_edgeOffset.x(), m_edgeOffset.y());
    if (m_moveState == MoveState::Moving)
        return deltaReadout(m_cursorPoint.x() - m_movePressPoint.x(), m_cursorPoint.y() - m_movePressPoint.y());
    return QString();
}

void SelectTool::resetHandleState()
{
    const UniqueId keepOwner = m_hover.connectionOwner;
    const int keepIndex = m_hover.connectionIndex;
    m_hover = Hover();
    m_hover.connectionOwner = keepOwner; // the hovered connection point is kept
    m_hover.connectionIndex = keepIndex;
    m_selectedVertexObject = nullptr;
    m_selectedVertexId = -1;
    m_selectedVertexRemovable = false;
    m_dragObject = nullptr;
    m_dragIndex = -1;
    m_edgePerpendicular = false;
    m_edgeOffset = QPointF();
    m_dimension = nullptr;
    m_softGoods = nullptr;
    m_softGoodsEnd = -1;
    m_leaderHost = UniqueId();
    m_leaderIndex = -1;
    m_anchorValid = false;
    m_thresholdArmed = false;
    m_grabOffset = QPointF();
}

void SelectTool::openDirect(TransactionRecord &record, Document *doc, const QString &name)
{
    if (!doc)
        return;
    doc->openTransaction(name);
    record.open = true;
    record.document = doc;
}

void SelectTool::commitDirect(TransactionRecord &record, Document *doc)
{
    if (!record.open)
        return;
    Document *d = doc ? doc : record.document;
    if (d)
        d->commitTransaction();
    record = TransactionRecord();
}

void SelectTool::abortDirect(TransactionRecord &record, Document *doc)
{
    if (!record.open)
        return;
    Document *d = doc ? doc : record.document;
    if (d)
        d->abortTransaction();
    record = TransactionRecord();
}

void SelectTool::abortDirectTransactions(Document *doc)
{
    if (m_dimensionTransaction.open) {
        abortDirect(m_dimensionTransaction, doc);
        m_dragMode = DragMode::Idle;
        m_dimension = nullptr;
        Q_EMIT previewChanged();
    }
    if (m_softGoodsTransaction.open) {
        abortDirect(m_softGoodsTransaction, doc);
        m_dragMode = DragMode::Idle;
        m_softGoods = nullptr;
        m_softGoodsEnd = -1;
        chordSnap.reset();
        Q_EMIT previewChanged();
    }
    if (m_connectionTransaction.open) {
        abortDirect(m_connectionTransaction, doc);
        m_dragMode = DragMode::Idle;
        m_connectionOwner = UniqueId();
        m_connectionIndex = -1;
        chordSnap.reset();
        Q_EMIT previewChanged();
    }
    if (m_leaderTransaction.open) {
        abortDirect(m_leaderTransaction, doc);
        m_dragMode = DragMode::Idle;
        m_leaderHost = UniqueId();
        m_leaderIndex = -1;
        Q_EMIT previewChanged();
    }
}

void SelectTool::selectionChanged(const QList<DocumentObject *> &selection)
{
    TransformTool::selectionChanged(selection);
    if (m_moveState != MoveState::None)
        return;
    if (m_dragMode != DragMode::Idle) {
        bool kept = false;
        switch (m_dragMode) {
        case DragMode::VertexPressed:
        case DragMode::VertexDrag:
        case DragMode::EdgePressed:
        case DragMode::EdgeDrag:
            kept = m_dragObject && selection.contains(m_dragObject);
            break;
        case DragMode::DimensionTextPressed:
        case DragMode::DimensionTextDrag:
            kept = m_dimension && selection.contains(m_dimension);
            break;
        case DragMode::SoftGoodsEndPressed:
        case DragMode::SoftGoodsEndDrag:
            kept = m_softGoods && selection.contains(m_softGoods);
            break;
        case DragMode::LeaderHandlePressed:
        case DragMode::LeaderHandleDrag:
            kept = document && selection.contains(document->findObject(m_leaderHost));
            break;
        default:
            break;
        }
        if (kept) {
            const UniqueId keepOwner = m_hover.connectionOwner;
            const int keepIndex = m_hover.connectionIndex;
            m_hover = Hover();
            m_hover.connectionOwner = keepOwner;
            m_hover.connectionIndex = keepIndex;
            Q_EMIT previewChanged();
            return;
        }
    }
    abortDirectTransactions(document);
    cancelTransform(document);
    m_dragMode = DragMode::Idle;
    resetHandleState();
    Q_EMIT previewChanged();
}

void SelectTool::objectRemoved(const UniqueId &id)
{
    TransformTool::objectRemoved(id);
    abortDirectTransactions(document);
    if (m_dragMode != DragMode::Idle || m_moveState != MoveState::None) {
        cancelTransform(document);
        m_typedInputArmed = false;
        m_dragMode = DragMode::Idle;
        m_moveState = MoveState::None;
        clearTypedValue();
    }
    resetHandleState();
    Q_EMIT previewChanged();
}

void SelectTool::cancel(Document *doc)
{
    abortDirectTransactions(doc);
    cancelTransform(doc);
    m_dragMode = DragMode::Idle;
    m_moveState = MoveState::None;
    m_typedInputArmed = false;
    clearTypedValue();
    resetHandleState();
    Q_EMIT previewChanged();
}

void SelectTool::deactivate()
{
    abortDirectTransactions(document);
    cancelTransform(document);
    m_typedInputArmed = false;
    m_dragMode = DragMode::Idle;
    m_moveState = MoveState::None;
    clearTypedValue();
    resetHandleState();
    TransformTool::deactivate();
}

void SelectTool::cancelHandleDrag(Document *doc)
{
    cancelTransform(doc);
    m_dragMode = DragMode::Idle;
    m_dragObject = nullptr;
    m_dragIndex = -1;
    m_edgeOffset = QPointF();
    m_edgePerpendicular = false;
    m_typedInputArmed = false;
    clearTypedValue();
    Q_EMIT previewChanged();
}

void SelectTool::cancelMove(Document *doc)
{
    cancelTransform(doc);
    m_typedInputArmed = false;
    m_moveState = MoveState::None;
    clearTypedValue();
    Q_EMIT previewChanged();
}

void SelectTool::cancelDimensionTextDrag(Document *doc)
{
    abortDirect(m_dimensionTransaction, doc);
    m_dragMode = DragMode::Idle;
    m_dimension = nullptr;
    Q_EMIT previewChanged();
}

void SelectTool::cancelSoftGoodsDrag(Document *doc)
{
    abortDirect(m_softGoodsTransaction, doc);
    m_dragMode = DragMode::Idle;
    m_softGoods = nullptr;
    m_softGoodsEnd = -1;
    chordSnap.reset();
    Q_EMIT previewChanged();
}

void SelectTool::cancelConnectionDrag(Document *doc)
{
    abortDirect(m_connectionTransaction, doc);
    m_dragMode = DragMode::Idle;
    m_connectionOwner = UniqueId();
    m_connectionIndex = -1;
    chordSnap.reset();
    Q_EMIT previewChanged();
}

void SelectTool::cancelLeaderDrag(Document *doc)
{
    abortDirect(m_leaderTransaction, doc);
    m_dragMode = DragMode::Idle;
    m_leaderHost = UniqueId();
    m_leaderIndex = -1;
    Q_EMIT previewChanged();
}

} // namespace Vorn
