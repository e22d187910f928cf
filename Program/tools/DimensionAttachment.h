#pragma once

#include "scene/data/UniqueId.h"

#include <QPointF>
#include <QString>

#include <glm/vec3.hpp>

namespace Vorn {

class DimensionObject;
class Viewport;

// DimensionAttachment: a sheet point picked through a sheet viewport: the
// viewport, what the viewport shows there (object, instance, feature) and the
// point in model coordinates. The dimension and tape measure tools keep one per
// placed point; the dimension commands write it into the dimension's ends so
// that the dimension can follow the model. An empty record has no viewport and
// no hit.
struct DimensionAttachment
{
    Viewport *viewport = nullptr;
    UniqueId objectId;
    UniqueId instanceId;
    QString featureId;
    QPointF modelPoint;
    glm::dvec3 modelPoint3D{0.0, 0.0, 0.0};
    bool shows3D = false;
    bool hit = false;

    // writeTo: end 1 (`end` 0) or end 2 of the dimension takes the record;
    // nothing is written without a viewport (the end stays unattached).
    void writeTo(DimensionObject *dimension, int end) const;
};

} // namespace Vorn
