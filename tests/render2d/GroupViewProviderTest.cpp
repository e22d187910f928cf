// Group providers: the child list (one entry per child, constant-time removal
// that moves the last child into the gap, attach with and without a rebuild),
// selection, highlight and opacity passed on to children, children that outlive
// their group, and a document's groups keeping their child lists through
// grouping, undo and redo.

#include "ProviderTestSupport.h"

#include "render2d/GroupViewProvider.h"
#include "render2d/SceneObject2DViewProvider.h"
#include "render2d/ViewProviderPhaseTiming.h"
#include "scene/data/LineObject.h"
#include "scene/data/SceneGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ProviderTest::Scene;

// A provider that counts its rebuilds and remembers what it was given.
class GroupTestChild : public Vorn::ViewProvider
{
public:
    GroupTestChild() : Vorn::ViewProvider(nullptr) {}
    void update2DRepresentation() override { ++rebuilds; }
    void setSelected(bool s) override { selected = s; }
    void setHighlighted(bool h) override { highlighted = h; }
    void setOpacityOverride(double o) override { opacity = o; }
    int rebuilds = 0;
    bool selected = false;
    bool highlighted = false;
    double opacity = -1.0;
};

TEST(GroupViewProviderTest, ChildListRules)
{
    Vorn::GroupViewProvider group(nullptr, nullptr);
    GroupTestChild a, b, c;
    group.addChild(&a, false);
    group.addChild(&a, true); // already listed: ignored
    EXPECT_EQ(group.children().size(), 1);
    EXPECT_EQ(a.rebuilds, 0);
    group.addChild(&b, true);
    EXPECT_EQ(b.rebuilds, 1);
    group.addChild(&c, false);
    EXPECT_EQ(a.parentGroup(), &group);

    group.removeChild(&a);
    EXPECT_EQ(group.children(), (QList<Vorn::ViewProvider *>{&c, &b}));
    EXPECT_EQ(a.parentGroup(), nullptr);
    group.removeChild(&a); // not a child: nothing
    EXPECT_EQ(group.children().size(), 2);

    group.setSelected(true);
    group.setHighlighted(true);
    group.setOpacityOverride(0.25);
    EXPECT_TRUE(b.selected && c.selected && b.highlighted);
    EXPECT_DOUBLE_EQ(c.opacity, 0.25);
    group.addChild(&a, false); // attached later: not selected by the earlier call
    EXPECT_FALSE(a.selected);
    group.update2DRepresentation();
    EXPECT_EQ(b.rebuilds, 2);
    EXPECT_EQ(a.rebuilds, 1);
}

TEST(GroupViewProviderTest, ChildrenOutliveTheirGroupAndLeaveItWhenDeleted)
{
    GroupTestChild kept;
    auto gone = std::make_unique<GroupTestChild>();
    {
        Vorn::GroupViewProvider group(nullptr, nullptr);
        group.addChild(&kept, false);
        group.addChild(gone.get(), false);
        gone.reset(); // a deleted child takes itself off the list
        EXPECT_EQ(group.children(), QList<Vorn::ViewProvider *>{&kept});
        // Moving a child to another group takes it off the first list.
        Vorn::GroupViewProvider other(nullptr, nullptr);
        other.addChild(&kept, false);
        EXPECT_TRUE(group.children().isEmpty());
        group.addChild(&kept, false);
    }
    EXPECT_EQ(kept.parentGroup(), nullptr);
}

TEST(GroupViewProviderTest, DocumentGroupsFollowGroupingUndoAndRedo)
{
    Scene scene;
    auto *a = scene.make<Vorn::LineObject>();
    auto *b = scene.make<Vorn::LineObject>();
    Vorn::SceneGroup *group = nullptr;
    scene.edit([&] {
        group = scene.document.createObject<Vorn::SceneGroup>();
        group->appendChild(a);
        group->appendChild(b);
    });
    auto groupProvider = [&]() {
        return qobject_cast<Vorn::GroupViewProvider *>(scene.providers.provider(group->id()));
    };
    ASSERT_NE(groupProvider(), nullptr);
    EXPECT_EQ(groupProvider()->children().size(), 2);
    EXPECT_EQ(scene.providers.provider(a->id())->parentGroup(), groupProvider());

    groupProvider()->setSelected(true);
    EXPECT_TRUE(scene.primary(a)->selected);

    const Vorn::UniqueId groupId = group->id();
    scene.document.undo(); // the group goes
    EXPECT_EQ(scene.providers.provider(groupId), nullptr);
    EXPECT_EQ(scene.providers.provider(a->id())->parentGroup(), nullptr);
    scene.document.redo(); // and comes back with its children
    group = qobject_cast<Vorn::SceneGroup *>(scene.document.findObject(groupId));
    ASSERT_NE(group, nullptr);
    ASSERT_NE(groupProvider(), nullptr);
    EXPECT_EQ(groupProvider()->children().size(), 2);

    // Hiding the group hides the children's renderables.
    scene.edit([&] { group->visibleAttribute().set(false); });
    scene.providers.provider(a->id())->refreshVisibility();
    EXPECT_FALSE(scene.primary(a)->visible);
}

} // namespace
