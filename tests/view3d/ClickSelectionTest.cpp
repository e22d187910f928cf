// Click selection and container editing in the real 3D window: a click
// selects, Shift toggles, Control removes, a click on empty space clears
// (unless a modifier is held); a member of a group selects its group, a
// double-click enters the group, where a click selects the member and the
// banner names the group; "Done" leaves it. A double-click with a drawing
// tool active does not enter.

#include "Viewport3DTestSupport.h"

#include "scene/data/SceneGroup.h"
#include "tools/RectangleTool.h"

#include <QSet>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class ClickSelection : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped())
            return;
        left = filledRectangle(QRectF(-30000, -10000, 20000, 20000), 0xffd02020);
        right = filledRectangle(QRectF(10000, -10000, 20000, 20000), 0xff2020d0);
        rebuild();
        camera = setCamera(0.0, -90.0, 120000.0, {0, 0, 0}, true);
        window = viewport->quickViewWindow();
        VORN_ASSERT_SOON(!grab().isNull());
    }
    void click(const glm::dvec3 &at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(window, Qt::LeftButton, mods, camera.project(at).toPoint());
    }
    void doubleClick(const glm::dvec3 &at)
    {
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, camera.project(at).toPoint());
    }
    bool selectionIs(const QList<DocumentObject *> &objects)
    {
        // The selection is a set: its order says nothing.
        const auto asSet = [](const QList<DocumentObject *> &list) { return QSet<DocumentObject *>(list.begin(), list.end()); };
        return QTest::qWaitFor([&] { return asSet(canvas->selectedObjects()) == asSet(objects); }, 3000);
    }

    RectangleObject *left = nullptr;
    RectangleObject *right = nullptr;
    CameraProjection camera;
    QWindow *window = nullptr;
};

TEST_F(ClickSelection, ModifiersAddToggleAndRemove)
{
    click({-20000, 0, 0});
    EXPECT_TRUE(selectionIs({left}));
    click({20000, 0, 0}, Qt::ShiftModifier);
    EXPECT_TRUE(selectionIs({left, right}));
    click({-20000, 0, 0}, Qt::ShiftModifier);
    EXPECT_TRUE(selectionIs({right})) << "Shift on a selected object deselects it";
    click({0, 40000, 0}, Qt::ShiftModifier);
    EXPECT_TRUE(selectionIs({right})) << "a modifier keeps the selection on empty space";
    click({20000, 0, 0}, Qt::ControlModifier);
    EXPECT_TRUE(selectionIs({}));
    click({20000, 0, 0});
    click({0, 40000, 0});
    EXPECT_TRUE(selectionIs({})) << "a plain click on empty space clears";
}

TEST_F(ClickSelection, GroupsAreEnteredByDoubleClickAndLeftByDone)
{
    document->openTransaction(QStringLiteral("Group"));
    auto *group = document->createObject<SceneGroup>();
    group->labelAttribute().set(QStringLiteral("Risers"));
    group->appendChild(left);
    group->appendChild(right);
    document->commitTransaction();
    rebuild();
    click({-20000, 0, 0});
    EXPECT_TRUE(selectionIs({group})) << "a member selects its group";

    doubleClick({-20000, 0, 0});
    VORN_ASSERT_SOON(viewport->containerEditActive());
    EXPECT_TRUE(viewport->containerEditBreadcrumb().startsWith(QStringLiteral("Editing: ")));
    EXPECT_TRUE(viewport->containerEditBreadcrumb().contains(QStringLiteral("Risers")));
    click({20000, 0, 0});
    EXPECT_TRUE(selectionIs({right})) << "inside the group a click selects the member";
    viewport->exitContainerEdit();
    EXPECT_FALSE(viewport->containerEditActive());
    EXPECT_TRUE(viewport->containerEditBreadcrumb().isEmpty());

    // With a drawing tool a double-click does not enter the group.
    RectangleTool tool;
    canvas->setActiveTool(&tool);
    EXPECT_FALSE(viewport->objectDoubleClick(false, QVector3D(), viewport->toRender({-20000, 0, 1e5}),
                                             QVector3D(0, -1, 0), 200.0));
    EXPECT_FALSE(viewport->containerEditActive());
    canvas->setActiveTool(nullptr);
}

} // namespace
