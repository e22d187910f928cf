#include "library/AssetFromSelection.h"

#include "ops/OperationStep.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"

#include <QRectF>

namespace Vorn {

Asset *createAssetFromSelection(Document &document, const QList<SceneObject *> &objects)
{
    if (objects.isEmpty())
        return nullptr;
    QRectF bounds;
    for (SceneObject *object : objects) {
        if (object)
            bounds = bounds | object->boundingRect();
    }
    glm::dvec3 origin(0.0);
    if (bounds.width() != 0.0 || bounds.height() != 0.0)
        origin = glm::dvec3(bounds.center().x(), bounds.center().y(), 0.0);
    DocumentObject *firstLayer = objects.first() ? objects.first()->designLayerLink().target() : nullptr;

    auto *asset = document.createObject<Asset>();
    asset->nameAttribute().set(QStringLiteral("New Asset"));
    for (SceneObject *object : objects) {
        if (!object)
            continue;
        const glm::dvec3 location = object->locationAttribute().get();
        object->locationAttribute().set(location.x - origin.x, location.y - origin.y, location.z);
        if (qobject_cast<SceneObject2D *>(object))
            object->parentAssetLink().set(asset);
        asset->childObjectsAttribute().append(object);
    }

    auto *actor = document.createObject<Actor>();
    actor->locationAttribute().set(origin);
    actor->assetDefLink().set(asset);
    DocumentObject *container = document.containerOf(actor);
    if (!container || container->isModelSpace()) {
        if (DocumentObject *layer = firstLayer ? firstLayer : document.activeDesignLayer())
            actor->designLayerLink().set(layer);
    }
    return asset;
}

Asset *saveSelectionAsAsset(Document &document, const QList<SceneObject *> &objects)
{
    if (objects.isEmpty())
        return nullptr;
    Ops::OperationStep step(document, QStringLiteral("Create Actor from Selection"));
    Asset *asset = createAssetFromSelection(document, objects);
    step.commit();
    return asset;
}

} // namespace Vorn
