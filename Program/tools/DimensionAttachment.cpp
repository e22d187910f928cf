#include "tools/DimensionAttachment.h"

#include "scene/data/DimensionObject.h"
#include "scene/data/Viewport.h"

namespace Vorn {

void DimensionAttachment::writeTo(DimensionObject *dimension, int end) const
{
    if (!dimension || !viewport)
        return;
    DimensionObject::Endpoint &target = dimension->endpoint(end);
    target.viewport.set(viewport);
    target.sourceObjectId.set(objectId.toString());
    target.sourceInstanceId.set(instanceId.toString());
    target.featureId.set(featureId);
    target.sourceCoordinate.set(modelPoint.x(), modelPoint.y(), 0.0);
    target.valid.set(hit);
}

} // namespace Vorn
