#pragma once

#include "scene/data/CompositeObject.h"

namespace Vorn {

// LeaderObject: a leader drawn as plain objects (its lines, arrowhead and
// text) held together as one group. Adds no attributes.
class LeaderObject : public CompositeObject
{
    Q_OBJECT

public:
    LeaderObject();
    ~LeaderObject() override;

    QString typeName() const override;
};

} // namespace Vorn
