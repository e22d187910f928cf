#pragma once

#include "scene/data/Attribute.h"

namespace Vorn {

class AttributeContainer;

// StrokeFillAttributes: the fifteen outline and fill attributes shared by every
// 2D drawing object and every object type. The embedding object constructs the
// group before registering its own attributes, so the fifteen keep their place
// in the attribute order. The names are persistent keys: note "Color" here,
// unlike an object type's own class colours "StrokeColour"/"FillColour".
class StrokeFillAttributes
{
public:
    explicit StrokeFillAttributes(AttributeContainer &container);
    StrokeFillAttributes(const StrokeFillAttributes &) = delete;
    StrokeFillAttributes &operator=(const StrokeFillAttributes &) = delete;

    AttributeInt strokeColor;          // 32-bit ARGB in the signed Int
    AttributeFloat strokeWidth;        // <= 0 draws no outline
    AttributeInt strokeStyle;          // 0 solid .. 4 dash-dot-dot; others draw solid
    AttributeBool strokeInherited;     // take the drawing context's colour when it has one
    AttributeBool useClassStrokeColor; // take the object type's "StrokeColour"
    AttributeInt fillColor;            // 32-bit ARGB in the signed Int
    AttributeFloat fillOpacity;        // 0..1
    AttributeBool useClassFillColor;   // take the object type's "FillColour"
    AttributeInt fillType;             // 0 colour, 1 texture, 2 gradient
    AttributeString fillTextureId;
    AttributeInt fillTextureFit;       // 0 stretch, 1 cover, 2 contain, 3 tile
    AttributeString fillGradient;
    AttributeString fillFilter;
    AttributeString fillClip;
    AttributeBool isClosed;            // only closed shapes are filled
};

} // namespace Vorn
