#pragma once

#include "scene/data/Attribute.h"
#include "scene/data/ListAttributes.h"

#include <QString>

namespace Vorn {

class AttributeContainer;

// LeaderAttributes: the twelve attributes of a tag leader, embedded by data-tag
// instances, annotations and the asset definition. The owner registers them
// under a prefix of its own with addLeaderAttributes.
struct LeaderAttributes
{
    LeaderAttributes() = default;
    LeaderAttributes(const LeaderAttributes &) = delete;
    LeaderAttributes &operator=(const LeaderAttributes &) = delete;

    AttributeInt shape;
    AttributeInt objectEnd;
    AttributeInt tagEnd;
    AttributeInt tagAttach;
    AttributeFloat shoulder;
    AttributeVector bend;
    AttributeFloat markerSize;
    AttributeBool autoHide;
    AttributeInt strokeColor; // 32-bit ARGB in the signed Int
    AttributeFloat strokeWidth;
    AttributeInt strokeStyle;
    AttributeFloat objectGap;
};

// addLeaderAttributes: gives the group its defaults and registers its members in
// `container` as `prefix` + "Shape", "ObjectEnd", ... "ObjectGap", in that order.
// Call it before the group's owner is in a document, so nothing is recorded.
void addLeaderAttributes(LeaderAttributes &group, AttributeContainer &container, const QString &prefix);

} // namespace Vorn
