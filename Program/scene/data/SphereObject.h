#pragma once

#include "scene/data/CircleObject.h"

namespace Vorn {

// SphereObject: a circle that the 3D view shows as a sphere; in plan it is a
// circle in every respect but its type name and caption.
class SphereObject : public CircleObject
{
    Q_OBJECT

public:
    SphereObject();
    ~SphereObject() override;

    QString typeName() const override;
};

} // namespace Vorn
