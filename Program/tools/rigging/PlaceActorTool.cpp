#include "tools/rigging/PlaceActorTool.h"

#include "ops/OperationStep.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"

namespace Vorn {

PlaceActorTool::PlaceActorTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(tr("Place Actor"));
    setIconPath(QStringLiteral(":/icons/tools/design/Actor.svg"));
    updateShortcutAndToolTip();
}

PlaceActorTool::~PlaceActorTool() = default;

void PlaceActorTool::setAsset(Asset *asset)
{
    m_asset = asset;
}

QPainterPath PlaceActorTool::previewPath() const
{
    QPainterPath path;
    path.moveTo(currentPoint - QPointF(500, 0));
    path.lineTo(currentPoint + QPointF(500, 0));
    path.moveTo(currentPoint - QPointF(0, 500));
    path.lineTo(currentPoint + QPointF(0, 500));
    return path;
}

void PlaceActorTool::placePoint(QPointF point, Document *document)
{
    Asset *asset = m_asset.data();
    if (asset && document && document->findObject(asset->id()) == asset) {
        Ops::OperationStep step(*document, tr("Place Actor"));
        auto *actor = document->createObject<Actor>();
        actor->locationAttribute().set(point.x(), point.y(), 0.0);
        actor->assetDefLink().set(asset);
        step.commit();
        Q_EMIT objectInserted(actor);
    }
    finishObject();
}

} // namespace Vorn
