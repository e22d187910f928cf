#include "scene/data/RigDropTargetSearch.h"

#include "scene/data/HoistObject.h"
#include "scene/data/RigMemberCache.h"
#include "scene/data/RigMemberObject.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Vorn {

namespace {

constexpr double kRigDropTargetSearchRadius = 3000.0;

} // namespace

RigDropTarget resolveRigDropTarget(const glm::dvec3 &point, Document *document, RigMemberCache &cache,
                                   RigDropMode mode, const UniqueId &excluded, bool includeHoists)
{
    RigDropTarget target;
    target.position = point;
    if (!document)
        return target;
    if (mode == RigDropMode::Ends) {
        double best = kRigDropTargetSearchRadius;
        for (RigMemberObject *member : cache.rigMembers(document)) {
            if (member->id() == excluded)
                continue;
            for (const RigEndConnector &connector : member->endConnectors()) {
                const double distance = glm::length(connector.position - point);
                if (connector.isFree && distance < best) {
                    target.hostId = member->id();
                    target.end = connector.end;
                    target.position = connector.position;
                    best = distance;
                }
            }
        }
        return target;
    }
    if (includeHoists) {
        double best = kRigDropTargetSearchRadius;
        for (HoistObject *hoist : cache.hoists(document)) {
            if (hoist->id() == excluded)
                continue;
            const std::vector<RigConnectionPoint> points = hoist->connectionPoints();
            if (points.empty() || !points.front().connectionId.isNull())
                continue;
            const glm::dvec3 &end = points.front().position;
            const double distance = std::hypot(end.x - point.x, end.y - point.y);
            if (distance < best) {
                target.hostId = hoist->id();
                target.position = end;
                target.localPosition = hoist->chainEnd();
                best = distance;
            }
        }
        if (!target.hostId.isNull())
            return target;
    }
    const std::optional<RigChordHit> hit = cache.nearestChord(QPointF(point.x, point.y), document, 0);
    if (hit && hit->memberId != excluded)
        return rigDropTargetOnChord(*hit);
    return target;
}

} // namespace Vorn
