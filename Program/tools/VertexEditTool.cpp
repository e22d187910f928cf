#include "tools/VertexEditTool.h"

#include "tools/MoveNudgeTool.h"
#include "tools/VertexEdgeDrag.h"

#include "scene/data/SceneObject2D.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace Vorn {

VertexEditTool::VertexEditTool(QObject *parent)
    : TransformTool(parent)
{
    setText(QStringLiteral("Vertex Edit"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/VertexEdit.svg"));
    liftSuppressed = true;
    updateShortcutAndToolTip();
}

bool VertexEditTool::acceptsTypedCharacter(QChar character) const
{
    return character == u' ' || character == u'"' || character == u'\'';
}

QString VertexEditTool::stepOptionsLabel() const
{
    return tr("Snapping");
}

QList<double> VertexEditTool::stepValues() const
{
    return distanceStepValues();
}

QList<QString> VertexEditTool::stepLabels() const
{
    return distanceStepLabels();
}

std::optional<VertexEditTool::VertexHit> VertexEditTool::vertexHandleAt(QPointF point) const
{
    return nearestVertexHandle(selectedObjects, point, handleTolerance(viewScale), false);
}

std::optional<VertexEditTool::EdgeHit> VertexEditTool::edgeAt(QPointF point) const
{
    return nearestEdge(selectedObjects, point, handleTolerance(viewScale), false);
}

bool VertexEditTool::hasHandleAt(QPointF point) const
{
    return vertexHandleAt(point) || edgeAt(point);
}

void VertexEditTool::dropDrag()
{
    m_mode = Mode::Idle;
    m_dragObject = nullptr;
    m_dragIndex = -1;
    m_edgePerpendicular = false;
    m_edgeOffset = QPointF();
}

void VertexEditTool::clearHandles()
{
    m_hoverKind = HoverKind::None;
    m_hoverObject = nullptr;
    m_hoverIndex = -1;
    m_selectedVertexObject = nullptr;
    m_selectedVertexId = -1;
    m_selectedVertexRemovable = false;
    m_dragObject = nullptr;
    m_dragIndex = -1;
    m_edgePerpendicular = false;
    m_edgeOffset = QPointF();
}

void VertexEditTool::abandon(Document *doc)
{
    cancelTransform(doc);
    dropDrag();
    m_typedInputArmed = false;
    clearTypedValue();
    Q_EMIT previewChanged();
}

void VertexEditTool::applyDrag()
{
    if (!transformActive || !m_dragObject)
        return;
    if (m_mode == Mode::VertexDrag) {
        const QPointF target = vertexDragTarget(*this, m_vertexStart, m_pressPoint, m_cursorPoint);
        m_dragObject->moveHandle(m_dragIndex, m_dragObject->mapFromScene(target));
    } else if (m_mode == Mode::EdgeDrag) {
        m_edgeOffset =
            edgeDragDelta(*this, m_edgeStartA, m_edgeStartB, m_pressPoint, m_cursorPoint, &m_edgePerpendicular);
        m_dragObject->moveEdge(m_dragIndex, m_dragObject->mapFromScene(m_edgeStartA + m_edgeOffset),
                               m_dragObject->mapFromScene(m_edgeStartB + m_edgeOffset));
    }
}

void VertexEditTool::updateDrag(Document *doc)
{
    if (m_mode == Mode::Idle)
        return;
    if (m_mode == Mode::VertexPressed) {
        beginTransform(QStringLiteral("Edit Vertex"), 0, doc);
        m_mode = Mode::VertexDrag;
    } else if (m_mode == Mode::EdgePressed) {
        beginTransform(QStringLiteral("Offset Edge"), 0, doc);
        m_mode = Mode::EdgeDrag;
    }
    applyDrag();
    Q_EMIT previewChanged();
}

bool VertexEditTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    if (event->button() == Qt::RightButton) {
        if (m_mode == Mode::Idle)
            return false;
        abandon(doc);
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    if (m_typedInputArmed) {
        applyTypedInput(doc);
        return true;
    }
    if (selectedObjects.isEmpty())
        return false;
    if (const auto v = vertexHandleAt(point)) {
        m_typedInputArmed = false;
        clearTypedValue();
        m_mode = Mode::VertexPressed;
        m_pressPoint = m_cursorPoint = point;
        m_dragObject = v->object;
        m_dragIndex = v->handle.index;
        m_vertexStart = v->object->mapToScene(v->handle.position);
        m_selectedVertexObject = v->object;
        m_selectedVertexId = v->handle.index;
        m_selectedVertexRemovable = v->handle.removable;
        Q_EMIT previewChanged();
        return true;
    }
    if (const auto e = edgeAt(point)) {
        m_typedInputArmed = false;
        clearTypedValue();
        m_mode = Mode::EdgePressed;
        m_pressPoint = m_cursorPoint = point;
        m_dragObject = e->object;
        m_dragIndex = e->index;
        m_edgeLocal = e->local;
        m_edgeStartA = e->object->mapToScene(e->local.p1());
        m_edgeStartB = e->object->mapToScene(e->local.p2());
        m_edgePerpendicular = false;
        m_edgeOffset = QPointF();
        Q_EMIT previewChanged();
        return true;
    }
    if (m_selectedVertexObject) {
        m_selectedVertexObject = nullptr;
        m_selectedVertexId = -1;
        Q_EMIT previewChanged();
    }
    return false;
}

bool VertexEditTool::mouseMoveEvent(QMouseEvent *, QPointF point, Document *doc)
{
    m_cursorPoint = point;
    if (m_mode == Mode::Idle) {
        HoverKind kind = HoverKind::None;
        SceneObject2D *object = nullptr;
        int index = -1;
        if (const auto v = vertexHandleAt(point)) {
            kind = HoverKind::Vertex;
            object = v->object;
            index = v->handle.index;
        } else if (const auto e = edgeAt(point)) {
            kind = HoverKind::Edge;
            object = e->object;
            index = e->index;
        }
        if (kind != m_hoverKind || object != m_hoverObject || index != m_hoverIndex) {
            m_hoverKind = kind;
            m_hoverObject = object;
            m_hoverIndex = index;
            Q_EMIT previewChanged();
        }
        return false;
    }
    updateDrag(doc);
    return true;
}

bool VertexEditTool::mouseReleaseEvent(QMouseEvent *event, QPointF, Document *doc)
{
    if (event->button() != Qt::LeftButton || m_mode == Mode::Idle)
        return false;
    const bool typed = typedEntryOn();
    if (m_mode == Mode::VertexPressed || m_mode == Mode::EdgePressed) {
        if (!typed) {
            dropDrag();
        } else {
            updateDrag(doc);
            m_typedInputArmed = true;
        }
    } else if (!typed) {
        if (transformActive && m_dragObject)
            m_dragObject->recenterOrigin();
        commitTransform(doc);
        dropDrag();
    } else {
        m_typedInputArmed = true;
    }
    Q_EMIT previewChanged();
    return true;
}

bool VertexEditTool::keyPressEvent(QKeyEvent *event, Document *doc)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        if (m_mode != Mode::Idle) {
            abandon(doc);
            return true;
        }
        if (m_selectedVertexObject) {
            m_selectedVertexObject = nullptr;
            m_selectedVertexId = -1;
            Q_EMIT previewChanged();
            return true;
        }
        return false;
    }
    if (m_mode != Mode::Idle) {
        if (!handleTypedKey(event, doc))
            return false;
        updateDrag(doc);
        return true;
    }
    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && m_selectedVertexObject) {
        if (m_selectedVertexRemovable) {
            beginTransform(QStringLiteral("Remove Vertex"), 0, doc);
            if (m_selectedVertexObject->removeVertex(m_selectedVertexId))
                commitTransform(doc);
            else
                cancelTransform(doc);
        }
        clearHandles();
        Q_EMIT previewChanged();
        return true;
    }
    return false;
}

bool VertexEditTool::mouseDoubleClickEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    if (event->button() != Qt::LeftButton || selectedObjects.isEmpty())
        return false;
    if (vertexHandleAt(point))
        return true;
    const auto edge = edgeAt(point);
    if (!edge)
        return false;
    beginTransform(QStringLiteral("Insert Vertex"), 0, doc);
    if (edge->object->insertVertex(edge->index, edge->object->mapFromScene(point)))
        commitTransform(doc);
    else
        cancelTransform(doc);
    clearHandles();
    Q_EMIT previewChanged();
    return true;
}

void VertexEditTool::applyTypedInput(Document *doc)
{
    if (!doc) {
        clearTypedValue();
        return;
    }
    if (m_mode != Mode::Idle)
        updateDrag(doc);
    if ((m_mode == Mode::VertexDrag || m_mode == Mode::EdgeDrag) && transformActive) {
        if (m_dragObject)
            m_dragObject->recenterOrigin();
        commitTransform(doc);
        dropDrag();
    }
    m_typedInputArmed = false;
    clearTypedValue();
    Q_EMIT previewChanged();
}

QPainterPath VertexEditTool::previewPathForScale(double scale) const
{
    QPainterPath path;
    if (selectedObjects.isEmpty() || !(scale > 0.0))
        return path;
    const double px = 1.0 / scale;
    for (SceneObject *object : selectedObjects) {
        auto *shape = qobject_cast<SceneObject2D *>(object);
        if (!shape)
            continue;
        for (const EditHandle &handle : shape->editHandles()) {
            const QPointF c = shape->mapToScene(handle.position);
            const bool hot = m_hoverKind == HoverKind::Vertex && m_hoverObject == shape && m_hoverIndex == handle.index;
            const double half = (hot ? 6.0 : 4.0) * px;
            path.addRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half));
            if (m_selectedVertexObject == shape && m_selectedVertexId == handle.index)
                path.addEllipse(c, 7.0 * px, 7.0 * px);
        }
        const QList<QLineF> edges = shape->edgeSegments();
        for (int i = 0; i < edges.size(); ++i) {
            const QPointF a = shape->mapToScene(edges.at(i).p1());
            const QPointF b = shape->mapToScene(edges.at(i).p2());
            const bool hot = m_hoverKind == HoverKind::Edge && m_hoverObject == shape && m_hoverIndex == i;
            const double half = (hot ? 5.0 : 3.5) * px;
            const QPointF m = (a + b) / 2.0;
            path.moveTo(m.x(), m.y() - half);
            path.lineTo(m.x() + half, m.y());
            path.lineTo(m.x(), m.y() + half);
            path.lineTo(m.x() - half, m.y());
            path.closeSubpath();
            if (hot) {
                path.moveTo(a);
                path.lineTo(b);
            }
        }
    }
    if (m_mode == Mode::EdgeDrag)
        appendEdgeDragGuide(path, m_edgeStartA, m_edgeStartB, m_edgeOffset, px);
    return path;
}

QString VertexEditTool::readoutText() const
{
    if (m_mode == Mode::Idle)
        return QString();
    if (typedEntryOn())
        return typedReadout();
    if (m_mode == Mode::VertexDrag)
        return deltaReadout(snapValue(m_cursorPoint.x() - m_pressPoint.x()),
                            snapValue(m_cursorPoint.y() - m_pressPoint.y()));
    if (m_mode == Mode::EdgeDrag)
        return deltaReadout(m_edgeOffset.x(), m_edgeOffset.y());
    return QString();
}

QPointF VertexEditTool::readoutPosition() const
{
    return readoutAnchor(m_cursorPoint);
}

void VertexEditTool::selectionChanged(const QList<DocumentObject *> &selection)
{
    TransformTool::selectionChanged(selection);
    if (m_mode != Mode::Idle && m_dragObject && selection.contains(m_dragObject)) {
        m_hoverKind = HoverKind::None;
        m_hoverObject = nullptr;
        m_hoverIndex = -1;
        Q_EMIT previewChanged();
        return;
    }
    cancelTransform(document);
    m_mode = Mode::Idle;
    clearHandles();
    Q_EMIT previewChanged();
}

void VertexEditTool::objectRemoved(const UniqueId &id)
{
    TransformTool::objectRemoved(id);
    if (m_mode != Mode::Idle)
        abandon(document);
    clearHandles();
    Q_EMIT previewChanged();
}

void VertexEditTool::cancel(Document *doc)
{
    abandon(doc);
}

void VertexEditTool::deactivate()
{
    cancelTransform(document);
    m_typedInputArmed = false;
    m_mode = Mode::Idle;
    clearTypedValue();
    clearHandles();
    TransformTool::deactivate();
}

} // namespace Vorn
