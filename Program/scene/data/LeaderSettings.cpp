#include "scene/data/LeaderSettings.h"

#include "scene/data/LeaderAttributes.h"

namespace Vorn {

LeaderSettings readLeaderSettings(const LeaderAttributes &group)
{
    LeaderSettings settings;
    settings.shape = group.shape.get();
    settings.objectEnd = group.objectEnd.get();
    settings.tagEnd = group.tagEnd.get();
    settings.tagAttach = group.tagAttach.get();
    settings.shoulder = group.shoulder.get();
    settings.bend = QPointF(group.bend.get().x, group.bend.get().y);
    settings.markerSize = group.markerSize.get();
    settings.objectGap = group.objectGap.get();
    settings.autoHide = group.autoHide.get();
    settings.strokeColor = quint32(group.strokeColor.get());
    settings.strokeWidth = group.strokeWidth.get();
    settings.strokeStyle = group.strokeStyle.get();
    return settings;
}

void writeLeaderSettings(LeaderAttributes &group, const LeaderSettings &settings)
{
    group.shape.set(settings.shape);
    group.objectEnd.set(settings.objectEnd);
    group.tagEnd.set(settings.tagEnd);
    group.tagAttach.set(settings.tagAttach);
    group.shoulder.set(settings.shoulder);
    group.bend.set(settings.bend.x(), settings.bend.y(), 0.0);
    group.markerSize.set(settings.markerSize);
    group.autoHide.set(settings.autoHide);
    group.strokeColor.set(qint32(settings.strokeColor));
    group.strokeWidth.set(settings.strokeWidth);
    group.strokeStyle.set(settings.strokeStyle);
    group.objectGap.set(settings.objectGap);
}

} // namespace Vorn
