// The drawing preview in the real 3D window. After the first click of the
// rectangle tool the rubber band is drawn in the highlight blue along the
// rectangle from the click to the pointer, and Escape takes it away; while
// hovering, an acquired inference point shows as an amber cross.

#include "Viewport3DTestSupport.h"

#include "tools/RectangleTool.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

bool drawPreviewBlue(const QColor &c)
{
    return c.blue() > 200 && c.blue() - c.red() > 120 && c.green() > 120 && c.green() < 215;
}
bool drawPreviewAmber(const QColor &c)
{
    return c.red() > 200 && c.red() - c.blue() > 100 && c.green() > 140 && c.green() < 220;
}

// drawPreviewBounds: the bounding box of the pixels that pass the test.
QRect drawPreviewBounds(const QImage &image, bool (*test)(const QColor &))
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test(image.pixelColor(x, y)))
                box = box.isNull() ? QRect(x, y, 1, 1) : box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

class DrawPreview : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        rebuild();
        camera = setCamera(0.0, -89.99, 160000.0, {0, 0, 0}, true);
        tool = std::make_unique<RectangleTool>();
        viewport->setActiveTool(tool.get());
        grab();
    }
    void TearDown() override
    {
        Viewport3DFixture::TearDown();
        tool.reset();
    }
    QWindow *window() const { return viewport->quickViewWindow(); }

    std::unique_ptr<RectangleTool> tool;
    CameraProjection camera;
};

TEST_F(DrawPreview, TheRubberBandFollowsThePointerUntilEscape)
{
    const QPoint a(200, 150), b(420, 330);
    EXPECT_TRUE(drawPreviewBounds(grab(), drawPreviewBlue).isNull());
    QTest::mouseMove(window(), a + QPoint(3, 3));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(window(), b - QPoint(10, 10));
    QTest::mouseMove(window(), b);
    QRect band;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        band = drawPreviewBounds(grab(), drawPreviewBlue);
        return std::abs(band.left() - a.x()) <= 3 && std::abs(band.right() - b.x()) <= 3;
    }, 5000)) << band.left() << "," << band.top() << " " << band.right() << "," << band.bottom();
    EXPECT_NEAR(band.top(), a.y(), 3);
    EXPECT_NEAR(band.bottom(), b.y(), 3);

    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawPreviewBounds(grab(), drawPreviewBlue).isNull(); }, 5000));
}

TEST_F(DrawPreview, AnAcquiredPointShowsAsAnAmberCrossWhileHovering)
{
    const glm::dvec3 point(20000, -10000, 0);
    viewport->acquiredPoints = {AcquiredPoint3D{point, 100.0, UniqueId()}};
    const QPoint at = camera.project(point).toPoint();
    QTest::mouseMove(window(), QPoint(100, 400));
    QTest::mouseMove(window(), QPoint(104, 400));
    QRect cross;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        cross = drawPreviewBounds(grab(), drawPreviewAmber);
        return !cross.isNull();
    }, 5000));
    EXPECT_NEAR(cross.center().x(), at.x(), 2);
    EXPECT_NEAR(cross.center().y(), at.y(), 2);
    EXPECT_LE(cross.width(), 16) << "six pixels each way";
}

} // namespace
