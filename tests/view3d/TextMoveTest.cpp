// A text moved by dragging it in the 3D window is drawn at its new place:
// its face in the scene moves by exactly the distance the text moved, on the
// next incremental rebuild and on a fresh bake alike, and the grab shows its
// ink there.

#include "Viewport3DTestSupport.h"

#include "tools/SelectTool.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class TextMove : public Viewport3DFixture
{
protected:
    void TearDown() override
    {
        if (viewport)
            viewport->setActiveTool(nullptr);
        Viewport3DFixture::TearDown();
        tool.reset();
    }

    // The face of the text (render space), its top-left corner.
    QVector3D faceCorner() const
    {
        for (const QVariant &quad : viewport->textQuads()) {
            const QVariantMap map = quad.toMap();
            if (map.value(QStringLiteral("key")).toString() == key)
                return map.value(QStringLiteral("tl")).value<QVector3D>();
        }
        ADD_FAILURE() << "no face for the text";
        return {};
    }

    std::unique_ptr<SelectTool> tool;
    QString key;
};

// inkNear: a dark pixel (text ink) within the box of w x h pixels about
// the point.
bool inkNear(const QImage &image, const QPointF &at, int w, int h)
{
    for (int y = int(at.y()) - h / 2; y <= int(at.y()) + h / 2; ++y) {
        for (int x = int(at.x()) - w / 2; x <= int(at.x()) + w / 2; ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 0xa0 && c.green() < 0xa0 && c.blue() < 0xa0)
                return true;
        }
    }
    return false;
}

TEST_F(TextMove, ADraggedTextIsDrawnWhereItWasDropped)
{
    TextObject *label = text(QPointF(-20000.0, 5000.0), QStringLiteral("<p>Moved</p>"));
    // On a white card, so that a press anywhere on it takes the text.
    document->openTransaction(QStringLiteral("Card"));
    label->strokeFill().isClosed.set(true);
    label->strokeFill().fillType.set(0);
    label->strokeFill().fillColor.set(qint32(0xffffffff));
    label->strokeFill().fillOpacity.set(1.0);
    document->commitTransaction();
    rebuild();
    key = label->id().toString();
    const QVector3D before = faceCorner();
    // Close enough that the text is some ninety pixels wide.
    const glm::dvec3 centre(viewport->renderOriginValue().x, viewport->renderOriginValue().y, 0.0);
    const CameraProjection camera = setCamera(0.0, -89.99, 1000.0, centre, true);
    const glm::dvec3 start = label->locationAttribute().get();

    tool = std::make_unique<SelectTool>();
    viewport->setActiveTool(tool.get());
    const QPoint press = camera.project(centre).toPoint();
    ASSERT_TRUE(inkNear(grab(), press, 60, 20)) << "the text is drawn";
    QWindow *window = viewport->quickViewWindow();
    const QPoint by(120, 60);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, press);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(window, press + by * i / 10);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, press + by);
    const glm::dvec3 moved = label->locationAttribute().get() - start;
    const double k = 0.828 * camera.dist / camera.height;
    ASSERT_NEAR(moved.x, by.x() * k, 0.05 * by.x() * k) << "the drag moved the text";
    ASSERT_EQ(document->undoText(), QStringLiteral("Move"));

    viewport->forceRebuildNow();
    QVector3D after = faceCorner();
    EXPECT_NEAR(after.x() - before.x(), moved.x, 0.5) << "incremental rebuild";
    EXPECT_NEAR(after.z() - before.z(), moved.y, 0.5) << "incremental rebuild";
    const QImage frame = grab();
    EXPECT_TRUE(inkNear(frame, press + by, 60, 20)) << "the text is drawn where it was dropped";
    EXPECT_FALSE(inkNear(frame, press, 60, 20)) << "and not where it was";

    viewport->invalidateBakeCache();
    viewport->forceRebuildNow();
    after = faceCorner();
    EXPECT_NEAR(after.x() - before.x(), moved.x, 0.5) << "fresh bake";
    EXPECT_NEAR(after.z() - before.z(), moved.y, 0.5) << "fresh bake";
}

} // namespace
