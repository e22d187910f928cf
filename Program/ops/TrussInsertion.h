#pragma once

#include "ops/RigHanging.h"

#include <QPointF>
#include <QString>

namespace Vorn {
class Document;
class RigMemberObject;
class UniqueId;
struct TrussProfile;
}

namespace Vorn::Ops {

// insertTruss: one straight generic truss piece as the undo step "Insert Truss".
// Free-standing at the plan point (centre) with the given elevation and rotation,
// or, when the snap face was found, butted onto that free end face so that it
// continues it and is face-joined to it. A length not above 0 (or not finite)
// takes the profile's default length. With insertConnections, crossings with
// other trusses get clamps (connectTrussEnds). Null when no truss could be made
// (also for a length or point that is not finite); no step is then left behind.
RigMemberObject *insertTruss(Document *document, const TrussProfile &profile, double length,
                             const TrussEndHit &snapFace, const QPointF &point, double elevation,
                             bool insertConnections, double rotation);

// connectTrussEnds: adds a "clamp" connection from the truss to every other truss
// it crosses or runs beside in plan within reach, except its face-joined
// neighbours and trusses it is already connected to. Pipes never take part.
// Opens no transaction: it records into its caller's.
void connectTrussEnds(RigMemberObject *truss, Document *document);

// trussPairKey: the two ids' texts joined by "|", the smaller first: the key of
// an unordered pair of objects.
QString trussPairKey(const UniqueId &a, const UniqueId &b);

} // namespace Vorn::Ops
