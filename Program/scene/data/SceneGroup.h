#pragma once

#include "scene/data/SceneObject.h"

#include <QHash>
#include <QList>

namespace Vorn {

// SceneGroup: a placed object that holds an ordered list of other placed objects
// through its "Children" links; each member names the group in its "ParentGroup".
// The document owns the members: deleting a group never deletes or changes them.
// A group is not a document container: membership is the "Children" list alone.
//
// The members form a tree; a damaged file or script may still make a group hold
// itself, directly or through other groups. Every walk over members here (bounds,
// key points, descendants, clone) passes a group at most once on its way down,
// so such a cycle never recurses forever; breakGroupCycles mends it on load.
class SceneGroup : public SceneObject
{
    Q_OBJECT

public:
    SceneGroup();
    ~SceneGroup() override;

    QString typeName() const override;
    quint8 loadFollowUps() const override;
    // Besides the scene-object clean-up, a removed member leaves "Children".
    void dropLinksTo(DocumentObject *removed) override;
    // The union of the members' non-empty rectangles; (0, 0, 0, 0) without any.
    QRectF boundingRect() const override;
    // The four corners of boundingRect, none when it is empty.
    QList<QPointF> keyPoints() const override;
    // A copy of the group with copies of its members (each by its own clone), every
    // member copy keeping its world placement inside the new group.
    SceneObject *clone(Document *document) override;

    // Appends the child to "Children" and names the group in the child's
    // "ParentGroup" (both recorded). Does not take the child out of a previous
    // group. A null child is ignored.
    void appendChild(SceneObject *child);
    // Every scene object below the group, depth-first in pre-order. A group that
    // (wrongly) holds itself or an ancestor is not descended into twice.
    QList<SceneObject *> sceneDescendants() const;

    AttributeLinkList &childrenLinks() { return m_children; }
    const AttributeLinkList &childrenLinks() const { return m_children; }

    // relinkMember: points a member link of a copy at `target`, or empties it,
    // also when it holds an id that never resolved (a copy in another document).
    static void relinkMember(AttributeLink &link, DocumentObject *target);

protected:
    // The group clone; fills `memberCopies` (when given) with each copied member's
    // copy under the source member, so subclasses can re-point their own member
    // links at the copies.
    SceneGroup *cloneWithMembers(Document *document, QHash<const DocumentObject *, SceneObject *> *memberCopies);

private:
    AttributeLinkList m_children;
};

} // namespace Vorn
