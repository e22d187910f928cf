#include "tools/PolylineTool.h"

#include "scene/data/Document.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/SceneUnits.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace Vorn {

namespace {

// The sweep of a bulge-0.5 arc: four times the arc tangent of 0.5.
constexpr double kPolylineArcSweep = 1.8545904360032244;

double polylineToolNorm(double theta)
{
    return theta < 0.0 ? theta + 2.0 * M_PI : theta;
}

} // namespace

PolylineTool::PolylineTool(QObject *parent)
    : GrowingPathTool(QStringLiteral("Polyline"), parent)
{
    setText(QStringLiteral("Polyline"));
    setIconPath(QStringLiteral(":/icons/tools/design/Polyline.svg"));
    updateShortcutAndToolTip();
    connect(this, &Tool::insertionModeChanged, this, [this](int index) {
        const bool arc = index == 1;
        if (arc == m_arcMode)
            return;
        m_arcMode = arc;
        Q_EMIT arcModeChanged(arc);
        Q_EMIT previewChanged();
    });
}

QList<ToolInsertionMode> PolylineTool::insertionModes() const
{
    return {{QStringLiteral("Line"), QStringLiteral(":/icons/tools/design/polyline_modes/PolylineLine.svg")},
            {QStringLiteral("Arc"), QStringLiteral(":/icons/tools/design/polyline_modes/PolylineArc.svg")}};
}

PolylineObject *PolylineTool::currentPolyline() const
{
    return static_cast<PolylineObject *>(m_current);
}

SceneObject2D *PolylineTool::createPath(Document *document) const
{
    return document->createObject<PolylineObject>();
}

std::vector<glm::dvec3> PolylineTool::pathPoints(const SceneObject2D *path) const
{
    return static_cast<const PolylineObject *>(path)->pointsAttribute().get();
}

void PolylineTool::setPathPoints(SceneObject2D *path, const std::vector<glm::dvec3> &points) const
{
    auto *polyline = static_cast<PolylineObject *>(path);
    std::vector<double> bulges = polyline->bulgesAttribute().get();
    bulges.push_back(m_arcMode ? 0.5 : 0.0);
    polyline->pointsAttribute().set(points);
    polyline->bulgesAttribute().set(bulges);
}

bool PolylineTool::keyPressEvent(QKeyEvent *event, Document *document)
{
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::NoModifier && !event->isAutoRepeat()) {
        setInsertionMode(m_arcMode ? 0 : 1);
        return true;
    }
    if (event->key() == Qt::Key_Delete && document && m_current) {
        const UniqueId id = m_currentId;
        forget(true);
        document->openTransaction(QStringLiteral("Cancel Polyline"));
        document->removeObject(id);
        document->commitTransaction();
        return true;
    }
    return DrawingTool::keyPressEvent(event, document);
}

bool PolylineTool::mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document)
{
    if (event->button() == Qt::RightButton) {
        if (!m_armed && !m_current)
            return false;
        forget(true);
        return true;
    }
    return DrawingTool::mouseReleaseEvent(event, point, document);
}

QLineF PolylineTool::previewLine() const
{
    return m_arcMode && m_armed ? QLineF() : DrawingTool::previewLine();
}

QPainterPath PolylineTool::bulgeArcPath(QPointF a, QPointF b)
{
    QPainterPath path;
    const double c = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (c < 1e-5)
        return path;
    const QPointF k = (a + b) / 2.0 + 0.375 * c * QPointF(-(b.y() - a.y()), b.x() - a.x()) / c;
    const double s = polylineToolNorm(std::atan2(-(a.y() - k.y()), a.x() - k.x()));
    const double t = polylineToolNorm(std::atan2(-(b.y() - k.y()), b.x() - k.x()));
    double r = t - s;
    while (r < 0.0)
        r += 2.0 * M_PI;
    const double sweep = std::abs(r - kPolylineArcSweep) <= std::abs(r - 4.428594871176362) ? kPolylineArcSweep
                                                                                             : -kPolylineArcSweep;
    const double half = 0.625 * c;
    const QRectF square(k.x() - half, k.y() - half, 2 * half, 2 * half);
    path.arcMoveTo(square, s * 180.0 / M_PI);
    path.arcTo(square, s * 180.0 / M_PI, sweep * 180.0 / M_PI);
    return path;
}

QPainterPath PolylineTool::previewPath() const
{
    if (!m_arcMode || !m_armed)
        return QPainterPath();
    return bulgeArcPath(anchorPoint, currentPoint);
}

QString PolylineTool::measurementText() const
{
    if (m_arcMode && m_armed && drawingState == Placing) {
        const double c = std::hypot(currentPoint.x() - anchorPoint.x(), currentPoint.y() - anchorPoint.y());
        return c < 1e-9 ? QString() : SceneUnits::instance().format(c);
    }
    return DrawingTool::measurementText();
}

} // namespace Vorn
