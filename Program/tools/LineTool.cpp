#include "tools/LineTool.h"

#include "tools/CreationCommands.h"

#include "scene/data/LineObject.h"

namespace Vorn {

LineTool::LineTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(QStringLiteral("Line"));
    setIconPath(QStringLiteral(":/icons/tools/design/Line.svg"));
    updateShortcutAndToolTip();
}

void LineTool::placePoint(QPointF point, Document *document)
{
    if (!m_armed) {
        m_armed = true;
        return;
    }
    if (LineObject *line = drawLine(document, anchorPoint, point)) {
        Q_EMIT objectInserted(line);
        finishObject();
        m_armed = false;
    }
}

void LineTool::resetPoints()
{
    m_armed = false;
}

} // namespace Vorn
