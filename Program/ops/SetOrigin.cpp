#include "ops/SetOrigin.h"

#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/SceneTransform.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

QPointF rectAnchorPoint(const QRectF &rect, int xIndex, int yIndex)
{
    const int i = std::clamp(xIndex, 0, 2);
    const int j = std::clamp(yIndex, 0, 2);
    return {rect.left() + rect.width() * 0.5 * i, rect.top() + rect.height() * 0.5 * j};
}

} // namespace Vorn

namespace Vorn::Ops {

QRectF assetBounds(const Asset *asset)
{
    QRectF bounds(0.0, 0.0, 0.0, 0.0);
    if (!asset)
        return bounds;
    const AttributeLinkList *children = asLinkList(asset->attribute(QStringLiteral("ChildObjects")));
    if (!children)
        return bounds;
    for (DocumentObject *child : children->targets()) {
        const auto *scene = qobject_cast<SceneObject *>(child);
        if (!scene)
            continue;
        const QRectF r = scene->boundingRect();
        if (r.width() == 0.0 && r.height() == 0.0)
            continue;
        bounds = bounds.width() == 0.0 && bounds.height() == 0.0 ? r : (bounds | r);
    }
    return bounds;
}

QList<Actor *> instancesOfAsset(Document *document, const Asset *asset)
{
    QList<Actor *> out;
    if (!document || !asset)
        return out;
    document->rebuildLinkIndexIfDirty();
    for (const UniqueId &id : document->linkIndex().referrersOf(asset->id())) {
        auto *actor = qobject_cast<Actor *>(document->findObject(id));
        if (actor && actor->assetDefLink().targetId() == asset->id())
            out.append(actor);
    }
    return out;
}

void setOrigin(Document *document, Asset *asset, QPointF newOrigin, bool compensate)
{
    if (!document || !asset || std::hypot(newOrigin.x(), newOrigin.y()) < 1e-9)
        return;
    const QList<Actor *> instances = compensate ? instancesOfAsset(document, asset) : QList<Actor *>();
    document->openTransaction(QStringLiteral("Set Origin"));
    for (DocumentObject *child : asset->childObjectsAttribute().targets()) {
        if (auto *scene = qobject_cast<SceneObject *>(child)) {
            const glm::dvec3 l = scene->locationAttribute().get();
            scene->locationAttribute().set(l.x - newOrigin.x(), l.y - newOrigin.y(), l.z);
        }
    }
    for (Actor *instance : instances) {
        const SceneTransform placement = instance->localTransform();
        const glm::dvec3 v = transformVector(placement, glm::dvec3(newOrigin.x(), newOrigin.y(), 0.0));
        instance->locationAttribute().set(placement.location.x + v.x, placement.location.y + v.y,
                                          placement.location.z);
    }
    asset->geometryRevisionAttribute().set(asset->geometryRevisionAttribute().get() + 1);
    document->commitTransaction();
}

} // namespace Vorn::Ops
