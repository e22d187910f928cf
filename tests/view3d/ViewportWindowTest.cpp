// The real 3D scene in a real window (Xvfb, Mesa): a box solid, a truss run
// with hung fixtures, a filled rectangle and a text land on the grab where
// the camera's projection of their world boxes puts them (the projection is
// computed here from the camera's parameters alone), their edges are drawn,
// and selecting an object draws its outline.

#include "Viewport3DTestSupport.h"

namespace {

using namespace Vorn::View3DTesting;

class ViewportWindow : public Viewport3DFixture
{
protected:
    QColor background() const { return viewport->backgroundColor(); }

    // differs: the pixel is not the background (grid lines are faint).
    bool differs(const QImage &image, const QPointF &at) const
    {
        const QColor c = image.pixelColor(at.toPoint());
        return !colourNear(c, background(), 48);
    }
};

TEST_F(ViewportWindow, ObjectsLandWhereTheCameraProjectsThem)
{
    filledRectangle(QRectF(-40000, -10000, 20000, 20000), 0xffe02020);
    auto *box = boxSolid({20000, 0, 5000}, {16000, 16000, 10000}, 0xff20c020);
    text(QPointF(-40000, 20000), QStringLiteral("<p>VORN</p>"), 20.0);
    text(QPointF(0, 30000), QStringLiteral("<p>TTTT</p>"), 20.0);
    const std::vector<Vorn::RigMemberObject *> run = trussRun({-30000, -30000, 6000}, 3, 20000, 2);
    rebuild();
    ASSERT_TRUE(viewport->hasRenderOrigin());
    for (const auto &[camera, name] : {std::pair{setCamera(30.0, -40.0, 160000.0, {0, 0, 0}, false), "perspective"},
                                      std::pair{setCamera(0.0, -89.99, 140000.0, {0, 0, 0}, true), "top"}}) {
        SCOPED_TRACE(name);
        setCamera(camera.yaw, camera.pitch, camera.dist, {0, 0, 0}, camera.ortho);
        const QImage image = grab().convertToFormat(QImage::Format_RGB32);

        const QRect red = pixelsOf(image, QColor(0xe0, 0x20, 0x20), 40);
        const QRectF redExpected = camera.projectBox({-40000, -10000, 0}, {-20000, 10000, 0});
        ASSERT_FALSE(red.isEmpty()) << "the filled rectangle is drawn";
        // Its dark outline may cover the outermost pixel row of the fill.
        EXPECT_NEAR(red.left(), redExpected.left(), 4.0);
        EXPECT_NEAR(red.right(), redExpected.right(), 4.0);
        EXPECT_NEAR(red.top(), redExpected.top(), 4.0);
        EXPECT_NEAR(red.bottom(), redExpected.bottom(), 4.0);

        // The box's faces are lit differently in the views; its silhouette
        // (green and its dark edges) fills the projection of its world box.
        const QRect green = pixelsOf(image, QColor(0x20, 0xc0, 0x20), 60);
        const QRectF boxExpected = camera.projectBox({12000, -8000, 0}, {28000, 8000, 10000});
        ASSERT_FALSE(green.isEmpty()) << "the box is drawn";
        EXPECT_TRUE(boxExpected.adjusted(-3, -3, 3, 3).contains(QRectF(green))) << "inside its projection";
        EXPECT_GT(green.width(), boxExpected.width() - 8.0);
        EXPECT_GT(green.height(), boxExpected.height() - 8.0);
        // Edges: the box's outline is inked just outside its faces.
        const QPointF topEdge = camera.project({20000, 8000, 10000});
        EXPECT_TRUE(differs(image, topEdge)) << "an edge of the box is drawn";
        EXPECT_LT(image.pixelColor(topEdge.toPoint()).lightness(), 100) << "edges are dark on the light ground";

        // The text lies inside the projection of its frame, and there is ink.
        const QRectF textExpected = camera.projectBox({-40000, 20000, 0}, {-25286, 25914, 0});
        int ink = 0;
        for (int y = int(textExpected.top()); y <= int(textExpected.bottom()); ++y) {
            for (int x = int(textExpected.left()); x <= int(textExpected.right()); ++x)
                ink += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
        }
        EXPECT_GT(ink, 20) << "the text is drawn inside its frame";
        if (camera.ortho) {
            // Seen from above, a row of T reads upright: its ink is densest at
            // the top of the letters (the bars), not at their feet.
            const QRectF teeFrame = camera.projectBox({0, 30000, 0}, {14714, 35914, 0});
            std::vector<int> rows;
            for (int y = int(teeFrame.top()); y <= int(teeFrame.bottom()); ++y) {
                int n = 0;
                for (int x = int(teeFrame.left()); x <= int(teeFrame.right()); ++x)
                    n += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
                if (n > 0)
                    rows.push_back(n);
            }
            ASSERT_GT(rows.size(), 4u) << "the T row is drawn";
            const auto densest = std::max_element(rows.begin(), rows.end()) - rows.begin();
            EXPECT_LT(size_t(densest), rows.size() / 3) << "the bars of the T are at the top";
        }

        // The truss: ink inside the projection of each member's box.
        for (Vorn::RigMemberObject *member : run) {
            const glm::dvec3 c = member->worldTransform().location;
            const QRectF area = camera.projectBox(c - glm::dvec3(10000.0, 250.0, 250.0), c + glm::dvec3(10000.0, 250.0, 250.0));
            int drawn = 0;
            for (int i = 0; i <= 40; ++i) {
                const QPointF at = area.topLeft() + QPointF(area.width() * i / 40.0, area.height() / 2.0);
                drawn += differs(image, at) ? 1 : 0;
            }
            EXPECT_GT(drawn, 10) << "the truss chords are drawn";
        }
        // The fixtures: each body (3 x 3 x 4 dm under its hang point) is drawn;
        // its lower part is seen below the truss from every view here.
        int fixtures = 0;
        for (const auto &owned : document->objects()) {
            auto *device = qobject_cast<Vorn::LightingDevice *>(owned.get());
            if (!device)
                continue;
            ++fixtures;
            const glm::dvec3 body = device->worldTransform().location + glm::dvec3(0.0, 0.0, -3500.0);
            EXPECT_TRUE(colourAround(image, camera.project(body), QColor(0x30, 0x50, 0xd0), 60))
                << "a fixture hangs under the truss";
        }
        EXPECT_EQ(fixtures, 6);
    }

    // Selecting the box outlines it; nothing is outlined before.
    const CameraProjection camera = setCamera(30.0, -40.0, 160000.0, {0, 0, 0}, false);
    const QColor outline(0x00, 0xae, 0xff);
    EXPECT_TRUE(pixelsOf(grab().convertToFormat(QImage::Format_RGB32), outline, 40).isEmpty());
    canvas->setSelectedObjects({box});
    const QImage selected = grab().convertToFormat(QImage::Format_RGB32);
    const QRect ring = pixelsOf(selected, outline, 40);
    ASSERT_FALSE(ring.isEmpty()) << "the selection is outlined";
    const QRectF boxExpected = camera.projectBox({12000, -8000, 0}, {28000, 8000, 10000});
    EXPECT_NEAR(ring.left(), boxExpected.left(), 4.0);
    EXPECT_NEAR(ring.right(), boxExpected.right(), 4.0);
    EXPECT_NEAR(ring.top(), boxExpected.top(), 4.0);
    EXPECT_NEAR(ring.bottom(), boxExpected.bottom(), 4.0);
}

} // namespace
