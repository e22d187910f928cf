#pragma once

#include "scene/data/SceneGroup.h"

namespace Vorn {

// CompositeObject: a group whose children the object generates itself
// (dimensions, annotations, fixtures, rig objects and the like). Adds no attributes.
class CompositeObject : public SceneGroup
{
    Q_OBJECT

public:
    CompositeObject();
    ~CompositeObject() override;

    QString typeName() const override;
};

} // namespace Vorn
