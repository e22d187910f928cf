#include "tools/PointTool.h"

#include "scene/data/Document.h"
#include "scene/data/PointObject.h"

namespace Vorn {

PointTool::PointTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(QStringLiteral("Point"));
    setIconPath(QStringLiteral(":/icons/tools/design/Point.svg"));
    updateShortcutAndToolTip();
}

void PointTool::placePoint(QPointF point, Document *document)
{
    if (!document) {
        finishObject();
        return;
    }
    document->openTransaction(QStringLiteral("Draw Point"));
    auto *marker = document->createObject<PointObject>();
    marker->locationAttribute().set(point.x(), point.y(), 0.0);
    document->commitTransaction();
    Q_EMIT objectInserted(marker);
    finishObject();
}

} // namespace Vorn
