#pragma once

#include "scene/data/UniqueId.h"

#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace Vorn {

class Document;
class HoistObject;
class RigMemberObject;
class SceneObject;
struct RigChordHit;
struct RigDropTarget;

// RigMemberCache: the ids of one document's rig members and hoists, so that
// searches at mouse speed do not scan the whole document. Holds ids, not
// pointers: removed objects simply stop resolving. Rebuilt after an addition of
// a member or hoist, a bulk addition or any removal.
class RigMemberCache : public QObject
{
    Q_OBJECT

public:
    explicit RigMemberCache(QObject *parent = nullptr);
    ~RigMemberCache() override;

    std::vector<RigMemberObject *> rigMembers(Document *document);
    std::vector<HoistObject *> hoists(Document *document);
    // The chord tube of a cached member nearest to the plan point, among the
    // bottom chords (side 0) or the top chords (side 1) of trusses and the tubes
    // of pipes, provided it passes within its radius + 1000 scene units; the
    // first found wins a tie.
    std::optional<RigChordHit> nearestChord(QPointF point, Document *document, int side);

private:
    void ensureDocument(Document *document);
    void refresh();

    QPointer<Document> m_document;
    std::vector<QMetaObject::Connection> m_connections;
    bool m_dirty = true;
    std::vector<UniqueId> m_memberIds;
    std::vector<UniqueId> m_hoistIds;
};

// chordHitAt: the hit at position t (0..1, NaN taken as 0) along chord `index`
// of the member's top (level 1) or bottom chords; a negative index picks the
// chord whose point at t is nearest in plan to `hint` (the first without one).
// None without a member, without chords or for an index past them.
std::optional<RigChordHit> chordHitAt(RigMemberObject *member, double t, int level, int index,
                                      const std::optional<QPointF> &hint);

// rigMemberFootprint: the member's plan rectangle around its centre line, as
// wide as the member: p0 + n, p1 + n, p1 - n, p0 - n; empty for a centre line
// of fewer than two points or shorter than 1e-9.
QList<QPointF> rigMemberFootprint(const RigMemberObject *member);

// attachToRigMember: hangs the object on the rig member that the target names,
// at the target point. With `lift` the object's "Location" z first becomes the
// target point's z. The attachment point in the object's frame is `localOffset`
// when given, else the target point mapped into the object's plan frame with
// z 0. Does nothing unless the host is a rig member; opens no transaction.
void attachToRigMember(SceneObject *object, const RigDropTarget &target, Document *document, bool lift,
                       const std::optional<glm::dvec3> &localOffset);

} // namespace Vorn
