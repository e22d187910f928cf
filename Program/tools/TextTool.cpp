#include "tools/TextTool.h"

#include "tools/CreationCommands.h"
#include "tools/RectangleTool.h"

#include "scene/data/Document.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"

namespace Vorn {

TextTool::TextTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(QStringLiteral("Text"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/Text.svg"));
    updateShortcutAndToolTip();
}

void TextTool::placePoint(QPointF point, Document *document)
{
    if (!m_armed) {
        m_firstCorner = point;
        m_armed = true;
        return;
    }
    const QRectF box = QRectF(m_firstCorner, QSizeF(point.x() - m_firstCorner.x(), point.y() - m_firstCorner.y()))
                           .normalized();
    if (TextObject *text = drawText(document, box, QStringLiteral("<p>Text</p>"))) {
        Q_EMIT objectInserted(text);
        m_armed = false;
        finishObject();
    }
}

void TextTool::resetPoints()
{
    m_armed = false;
}

QLineF TextTool::previewLine() const
{
    return QLineF();
}

QPainterPath TextTool::previewPath() const
{
    QPainterPath path;
    if (!m_armed)
        return path;
    const QRectF box = QRectF(m_firstCorner, QSizeF(currentPoint.x() - m_firstCorner.x(),
                                                    currentPoint.y() - m_firstCorner.y()))
                           .normalized();
    if (box.width() != 0.0 || box.height() != 0.0)
        path.addRect(box);
    return path;
}

QList<ToolTypedField> TextTool::typedFields() const
{
    if (!m_armed)
        return DrawingTool::typedFields();
    return {ToolTypedField{QStringLiteral("W"), true, QString()}, ToolTypedField{QStringLiteral("H"), true, QString()}};
}

QPointF TextTool::pointFromTypedValues(QPointF reference) const
{
    return m_armed ? typedBoxCorner(*this, m_firstCorner, reference) : DrawingTool::pointFromTypedValues(reference);
}

QString TextTool::warningForView(double scale, QSize viewSize) const
{
    const double perPoint = canvasTextSizeScale(document ? document->activeContainer() : nullptr);
    if (!(scale > 0.0) || viewSize.width() <= 0)
        return QString();
    const double ratio = perPoint * 12.0 * 0.5 * scale / viewSize.width();
    if (ratio > 0.3)
        return tr("Zoomed in too far to view text at current font size");
    if (ratio < 0.01)
        return tr("Zoomed out too far to view text at current font size");
    return QString();
}

} // namespace Vorn
