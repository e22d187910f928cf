#pragma once

#include "scene/data/DimensionObject.h"

namespace Vorn {

// DimensionRadiusObject: states the radius of an arc or circle. Its origin is the
// centre; it shows a radial line to "ArcPoint", an arrowhead on that point, an
// optional leader continuing outward and a horizontal label ("R" and the number
// by default). The link to the label part is registered as "Label", after the
// display label of the same name, so under that key files and scripts see the link.
class DimensionRadiusObject : public DimensionObject
{
    Q_OBJECT

public:
    DimensionRadiusObject();
    ~DimensionRadiusObject() override;

    QString typeName() const override;
    // Clones the parts with the group, then links the copy to its own parts by
    // their position in Children.
    SceneObject *clone(Document *document) override;

    double measuredValue() const override;
    QString valueText() const override;
    TextObject *labelObject() const override;
    void layoutParts() override;
    void createParts(Document *document) override;

    AttributeVector &arcPointAttribute() { return m_arcPoint; }
    AttributeFloat &leaderLengthAttribute() { return m_leaderLength; }
    AttributeLink &radialLineLink() { return m_radialLine; }
    AttributeLink &leaderLineLink() { return m_leaderLine; }
    AttributeLink &arrowLink() { return m_arrow; }
    AttributeLink &labelLink() { return m_labelLink; }

    const AttributeVector &arcPointAttribute() const { return m_arcPoint; }
    const AttributeFloat &leaderLengthAttribute() const { return m_leaderLength; }

private:
    AttributeVector m_arcPoint;
    AttributeFloat m_leaderLength;
    AttributeLink m_radialLine;
    AttributeLink m_leaderLine;
    AttributeLink m_arrow;
    AttributeLink m_labelLink;
};

} // namespace Vorn
