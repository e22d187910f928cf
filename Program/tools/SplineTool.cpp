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
    : GrowingPathTool(QStringLiteral("Spline"), parent)
{
    setText(QStringLiteral("Spline"));
    setIconPath(QStringLiteral(":/icons/tools/design/Spline.svg"));
    updateShortcutAndToolTip();
}

SplineObject *SplineTool::currentSpline() const
{
    return static_cast<SplineObject *>(m_current);
}

SceneObject2D *SplineTool::createPath(Document *document) const
{
    return document->createObject<SplineObject>();
}

std::vector<glm::dvec3> SplineTool::pathPoints(const SceneObject2D *path) const
{
    return static_cast<const SplineObject *>(path)->fitPointsAttribute().get();
}

void SplineTool::setPathPoints(SceneObject2D *path, const std::vector<glm::dvec3> &points) const
{
    static_cast<SplineObject *>(path)->fitPointsAttribute().set(points);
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
        for (const glm::dvec3 &v : pathPoints(m_current))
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
