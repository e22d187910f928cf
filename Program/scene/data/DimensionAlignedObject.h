#pragma once

#include "scene/data/DimensionLinearObject.h"

namespace Vorn {

// DimensionAlignedObject: a linear dimension whose direction always follows the
// line from "Point1" to "Point2", so it measures their true distance and ignores
// "DimLineAngle".
class DimensionAlignedObject : public DimensionLinearObject
{
    Q_OBJECT

public:
    DimensionAlignedObject();
    ~DimensionAlignedObject() override;

    QString typeName() const override;
    double measureAngle() const override;
};

} // namespace Vorn
