// A 3D mesh object in plan on the canvas, by each projection route: the
// plain route fills its triangles in grey with thin dark edges, the drafting
// look lighter with heavy near-black edges, the projected art (the default)
// draws the mesh seen from above in the theme's colours; checked on the
// window's pixels.

#include "CanvasWindowFixture.h"

#include "render2d/SceneObject3DViewProvider.h"
#include "render2d/ViewProviderTheme.h"
#include "scene/data/SceneObject3D.h"

namespace {

using namespace Vorn;
using Vorn::CanvasWindowTesting::CanvasWindowFixture;

class CanvasWindowPlan3D : public CanvasWindowFixture
{
protected:
    void TearDown() override
    {
        setProjectionRoute(3);
        CanvasWindowFixture::TearDown();
    }

    // A flat square mesh of 200 x 200 units about the origin, two triangles
    // and its four border edges, half a metre up.
    SceneObject3D *square()
    {
        document.openTransaction(QStringLiteral("Add Mesh"));
        auto *o = document.createObject<SceneObject3D>();
        const glm::dvec3 a(-100, -100, 0), b(100, -100, 0), c(100, 100, 0), d(-100, 100, 0);
        o->setMesh({a, b, c, a, c, d}, {a, b, b, c, c, d, d, a});
        o->locationAttribute().set(0.0, 0.0, 5000.0);
        document.commitTransaction();
        return o;
    }

    // The colour of a fill of the given colour and opacity over the canvas.
    QColor over(const QColor &fill, double opacity) const
    {
        const QColor b = view->backgroundColour;
        const auto mix = [opacity](int f, int g) { return int(std::lround(f * opacity + g * (1.0 - opacity))); };
        return QColor(mix(fill.red(), b.red()), mix(fill.green(), b.green()), mix(fill.blue(), b.blue()));
    }

    static bool near(const QColor &a, const QColor &b, int tolerance)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
               && std::abs(a.blue() - b.blue()) <= tolerance;
    }

    // The darkest pixel within two pixels of the point.
    static QColor darkest(const QImage &image, const QPoint &at)
    {
        QColor best = Qt::white;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = image.pixelColor(at + QPoint(dx, dy));
                if (c.lightness() < best.lightness())
                    best = c;
            }
        }
        return best;
    }
};

TEST_F(CanvasWindowPlan3D, EachRouteDrawsTheMeshInPlan)
{
    square();
    const struct
    {
        int route;
        QColor fill;
        double opacity;
        QColor edge;
    } routes[] = {{1, QColor(150, 155, 160), 0.85, QColor(70, 74, 80)},
                  {2, QColor(205, 208, 214), 0.82, QColor(35, 35, 40)}};
    for (const auto &r : routes) {
        setProjectionRoute(r.route);
        view->rebuildViewProviders();
        const QImage image = grab();
        const QColor inside = image.pixelColor(pixel(QPointF(40, 30)));
        EXPECT_TRUE(near(inside, over(r.fill, r.opacity), 6)) << "route " << r.route << ": " << inside.name().toStdString();
        EXPECT_TRUE(near(darkest(image, pixel(QPointF(100, 30))), r.edge, 25)) << "route " << r.route;
        EXPECT_TRUE(isBackground(image.pixelColor(pixel(QPointF(140, 30))))) << "route " << r.route;
    }
    // The projected art: the square's inside in the theme's surface colour at
    // 85 %, its border in a darker line, nothing beyond it.
    setProjectionRoute(3);
    view->rebuildViewProviders();
    const QImage art = grab();
    EXPECT_TRUE(near(art.pixelColor(pixel(QPointF(40, 30))), over(themeSurfaceColour(), 0.85), 6))
        << art.pixelColor(pixel(QPointF(40, 30))).name().toStdString();
    EXPECT_LT(darkest(art, pixel(QPointF(100, 30))).lightness(), art.pixelColor(pixel(QPointF(40, 30))).lightness());
    EXPECT_TRUE(isBackground(art.pixelColor(pixel(QPointF(140, 30)))));
}

} // namespace
