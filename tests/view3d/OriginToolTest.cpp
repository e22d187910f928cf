// The Set Origin tool in the real 3D window, with QTest clicks. Invariants:
// without a target a click picks one and moves no origin; a click on the
// target within 12 pixels of a mesh corner moves the origin exactly onto the
// corner, farther away onto the clicked surface point, the mesh staying where
// it is ("Move pivot"), in one step "Set Origin"; the panel's anchors put the
// origin on the target's box; in "Move mesh" the mesh moves instead; a click
// on nothing lets go of the target.

#include "Viewport3DTestSupport.h"

#include "tools/ThreeDTools.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class OriginTool : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped())
            return;
        box = boxSolid({0, 0, 5000}, {10000, 10000, 10000}, 0xff2050c0);
        rebuild();
        camera = setCamera(0.0, -89.99, 60000.0, {0, 0, 0}, true);
        tool = std::make_unique<SetOriginTool>();
        viewport->setActiveTool(tool.get());
        grab();
    }
    void TearDown() override
    {
        if (viewport)
            viewport->setActiveTool(nullptr);
        Viewport3DFixture::TearDown();
        tool.reset();
    }

    QWindow *window() const { return viewport->quickViewWindow(); }
    void clickAt(const QPoint &at) { QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at); }
    // The world corners of the box as the scene draws it.
    std::vector<glm::dvec3> corners() const
    {
        std::vector<glm::dvec3> out;
        const glm::dmat4 m = box->worldMatrix();
        const glm::dvec3 pivot = box->pivotOffsetAttribute().get();
        for (const glm::dvec3 &v : box->meshVerticesAttribute().get())
            out.push_back(glm::dvec3(m * glm::dvec4(v - pivot, 1.0)));
        return out;
    }
    void clickPanel(const char *name)
    {
        auto *item = viewport->sceneRoot()->findChild<QQuickItem *>(QLatin1String(name));
        ASSERT_TRUE(item) << name;
        ASSERT_TRUE(item->isVisible()) << name;
        clickAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // The pixel `pixels` in from a top corner along both screen axes,
    // towards the top's centre.
    QPoint inward(const glm::dvec3 &corner, int pixels) const
    {
        const QPointF from = camera.project(corner), to = camera.project({0, 0, corner.z});
        return (from + QPointF(to.x() > from.x() ? pixels : -pixels, to.y() > from.y() ? pixels : -pixels)).toPoint();
    }
    static void expectNear(const glm::dvec3 &a, const glm::dvec3 &b, double tolerance)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    SceneObject3D *box = nullptr;
    std::unique_ptr<SetOriginTool> tool;
    CameraProjection camera;
};

TEST_F(OriginTool, AClickPicksTheTargetThenMovesItsOriginSnappingToCorners)
{
    ASSERT_TRUE(viewport->originToolActive());
    const glm::dvec3 start = box->worldTransform().location;
    const std::vector<glm::dvec3> meshBefore = corners();
    const int before = int(document->undoTexts().size());

    // Nothing selected: the click selects the box and moves nothing.
    const QPoint centre = camera.project({0, 0, 10000}).toPoint();
    clickAt(centre);
    ASSERT_EQ(canvas->selectedObjects(), QList<DocumentObject *>({box}));
    EXPECT_EQ(box->worldTransform().location, start);
    EXPECT_EQ(int(document->undoTexts().size()), before);

    // Five pixels in from the top corner: onto the corner, exactly.
    const glm::dvec3 corner(5000, 5000, 10000);
    clickAt(inward(corner, 5));
    expectNear(box->worldTransform().location, corner, 1e-6);
    ASSERT_EQ(document->undoText(), QStringLiteral("Set Origin"));
    const std::vector<glm::dvec3> meshAfter = corners();
    ASSERT_EQ(meshAfter.size(), meshBefore.size());
    for (size_t i = 0; i < meshAfter.size(); ++i)
        expectNear(meshAfter[i], meshBefore[i], 1e-6);
    document->undo();
    expectNear(box->worldTransform().location, start, 1e-9);

    // Twenty pixels in: the clicked point of the top face.
    const double k = 0.828 * camera.dist / camera.height;
    clickAt(inward(corner, 20));
    ASSERT_EQ(document->undoText(), QStringLiteral("Set Origin"));
    const glm::dvec3 clicked = camera.onPlane(inward(corner, 20), 10000.0);
    const glm::dvec3 at = box->worldTransform().location;
    EXPECT_NEAR(at.z, 10000.0, 1.0);
    EXPECT_NEAR(at.x, clicked.x, 1.5 * k);
    EXPECT_NEAR(at.y, clicked.y, 1.5 * k);
    EXPECT_GT(glm::length(at - corner), 15 * k) << "not pulled onto the corner";
    document->undo();

    // A click on nothing lets go of the target.
    clickAt(camera.project({25000, 0, 0}).toPoint());
    EXPECT_TRUE(canvas->selectedObjects().isEmpty());
    expectNear(box->worldTransform().location, start, 1e-9);
}

TEST_F(OriginTool, ThePanelsAnchorsAndTheMeshMode)
{
    canvas->setSelectedObjects({box});
    VORN_ASSERT_SOON(viewport->sceneRoot()->findChild<QQuickItem *>(QStringLiteral("originToolPanel"))->isVisible());
    const std::vector<glm::dvec3> meshBefore = corners();

    struct Case
    {
        const char *button;
        glm::dvec3 origin;
    };
    for (const Case &c : {Case{"originPreset1", {0, 0, 0}}, Case{"originPreset2", {0, 0, 10000}},
                          Case{"originPreset3", {-5000, -5000, 0}}, Case{"originPreset4", {5000, 5000, 10000}},
                          Case{"originPreset0", {0, 0, 5000}}}) {
        clickPanel(c.button);
        expectNear(box->worldTransform().location, c.origin, 1e-6);
    }
    const std::vector<glm::dvec3> meshPivot = corners();
    for (size_t i = 0; i < meshPivot.size(); ++i)
        expectNear(meshPivot[i], meshBefore[i], 1e-6);

    // Move mesh: the top's centre comes down onto the origin.
    clickPanel("originModeMesh");
    EXPECT_EQ(viewport->originMode(), 1);
    EXPECT_TRUE(tool->meshMode);
    clickPanel("originPreset2");
    expectNear(box->worldTransform().location, {0, 0, 5000}, 1e-6);
    const std::vector<glm::dvec3> meshMoved = corners();
    for (size_t i = 0; i < meshMoved.size(); ++i)
        expectNear(meshMoved[i], meshBefore[i] - glm::dvec3(0, 0, 5000), 1e-6);
    clickPanel("originModePivot");
    EXPECT_EQ(viewport->originMode(), 0);

    // Two objects selected: an anchor does nothing.
    SceneObject3D *other = boxSolid({30000, 0, 1000}, {2000, 2000, 2000});
    canvas->setSelectedObjects({box, other});
    const glm::dvec3 kept = box->worldTransform().location;
    viewport->applyOriginPreset(1);
    EXPECT_EQ(box->worldTransform().location, kept);
}

} // namespace
