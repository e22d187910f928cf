// The select tool's key pressed again while the 3D view shows: the selected
// object is copied once beside itself (15 % of its larger plan side along x
// and y), the copy becomes the selection, and one undo step "Duplicate"
// takes it back. With the plan showing the same key keeps its 2D meaning.

#include "MainWindowDriver.h"

#include "scene/data/RectangleObject.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/Viewport3D.h"

TEST(MainWindowQuickDuplicate3D, QCopiesTheSelectionBesideItselfInThe3DView)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::Document *doc = driver.document();
    doc->openTransaction(QStringLiteral("Add Table"));
    auto *table = doc->createObject<Vorn::RectangleObject>();
    table->locationAttribute().set(1000.0, 2000.0, 700.0);
    table->corner1Attribute().set(-10000.0, -5000.0, 0.0);
    table->corner2Attribute().set(10000.0, 5000.0, 0.0);
    table->strokeFill().isClosed.set(true);
    doc->commitTransaction();

    // The primary frame turned to 3D.
    Vorn::UnifiedViewport *frame = driver.window->designViewFrame();
    ASSERT_TRUE(frame);
    driver.key(Qt::Key_F4);
    ASSERT_EQ(frame->mode(), Vorn::UnifiedViewport::Mode::View3D);
    VORN_ASSERT_SOON(driver.window->mainViewport3D() && driver.window->mainViewport3D()->isVisible());

    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    driver.view()->setSelectedObjects({table});
    const size_t before = doc->objects().size();
    driver.key(Qt::Key_Q);
    ASSERT_EQ(doc->objects().size(), before + 1);
    EXPECT_EQ(doc->undoText(), QStringLiteral("Duplicate"));
    const QList<Vorn::DocumentObject *> selected = driver.view()->selectedObjects();
    ASSERT_EQ(selected.size(), 1);
    auto *copy = qobject_cast<Vorn::RectangleObject *>(selected.first());
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, table);
    EXPECT_EQ(copy->locationAttribute().get(), glm::dvec3(4000.0, 5000.0, 700.0));
    EXPECT_EQ(table->locationAttribute().get(), glm::dvec3(1000.0, 2000.0, 700.0));

    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Edit"), QStringLiteral("Undo")}));
    EXPECT_EQ(doc->objects().size(), before);
}
