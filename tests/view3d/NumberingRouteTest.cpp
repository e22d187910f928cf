// The numbering route that the canvas view previews (the DMX patch panel's
// route) drawn in the real 3D scene: a line through the objects' centres in
// list order, an arrowhead on every leg that has a plan length and a cross on
// the first object; nothing for fewer than two usable objects. Checked in the
// geometry the scene draws and on a grab seen from above.

#include "Viewport3DTestSupport.h"

#include "view3d/scene/SceneGeometry3D.h"

namespace {

using namespace Vorn::View3DTesting;

class NumberingRoute : public Viewport3DFixture
{
protected:
    Vorn::SceneGeometry3D *route() const
    {
        return viewport->sceneRoot()->findChild<Vorn::SceneGeometry3D *>(QStringLiteral("geomNumberingPreview"));
    }

    // The world point of a route vertex.
    glm::dvec3 vertex(int index) const
    {
        const auto *floats = reinterpret_cast<const float *>(route()->vertexBytes().constData());
        const float *p = floats + index * 10;
        return viewport->toWorld(QVector3D(p[0], p[1], p[2]));
    }

    int vertexCount() const { return route()->hasData() ? int(route()->vertexBytes().size() / 40) : 0; }
    int lineCount() const { return route()->hasData() ? int(route()->indexBytes().size() / 8) : 0; }
};

// The route's pink over the light ground: red and blue well above green.
bool numberingRouteInk(const QColor &c)
{
    return c.red() > 170 && c.blue() > 130 && c.red() - c.green() > 70;
}

// Route ink within three pixels of the point, across the line.
bool numberingRouteInkNear(const QImage &image, const QPointF &at)
{
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const QPoint p = at.toPoint() + QPoint(dx, dy);
            if (image.rect().contains(p) && numberingRouteInk(image.pixelColor(p)))
                return true;
        }
    }
    return false;
}

TEST_F(NumberingRoute, LegsArrowsAndTheStartCrossInListOrder)
{
    // Three grey squares on a row, one raised; a fourth right above the first.
    auto *a = filledRectangle(QRectF(-22000, -2000, 4000, 4000), 0xff909090);
    auto *b = filledRectangle(QRectF(-2000, -2000, 4000, 4000), 0xff909090, 3000);
    auto *c = filledRectangle(QRectF(18000, -2000, 4000, 4000), 0xff909090);
    auto *above = filledRectangle(QRectF(-22000, -2000, 4000, 4000), 0xff909090, 8000);
    auto *gone = filledRectangle(QRectF(18000, 20000, 4000, 4000), 0xff909090);
    const Vorn::UniqueId goneId = gone->id();
    rebuild();
    ASSERT_NE(route(), nullptr);
    EXPECT_FALSE(route()->hasData()) << "no route before a preview";

    // Joined in list order (c, a, b), not by distance: the legs' vertices.
    canvas->setNumberingPreview({c, a, b});
    ASSERT_EQ(vertexCount(), 2 * 2 + 2 * 3 + 4) << "two legs, two arrowheads, the cross";
    EXPECT_EQ(lineCount(), 2 + 2 * 2 + 2);
    EXPECT_TRUE(route()->isLines());
    const glm::dvec3 expected[] = {{20000, 0, 0}, {-20000, 0, 0}, {-20000, 0, 0}, {0, 0, 3000}};
    for (int i = 0; i < 4; ++i) {
        const glm::dvec3 at = vertex(i);
        EXPECT_NEAR(at.x, expected[i].x, 1.0) << i;
        EXPECT_NEAR(at.y, expected[i].y, 1.0) << i;
        EXPECT_NEAR(at.z, expected[i].z, 1.0) << i;
    }
    // The first arrowhead's tip: 400 past the middle of the leg, along it.
    const glm::dvec3 tip = vertex(4);
    EXPECT_NEAR(tip.x, -400.0, 1.0);
    EXPECT_NEAR(tip.y, 0.0, 1.0);

    const struct
    {
        const char *name;
        QList<Vorn::DocumentObject *> objects;
        int vertices;
        int lines;
    } cases[] = {
        {"two objects: a leg, an arrowhead, the cross", {a, b}, 2 + 3 + 4, 1 + 2 + 2},
        {"same plan centre, other height: the leg without an arrowhead", {a, above}, 2 + 4, 1 + 2},
        {"one object: nothing", {a}, 0, 0},
        {"none: nothing", {}, 0, 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        canvas->setNumberingPreview(k.objects);
        EXPECT_EQ(vertexCount(), k.vertices);
        EXPECT_EQ(lineCount(), k.lines);
    }

    // An object deleted since: skipped, and one usable object draws nothing.
    canvas->setNumberingPreview({a, gone});
    ASSERT_EQ(vertexCount(), 9);
    document->openTransaction(QStringLiteral("Delete"));
    document->removeObject(goneId);
    document->commitTransaction();
    Q_EMIT canvas->numberingPreviewChanged();
    EXPECT_EQ(vertexCount(), 0);
}

TEST_F(NumberingRoute, DrawnFromAboveAndGoneWhenCleared)
{
    auto *a = filledRectangle(QRectF(-22000, -2000, 4000, 4000), 0xff909090);
    auto *b = filledRectangle(QRectF(-2000, -2000, 4000, 4000), 0xff909090);
    auto *c = filledRectangle(QRectF(18000, -2000, 4000, 4000), 0xff909090);
    rebuild();
    const CameraProjection camera = setCamera(0.0, -89.99, 70000.0, {0, 0, 0}, true);
    // A quarter and three quarters along each leg: clear of the squares and
    // of the arrowheads in the middle.
    const QList<QPointF> along = {camera.project({-15000, 0, 0}), camera.project({-5000, 0, 0}),
                                  camera.project({5000, 0, 0}), camera.project({15000, 0, 0})};
    const auto inked = [&](const QImage &image) {
        int n = 0;
        for (const QPointF &p : along)
            n += numberingRouteInkNear(image, p) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(inked(grab()), 0) << "no pink before the preview";

    canvas->setNumberingPreview({a, b, c});
    EXPECT_TRUE(QTest::qWaitFor([&] { return inked(grab()) == 4; }, 5000)) << "the route along both legs";

    canvas->setNumberingPreview({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return inked(grab()) == 0; }, 5000)) << "gone when cleared";
}

} // namespace
