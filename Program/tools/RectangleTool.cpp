#include "tools/RectangleTool.h"

#include "tools/CreationCommands.h"

#include "scene/data/RectangleObject.h"
#include "scene/data/SceneUnits.h"

#include <cmath>

namespace Vorn {

QPointF typedBoxCorner(const Tool &tool, QPointF corner, QPointF cursor)
{
    const double dx = cursor.x() - corner.x();
    const double dy = cursor.y() - corner.y();
    double w = std::abs(dx);
    double h = std::abs(dy);
    tool.typedFieldValue(0, &w, true);
    tool.typedFieldValue(1, &h, true);
    return corner + QPointF((dx < 0 ? -1.0 : 1.0) * w, (dy < 0 ? -1.0 : 1.0) * h);
}

RectangleTool::RectangleTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(QStringLiteral("Rectangle"));
    setIconPath(QStringLiteral(":/icons/tools/design/Rectangle.svg"));
    updateShortcutAndToolTip();
}

void RectangleTool::placePoint(QPointF point, Document *document)
{
    if (!m_armed) {
        m_firstCorner = point;
        m_armed = true;
        return;
    }
    if (RectangleObject *rectangle = drawRectangle(document, m_firstCorner, point)) {
        Q_EMIT objectInserted(rectangle);
        m_armed = false;
        finishObject();
    }
}

void RectangleTool::resetPoints()
{
    m_armed = false;
}

QLineF RectangleTool::previewLine() const
{
    return m_armed ? QLineF() : DrawingTool::previewLine();
}

QPainterPath RectangleTool::previewPath() const
{
    QPainterPath path;
    if (m_armed)
        path.addRect(QRectF(m_firstCorner, QSizeF(currentPoint.x() - m_firstCorner.x(),
                                                  currentPoint.y() - m_firstCorner.y()))
                         .normalized());
    return path;
}

QList<ToolTypedField> RectangleTool::typedFields() const
{
    if (!m_armed)
        return DrawingTool::typedFields();
    return {ToolTypedField{QStringLiteral("W"), true, QString()}, ToolTypedField{QStringLiteral("H"), true, QString()}};
}

QPointF RectangleTool::pointFromTypedValues(QPointF reference) const
{
    return m_armed ? typedBoxCorner(*this, m_firstCorner, reference) : DrawingTool::pointFromTypedValues(reference);
}

QString RectangleTool::measurementText() const
{
    if (!m_armed)
        return QString();
    const double w = std::abs(currentPoint.x() - m_firstCorner.x());
    const double h = std::abs(currentPoint.y() - m_firstCorner.y());
    if (w < 1e-9 && h < 1e-9)
        return QString();
    return SceneUnits::instance().format(w) + QStringLiteral(" \u00d7 ") + SceneUnits::instance().format(h);
}

} // namespace Vorn
