#include "scene/data/LeaderAttributes.h"

#include "scene/data/AttributeContainer.h"

namespace Vorn {

void addLeaderAttributes(LeaderAttributes &group, AttributeContainer &container, const QString &prefix)
{
    group.shape.set(0);
    group.objectEnd.set(1);
    group.tagEnd.set(0);
    group.tagAttach.set(0);
    group.shoulder.set(0.0);
    group.bend.set(0.0, 0.0, 0.0);
    group.markerSize.set(0.0);
    group.autoHide.set(true);
    group.strokeColor.set(qint32(0xff000000u));
    group.strokeWidth.set(1.0);
    group.strokeStyle.set(0);
    group.objectGap.set(0.0);

    container.registerAttribute(&group.shape, prefix + QStringLiteral("Shape"));
    container.registerAttribute(&group.objectEnd, prefix + QStringLiteral("ObjectEnd"));
    container.registerAttribute(&group.tagEnd, prefix + QStringLiteral("TagEnd"));
    container.registerAttribute(&group.tagAttach, prefix + QStringLiteral("TagAttach"));
    container.registerAttribute(&group.shoulder, prefix + QStringLiteral("Shoulder"));
    container.registerAttribute(&group.bend, prefix + QStringLiteral("Bend"));
    container.registerAttribute(&group.markerSize, prefix + QStringLiteral("MarkerSize"));
    container.registerAttribute(&group.autoHide, prefix + QStringLiteral("AutoHide"));
    container.registerAttribute(&group.strokeColor, prefix + QStringLiteral("StrokeColor"));
    container.registerAttribute(&group.strokeWidth, prefix + QStringLiteral("StrokeWidth"));
    container.registerAttribute(&group.strokeStyle, prefix + QStringLiteral("StrokeStyle"));
    container.registerAttribute(&group.objectGap, prefix + QStringLiteral("ObjectGap"));
}

} // namespace Vorn
