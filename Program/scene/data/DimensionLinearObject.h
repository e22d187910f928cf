#pragma once

#include "scene/data/DimensionObject.h"

namespace Vorn {

// DimensionLinearObject: measures the distance between "Point1" and "Point2"
// along the direction measureAngle, and shows it with two extension lines, a
// dimension line through "LinePoint", two arrowheads and a label. Only the z = 0
// plane is used. The link to the label part is registered as "Label", after the
// display label of the same name, so under that key files and scripts see the link.
class DimensionLinearObject : public DimensionObject
{
    Q_OBJECT

public:
    DimensionLinearObject();
    ~DimensionLinearObject() override;

    QString typeName() const override;
    // Clones the parts with the group, then links the copy to its own parts by
    // their position in Children.
    SceneObject *clone(Document *document) override;

    double measuredValue() const override;
    QString valueText() const override;
    TextObject *labelObject() const override;
    void layoutParts() override;
    void createParts(Document *document) override;

    // The measuring direction in radians: "DimLineAngle" here.
    virtual double measureAngle() const;

    AttributeVector &point1Attribute() { return m_point1; }
    AttributeVector &point2Attribute() { return m_point2; }
    AttributeVector &linePointAttribute() { return m_linePoint; }
    AttributeFloat &dimLineAngleAttribute() { return m_dimLineAngle; }
    AttributeLink &extLine1Link() { return m_extLine1; }
    AttributeLink &extLine2Link() { return m_extLine2; }
    AttributeLink &dimLineLink() { return m_dimLine; }
    AttributeLink &arrow1Link() { return m_arrow1; }
    AttributeLink &arrow2Link() { return m_arrow2; }
    AttributeLink &labelLink() { return m_labelLink; }

    const AttributeVector &point1Attribute() const { return m_point1; }
    const AttributeVector &point2Attribute() const { return m_point2; }
    const AttributeVector &linePointAttribute() const { return m_linePoint; }
    const AttributeFloat &dimLineAngleAttribute() const { return m_dimLineAngle; }

private:
    AttributeVector m_point1;
    AttributeVector m_point2;
    AttributeVector m_linePoint;
    AttributeFloat m_dimLineAngle;
    AttributeLink m_extLine1;
    AttributeLink m_extLine2;
    AttributeLink m_dimLine;
    AttributeLink m_arrow1;
    AttributeLink m_arrow2;
    AttributeLink m_labelLink;
};

} // namespace Vorn
