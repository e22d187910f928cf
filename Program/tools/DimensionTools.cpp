#include "tools/DimensionTools.h"

#include "tools/CreationCommands.h"
#include "tools/ViewportPicking.h"

#include "scene/data/DimensionAlignedObject.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/DimensionRadiusObject.h"
#include "scene/data/Document.h"
#include "scene/data/TextSizeScale.h"

#include <cmath>

namespace Vorn {

namespace {

// A closed arrowhead with its tip at e pointing along w.
void dimensionToolArrow(QPainterPath &path, QPointF e, QPointF w, double s)
{
    const QPointF perpendicular(-w.y(), w.x());
    path.moveTo(e);
    path.lineTo(e - s * w + 0.18 * s * perpendicular);
    path.lineTo(e - s * w - 0.18 * s * perpendicular);
    path.closeSubpath();
}

QPointF dimensionToolUnit(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 1e-9 ? v / length : QPointF();
}

// A length written in whole millimetres without a unit, whatever the display unit.
QString dimensionToolMillimetres(double sceneLength)
{
    return QString::number(sceneLength * 0.1, 'f', 0);
}

} // namespace

DimensionPreview dimensionPreviewGeometry(QPointF p1, QPointF p2, QPointF c, double a, double s)
{
    DimensionPreview out;
    const QPointF n(-std::sin(a), std::cos(a));
    const QPointF e1 = p1 + QPointF::dotProduct(c - p1, n) * n;
    const QPointF e2 = p2 + QPointF::dotProduct(c - p2, n) * n;
    const QPointF u1 = dimensionToolUnit(e1 - p1);
    const QPointF u2 = dimensionToolUnit(e2 - p2);
    QPainterPath &path = out.path;
    path.moveTo(p1 + 0.3 * s * u1);
    path.lineTo(e1 + 0.5 * s * u1);
    path.moveTo(p2 + 0.3 * s * u2);
    path.lineTo(e2 + 0.5 * s * u2);
    path.moveTo(e1);
    path.lineTo(e2);
    dimensionToolArrow(path, e1, dimensionToolUnit(e1 - e2), s);
    dimensionToolArrow(path, e2, dimensionToolUnit(e2 - e1), s);
    out.labelPosition = (e1 + e2) / 2.0;
    return out;
}

double dimensionArrowSize(Document *document)
{
    return canvasTextSizeScale(document ? document->activeContainer() : nullptr) * 1500.0 / 254.0;
}

void TwoPointOffsetDimensionTool::placePoint(QPointF point, Document *document)
{
    m_points.append(point);
    m_picks.append(pickThroughViewport(viewportUnderCursor, point, document));
    if (m_points.size() < 3)
        return;
    createDimension(m_points.at(0), m_points.at(1), m_points.at(2), document);
    m_points.clear();
    m_picks.clear();
    finishObject();
}

void TwoPointOffsetDimensionTool::resetPoints()
{
    m_points.clear();
    m_picks.clear();
}

QPainterPath TwoPointOffsetDimensionTool::previewPathForScale(double) const
{
    QPainterPath path;
    if (m_points.size() == 1) {
        path.moveTo(m_points.front());
        path.lineTo(currentPoint);
    } else if (m_points.size() == 2) {
        path = dimensionPreviewGeometry(m_points.at(0), m_points.at(1), currentPoint,
                                        dimensionAngle(m_points.at(0), m_points.at(1), currentPoint),
                                        dimensionArrowSize(document))
                   .path;
    }
    return path;
}

QPointF TwoPointOffsetDimensionTool::readoutPosition() const
{
    if (m_points.size() == 1)
        return (m_points.front() + currentPoint) / 2.0;
    if (m_points.size() == 2)
        return dimensionPreviewGeometry(m_points.at(0), m_points.at(1), currentPoint,
                                        dimensionAngle(m_points.at(0), m_points.at(1), currentPoint),
                                        dimensionArrowSize(document))
            .labelPosition;
    return QPointF();
}

QString TwoPointOffsetDimensionTool::measurementText() const
{
    if (m_points.size() == 1) {
        const QPointF d = currentPoint - m_points.front();
        return dimensionToolMillimetres(std::hypot(d.x(), d.y()));
    }
    if (m_points.size() == 2) {
        const double a = dimensionAngle(m_points.at(0), m_points.at(1), currentPoint);
        return dimensionToolMillimetres(
            std::abs(QPointF::dotProduct(m_points.at(1) - m_points.at(0), QPointF(std::cos(a), std::sin(a)))));
    }
    return QString();
}

LinearDimensionTool::LinearDimensionTool(QObject *parent)
    : TwoPointOffsetDimensionTool(parent)
{
    setText(QStringLiteral("Linear Dimension"));
    setIconPath(QStringLiteral(":/icons/tools/paperwork/LinearDimension.svg"));
    updateShortcutAndToolTip();
}

double LinearDimensionTool::dimensionAngle(QPointF p1, QPointF p2, QPointF offset) const
{
    const QPointF m = (p1 + p2) / 2.0;
    return std::abs(offset.y() - m.y()) >= std::abs(offset.x() - m.x()) ? 0.0 : M_PI / 2.0;
}

void LinearDimensionTool::createDimension(QPointF p1, QPointF p2, QPointF offset, Document *document)
{
    if (DimensionLinearObject *dimension = insertLinearDimension(
            document, p1, p2, offset, dimensionAngle(p1, p2, offset), m_picks.value(0), m_picks.value(1)))
        Q_EMIT objectInserted(dimension);
}

AlignedDimensionTool::AlignedDimensionTool(QObject *parent)
    : TwoPointOffsetDimensionTool(parent)
{
    setText(QStringLiteral("Aligned Dimension"));
    setIconPath(QStringLiteral(":/icons/tools/paperwork/AlignedDimension.svg"));
    updateShortcutAndToolTip();
}

double AlignedDimensionTool::dimensionAngle(QPointF p1, QPointF p2, QPointF) const
{
    return std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
}

void AlignedDimensionTool::createDimension(QPointF p1, QPointF p2, QPointF offset, Document *document)
{
    if (DimensionAlignedObject *dimension =
            insertAlignedDimension(document, p1, p2, offset, m_picks.value(0), m_picks.value(1)))
        Q_EMIT objectInserted(dimension);
}

RadiusDimensionTool::RadiusDimensionTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(QStringLiteral("Radius Dimension"));
    setIconPath(QStringLiteral(":/icons/tools/paperwork/RadiusDimension.svg"));
    updateShortcutAndToolTip();
}

void RadiusDimensionTool::placePoint(QPointF point, Document *document)
{
    m_points.append(point);
    m_picks.append(pickThroughViewport(viewportUnderCursor, point, document));
    if (m_points.size() < 2)
        return;
    if (DimensionRadiusObject *dimension =
            insertRadiusDimension(document, m_points.at(0), m_points.at(1), m_picks.at(0), m_picks.at(1)))
        Q_EMIT objectInserted(dimension);
    m_points.clear();
    m_picks.clear();
    finishObject();
}

void RadiusDimensionTool::resetPoints()
{
    m_points.clear();
    m_picks.clear();
}

QPainterPath RadiusDimensionTool::previewPathForScale(double) const
{
    QPainterPath path;
    if (m_points.isEmpty())
        return path;
    const QPointF centre = m_points.front();
    const QPointF c = currentPoint;
    path.moveTo(centre);
    path.lineTo(c);
    const double phi = std::atan2(c.y() - centre.y(), c.x() - centre.x());
    dimensionToolArrow(path, c, QPointF(std::cos(phi), std::sin(phi)), dimensionArrowSize(document));
    return path;
}

QPointF RadiusDimensionTool::readoutPosition() const
{
    return m_points.isEmpty() ? QPointF() : currentPoint;
}

QString RadiusDimensionTool::measurementText() const
{
    if (m_points.isEmpty())
        return QString();
    const QPointF d = currentPoint - m_points.front();
    return QStringLiteral("R") + dimensionToolMillimetres(std::hypot(d.x(), d.y()));
}

} // namespace Vorn
