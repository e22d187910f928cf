#include "tools/SplineTool.h"

#include "scene/data/CubicSpline.h"
#include "scene/data/Document.h"
#include "scene/data/SplineObject.h"

#include <QKeyEvent>

#include <cmath>

namespace Vorn {

QPainterPath splinePreviewPath(QList<QPointF> points, bool closed)
{
    QPainterPath path;
    QList<QPointF> kept;
    for (const QPointF &p : points) {
        if (!kept.isEmpty() && std::hypot(p.x() - kept.back().x(), p.y() - kept.back().y()) <= 1e-6)
            continue;
        kept.append(p);
    }
    if (closed && kept.size() >= 2
        && std::hypot(kept.back().x() - kept.front().x(), kept.back().y() - kept.front().y()) <= 1e-6)
        kept.removeLast();
    if (kept.size() < 2)
        return path;
    const std::vector<SplineSegment> segments = interpolatingCubicSpline(kept, closed, QPointF(), QPointF());
    if (segments.empty())
        return path;
    path.moveTo(kept.front());
    for (const SplineSegment &s : segments)
        path.cubicTo(s.control1, s.control2, s.end);
    if (closed && kept.size() > 1)
        path.closeSubpath();
    return path;
}

SplineTool::SplineTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(QStringLiteral("Spline"));
    setIconPath(QStringLiteral(":/icons/tools/design/Spline.svg"));
    updateShortcutAndToolTip();
}

void SplineTool::placePoint(QPointF p, Document *document)
{
    if (!m_armed) {
        m_armed = true;
        return;
    }
    if (!document)
        return;
    if (!m_current) {
        document->openTransaction(QStringLiteral("Draw Spline"));
        auto *spline = document->createObject<SplineObject>();
        m_current = spline;
        m_currentId = spline->id();
        applyDefaults(spline, true);
        const QPointF m = (anchorPoint + p) / 2.0;
        spline->locationAttribute().set(m.x(), m.y(), 0.0);
        spline->fitPointsAttribute().set({glm::dvec3(anchorPoint.x() - m.x(), anchorPoint.y() - m.y(), 0.0),
                                          glm::dvec3(p.x() - m.x(), p.y() - m.y(), 0.0)});
        document->commitTransaction();
        Q_EMIT objectInserted(spline);
        return;
    }
    const glm::dvec3 location = m_current->locationAttribute().get();
    std::vector<glm::dvec3> points = m_current->fitPointsAttribute().get();
    if (points.size() >= 2) {
        const QPointF first(location.x + points.front().x, location.y + points.front().y);
        if (std::hypot(p.x() - first.x(), p.y() - first.y()) < 1e-5) {
            document->openTransaction(QStringLiteral("Close Spline"));
            m_current->strokeFill().isClosed.set(true);
            document->commitTransaction();
            forget(true);
            return;
        }
    }
    document->openTransaction(QStringLiteral("Extend Spline"));
    points.emplace_back(p.x() - location.x, p.y() - location.y, 0.0);
    m_current->fitPointsAttribute().set(points);
    document->commitTransaction();
}

void SplineTool::forget(bool finish)
{
    m_current = nullptr;
    m_currentId = UniqueId();
    m_armed = false;
    if (finish)
        finishObject();
}

bool SplineTool::keyPressEvent(QKeyEvent *event, Document *document)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()
        && !typedEntryOn()) {
        forget(true);
        return true;
    }
    return DrawingTool::keyPressEvent(event, document);
}

bool SplineTool::mouseDoubleClickEvent(QMouseEvent *, QPointF, Document *)
{
    forget(true);
    return true;
}

void SplineTool::objectRemoved(const UniqueId &id)
{
    DrawingTool::objectRemoved(id);
    if (m_current && id == m_currentId)
        forget(true);
}

void SplineTool::resetPoints()
{
    forget(false);
}

QLineF SplineTool::previewLine() const
{
    return m_current ? QLineF() : DrawingTool::previewLine();
}

QPainterPath SplineTool::previewPath() const
{
    if (!m_armed)
        return QPainterPath();
    QList<QPointF> points;
    bool closed = false;
    if (m_current) {
        const glm::dvec3 l = m_current->locationAttribute().get();
        for (const glm::dvec3 &v : m_current->fitPointsAttribute().get())
            points.append(QPointF(l.x + v.x, l.y + v.y));
        closed = m_current->strokeFill().isClosed.get();
    } else {
        points.append(anchorPoint);
    }
    if (!points.isEmpty()
        && std::hypot(currentPoint.x() - points.back().x(), currentPoint.y() - points.back().y()) > 1e-5)
        points.append(currentPoint);
    if (points.size() < 2)
        return QPainterPath();
    return splinePreviewPath(points, closed);
}

} // namespace Vorn
