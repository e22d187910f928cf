#include "tools/TapeMeasureTool.h"

#include "tools/ViewportPicking.h"

#include "scene/data/SceneUnits.h"
#include "scene/data/Viewport.h"

#include <cmath>

namespace Vorn {

TapeMeasureTool::TapeMeasureTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(QStringLiteral("Tape Measure"));
    setIconPath(QStringLiteral(":/icons/tools/paperwork/TapeMeasure.svg"));
    updateShortcutAndToolTip();
}

void TapeMeasureTool::placePoint(QPointF point, Document *document)
{
    if (m_points.size() >= 2) {
        m_points.clear();
        m_picks.clear();
    }
    m_points.append(point);
    m_picks.append(pickThroughViewport(viewportUnderCursor, point, document));
}

void TapeMeasureTool::resetPoints()
{
    m_points.clear();
    m_picks.clear();
}

QPointF TapeMeasureTool::endPoint() const
{
    return m_points.size() >= 2 ? m_points.at(1) : currentPoint;
}

QPainterPath TapeMeasureTool::previewPathForScale(double) const
{
    QPainterPath path;
    if (m_points.isEmpty())
        return path;
    path.moveTo(m_points.front());
    path.lineTo(endPoint());
    return path;
}

QPointF TapeMeasureTool::readoutPosition() const
{
    if (m_points.isEmpty())
        return QPointF();
    return endPoint();
}

QString TapeMeasureTool::measurementText() const
{
    if (m_points.isEmpty())
        return QString();
    return measure(m_points.front(), endPoint());
}

QString TapeMeasureTool::measure(QPointF s, QPointF e) const
{
    if (!m_picks.isEmpty() && m_picks.front().viewport) {
        const DimensionAttachment &first = m_picks.front();
        s = first.modelPoint;
        if (m_picks.size() == 2 && m_picks.at(1).hit)
            e = m_picks.at(1).modelPoint;
        else
            e = viewportSheetToModel(first.viewport, e);
    }
    const QPointF d = e - s;
    double bearing = std::atan2(d.x(), -d.y()) * 180.0 / M_PI;
    if (bearing < 0.0)
        bearing += 360.0;
    if (bearing >= 360.0)
        bearing -= 360.0;
    return SceneUnits::instance().format(std::hypot(d.x(), d.y())) + QStringLiteral("   ")
        + QString::number(bearing, 'f', 1) + QChar(0x00b0);
}

void TapeMeasureTool::objectAboutToBeRemoved(DocumentObject *object)
{
    DrawingTool::objectAboutToBeRemoved(object);
    for (const DimensionAttachment &pick : std::as_const(m_picks)) {
        if (pick.viewport && static_cast<DocumentObject *>(pick.viewport) == object) {
            m_points.clear();
            m_picks.clear();
            Q_EMIT previewChanged();
            return;
        }
    }
}

} // namespace Vorn
