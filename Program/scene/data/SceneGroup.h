#pragma once

#include "scene/data/SceneObject.h"

namespace Vorn {

// SceneGroup: a placed object that holds an ordered list of other placed objects
// through its "Children" links; each member names the group in its "ParentGroup".
// The document owns the members: deleting a group never deletes or changes them.
class SceneGroup : public SceneObject
{
    Q_OBJECT

public:
    SceneGroup();
    ~SceneGroup() override;

    QString typeName() const override;

    AttributeLinkList &childrenLinks() { return m_children; }
    const AttributeLinkList &childrenLinks() const { return m_children; }

private:
    AttributeLinkList m_children;
};

} // namespace Vorn
