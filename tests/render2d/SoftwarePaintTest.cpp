// Software painting: a world rectangle maps onto the target (any scale, any
// aspect); records are drawn in stacking order (z, then creation) with their
// opacity; solid fills close through a centre while strokes do not; strokes
// are cosmetic (constant pixel width at every export scale) with flat caps,
// round joins and Qt's dash styles; textured fills map their image onto the
// bounds or their own quad, clipped by the outline; projected line art draws
// its faces and edges instead of the outline; the selection highlight never
// reaches an export; degenerate input gives the background only.

#include "GpuTestSupport.h"
#include "RenderTestSupport.h"
#include "SoftwarePaintTestSupport.h"

#include "render2d/FillGradient.h"
#include "render2d/Scene2DRenderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <memory>

namespace {

using RenderTest::colourNear;
using Vorn::Renderable2D;
using Vorn::UniqueId;

constexpr int kPaintTolerance = 3;

class SoftwarePaintTest : public ::testing::Test
{
protected:
    Renderable2D *addPath(const QPainterPath &path, const QColor &fill, double z = 0.0)
    {
        const UniqueId id = UniqueId::create();
        Renderable2D *r = renderer.getRenderable(id, true);
        r->setPath(path);
        r->fillMode = fill.isValid() ? 1 : 0;
        r->fillColor = fill;
        r->z = z;
        renderer.renderableChanged(id);
        return r;
    }

    Renderable2D *addRect(const QRectF &rect, const QColor &fill, double z = 0.0)
    {
        QPainterPath path;
        path.addRect(rect);
        return addPath(path, fill, z);
    }

    Renderable2D *addLine(const QList<QPointF> &points, const QColor &colour, double width, qint32 dash = 0)
    {
        QPainterPath path(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        Renderable2D *r = addPath(path, QColor());
        r->strokeEnabled = true;
        r->strokeColor = colour;
        r->strokeWidth = width;
        r->strokeDash = dash;
        return r;
    }

    QImage render(const QRectF &world = QRectF(0, 0, 100, 100), QSize size = QSize(100, 100),
                  const std::unordered_set<UniqueId> *onlyIds = nullptr)
    {
        return renderer.renderToImage(world, size, Qt::white, onlyIds);
    }

    Vorn::Scene2DRenderer renderer;
};

QColor paintPixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Darkness summed down one column: the painted width of a black horizontal
// line in pixels, whatever its antialiasing.
double inkAcross(const QImage &image, int column)
{
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y)
        sum += (255.0 - paintPixel(image, column, y).red()) / 255.0;
    return sum;
}

TEST_F(SoftwarePaintTest, WorldRectangleMapsOntoTarget)
{
    struct Case
    {
        QRectF world;
        QSize size;
        QRectF square;
        QPoint inside;
        QList<QPoint> outside;
    };
    const Case cases[] = {
        {QRectF(1000, 2000, 100, 100), QSize(100, 100), QRectF(1010, 2010, 20, 20), {20, 20}, {{5, 5}, {35, 35}}},
        {QRectF(0, 0, 200, 100), QSize(100, 100), QRectF(100, 0, 40, 40), {60, 20}, {{45, 20}, {60, 45}}},
        {QRectF(-50, -50, 100, 100), QSize(200, 200), QRectF(-10, -10, 20, 20), {100, 100}, {{75, 100}, {100, 125}}},
    };
    for (const Case &c : cases) {
        renderer.clear();
        addRect(c.square, Qt::red);
        const QImage image = render(c.world, c.size);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(colourNear(paintPixel(image, c.inside.x(), c.inside.y()), Qt::red, kPaintTolerance));
        for (const QPoint &p : c.outside)
            EXPECT_TRUE(colourNear(paintPixel(image, p.x(), p.y()), Qt::white, kPaintTolerance))
                << p.x() << "," << p.y();
    }
}

TEST_F(SoftwarePaintTest, StackingOrderIsZThenCreation)
{
    addRect(QRectF(0, 0, 50, 50), Qt::red, 5.0);
    addRect(QRectF(0, 0, 50, 50), Qt::blue, 0.0); // created later, lower z: below
    addRect(QRectF(50, 50, 50, 50), Qt::green, 1.0);
    addRect(QRectF(50, 50, 50, 50), Qt::black, 1.0); // equal z: the newer on top
    const QImage image = render();
    EXPECT_TRUE(colourNear(paintPixel(image, 25, 25), Qt::red, kPaintTolerance));
    EXPECT_TRUE(colourNear(paintPixel(image, 75, 75), Qt::black, kPaintTolerance));
}

TEST_F(SoftwarePaintTest, OpacityAndZoomCallbacks)
{
    int hiddenCalls = 0;
    double seenZoom = 0.0;
    int calls = 0;
    Renderable2D *clear = addRect(QRectF(0, 0, 20, 20), Qt::red);
    clear->opacity = 0.0;
    clear->zoomCallback = [&hiddenCalls](double) { ++hiddenCalls; };
    clear->zoomCallbackPending = true;
    Renderable2D *factor = addRect(QRectF(20, 0, 20, 20), Qt::red);
    factor->opacityFactor = 0.0;
    factor->zoomCallback = [&hiddenCalls](double) { ++hiddenCalls; };
    factor->zoomCallbackAlways = true;
    Renderable2D *half = addRect(QRectF(40, 0, 20, 20), Qt::red);
    half->opacity = 0.5;
    half->zoomCallback = [&](double zoom) {
        seenZoom = zoom;
        ++calls;
    };
    half->zoomCallbackPending = true;

    QImage image = render(QRectF(0, 0, 100, 50), QSize(200, 100));
    EXPECT_EQ(hiddenCalls, 0);
    EXPECT_TRUE(clear->zoomCallbackPending);
    EXPECT_TRUE(colourNear(paintPixel(image, 20, 20), Qt::white, kPaintTolerance));
    EXPECT_TRUE(colourNear(paintPixel(image, 60, 20), Qt::white, kPaintTolerance));
    EXPECT_TRUE(colourNear(paintPixel(image, 100, 20), QColor(255, 128, 128), kPaintTolerance));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenZoom, 2.0);
    EXPECT_FALSE(half->zoomCallbackPending);

    render();
    EXPECT_EQ(calls, 1); // only pending or always-on callbacks run
    half->zoomCallbackAlways = true;
    render();
    render();
    EXPECT_EQ(calls, 3);
}

TEST_F(SoftwarePaintTest, PieFillClosesThroughCentreButStrokeFollowsArc)
{
    const QRectF circle(10, 10, 80, 80);
    QPainterPath arc;
    arc.arcMoveTo(circle, 0.0);
    arc.arcTo(circle, 0.0, 90.0); // from three o'clock up to twelve
    Renderable2D *r = addPath(arc, Qt::blue);
    r->setCenter(QPointF(50, 50));
    r->strokeEnabled = true;
    r->strokeColor = Qt::red;
    r->strokeWidth = 3.0;
    renderer.renderableChanged(r->id);

    const QImage image = render();
    // Inside the pie but on the centre's side of the chord: only a pie fills it.
    EXPECT_TRUE(colourNear(paintPixel(image, 60, 40), Qt::blue, kPaintTolerance));
    EXPECT_TRUE(colourNear(paintPixel(image, 78, 21), Qt::red, 40)); // on the arc
    // The radii carry no stroke.
    for (const QPoint p : {QPoint(70, 49), QPoint(50, 30)}) {
        const QColor c = paintPixel(image, p.x(), p.y());
        EXPECT_GT(c.blue(), 200) << p.x() << "," << p.y();
        EXPECT_LT(c.red(), 200) << p.x() << "," << p.y();
    }
    EXPECT_TRUE(colourNear(paintPixel(image, 30, 70), Qt::white, kPaintTolerance));
}

TEST_F(SoftwarePaintTest, StrokeWidthIsInDevicePixelsAtEveryScale)
{
    for (const double width : {1.0, 3.0, 6.0}) {
        for (const int scale : {1, 4}) {
            renderer.clear();
            addLine({QPointF(10, 50.3), QPointF(90, 50.3)}, Qt::black, width);
            const QImage image = render(QRectF(0, 0, 100, 100), QSize(100 * scale, 100 * scale));
            EXPECT_NEAR(inkAcross(image, 50 * scale), width, 0.35) << width << " at x" << scale;
        }
    }
}

TEST_F(SoftwarePaintTest, StrokesHaveFlatCapsAndRoundJoins)
{
    addLine({QPointF(20, 50), QPointF(60, 50), QPointF(60, 90)}, Qt::black, 16.0);
    const QImage image = render();
    EXPECT_TRUE(colourNear(paintPixel(image, 40, 50), Qt::black, kPaintTolerance));
    EXPECT_TRUE(colourNear(paintPixel(image, 14, 50), Qt::white, kPaintTolerance)); // a square cap would cover it
    EXPECT_TRUE(colourNear(paintPixel(image, 64, 46), Qt::black, kPaintTolerance)); // inside the round join
    EXPECT_TRUE(colourNear(paintPixel(image, 67, 43), Qt::white, kPaintTolerance)); // a miter would cover it
}

TEST_F(SoftwarePaintTest, DashStylesFollowStrokeDash)
{
    struct Case
    {
        qint32 dash;
        bool gaps;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}, Case{4, true}, Case{5, false},
                         Case{-1, false}}) {
        renderer.clear();
        addLine({QPointF(10, 50.5), QPointF(90, 50.5)}, Qt::black, 2.0, c.dash);
        const QImage image = render();
        int light = 0;
        for (int x = 15; x < 85; ++x)
            light += paintPixel(image, x, 50).red() > 128 ? 1 : 0;
        EXPECT_EQ(light > 5, c.gaps) << "dash " << c.dash << ", light pixels " << light;
    }
}

// A 256 x 256 raster of the gradient, the way gradient fills reach the renderer.
QImage gradientRaster(const Vorn::FillGradient &gradient)
{
    QImage raster(256, 256, QImage::Format_RGBA8888);
    raster.fill(Qt::transparent);
    QPainter painter(&raster);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(raster.rect(), Vorn::fillGradientBrush(gradient));
    return raster;
}

TEST_F(SoftwarePaintTest, GradientTextureIsStretchedOverBoundsAndClipped)
{
    QPainterPath disc;
    disc.addEllipse(QRectF(10, 10, 80, 80));
    Renderable2D *r = addPath(disc, QColor());
    r->fillMode = 3;
    Vorn::FillGradient gradient;
    gradient.stops = {{0.0, Qt::red}, {0.2, Qt::red}, {0.8, Qt::blue}, {1.0, Qt::blue}};
    r->setImage(gradientRaster(gradient));

    QImage image = render();
    EXPECT_TRUE(colourNear(paintPixel(image, 20, 50), Qt::red, 12));
    EXPECT_TRUE(colourNear(paintPixel(image, 80, 50), Qt::blue, 12));
    EXPECT_TRUE(colourNear(paintPixel(image, 50, 50), QColor(188, 0, 188), 12)); // mixed in linear light
    EXPECT_TRUE(colourNear(paintPixel(image, 13, 13), Qt::white, kPaintTolerance));   // outside the disc

    r->fillOpacity = 0.5;
    image = render();
    EXPECT_TRUE(colourNear(paintPixel(image, 20, 50), QColor(255, 128, 128), 12));
}

TEST_F(SoftwarePaintTest, ImageFollowsItsOwnQuad)
{
    QImage quadrants(2, 2, QImage::Format_ARGB32);
    quadrants.setPixelColor(0, 0, Qt::red);
    quadrants.setPixelColor(1, 0, Qt::green);
    quadrants.setPixelColor(0, 1, Qt::blue);
    quadrants.setPixelColor(1, 1, Qt::yellow);
    Renderable2D *r = addRect(QRectF(0, 0, 100, 100), QColor());
    r->fillMode = 3;
    r->setImage(quadrants);

    QImage image = render();
    EXPECT_TRUE(colourNear(paintPixel(image, 25, 25), Qt::red, 10));
    EXPECT_TRUE(colourNear(paintPixel(image, 75, 75), Qt::yellow, 10));

    // Turned a quarter clockwise: the image's top edge runs down the right side.
    r->hasImageQuad = true;
    r->imageQuad[0] = QPointF(100, 0);
    r->imageQuad[1] = QPointF(100, 100);
    r->imageQuad[2] = QPointF(0, 0);
    r->imageQuad[3] = QPointF(0, 100);
    image = render();
    EXPECT_TRUE(colourNear(paintPixel(image, 75, 25), Qt::red, 10));
    EXPECT_TRUE(colourNear(paintPixel(image, 75, 75), Qt::green, 10));
    EXPECT_TRUE(colourNear(paintPixel(image, 25, 25), Qt::blue, 10));
    EXPECT_TRUE(colourNear(paintPixel(image, 25, 75), Qt::yellow, 10));

    for (QPointF &corner : r->imageQuad)
        corner = QPointF(50, 50); // no projective mapping exists: skipped
    image = render();
    EXPECT_TRUE(colourNear(paintPixel(image, 25, 25), Qt::white, kPaintTolerance));
}

TEST_F(SoftwarePaintTest, ProjectedLineArtReplacesOutline)
{
    auto g = std::make_shared<Vorn::ProjectedGeometry>();
    g->vertices = {{10, 10, 0}, {90, 10, 0}, {10, 90, 0}, {90, 90, 0}};
    g->indices = {0, 1, 2, 1, 3, 9}; // the second triangle is out of range
    g->fillColour = Qt::green;
    g->lines = {{{10, 95.5, 0}, {90, 95.5, 0}, 3.0f, Qt::black, false}};
    Renderable2D *r = addRect(QRectF(5, 5, 90, 92), Qt::blue);
    r->strokeEnabled = true;
    r->strokeColor = Qt::red;
    r->strokeWidth = 4.0;
    r->projected = g;
    renderer.renderableChanged(r->id);

    QImage image = render();
    EXPECT_TRUE(colourNear(paintPixel(image, 30, 30), Qt::green, kPaintTolerance));
    EXPECT_TRUE(colourNear(paintPixel(image, 75, 75), Qt::white, kPaintTolerance)); // skipped triangle, no solid fill
    EXPECT_TRUE(colourNear(paintPixel(image, 50, 95), Qt::black, kPaintTolerance));
    EXPECT_TRUE(colourNear(paintPixel(image, 5, 50), Qt::white, kPaintTolerance)); // outline not stroked

    g->fillOpacity = 0.0; // faces off, edges stay
    image = render();
    EXPECT_TRUE(colourNear(paintPixel(image, 30, 30), Qt::white, kPaintTolerance));
    EXPECT_TRUE(colourNear(paintPixel(image, 50, 95), Qt::black, kPaintTolerance));

    // A textured record with line art shows its image as well.
    QImage solid(4, 4, QImage::Format_ARGB32);
    solid.fill(Qt::magenta);
    r->fillMode = 3;
    r->setImage(solid);
    image = render();
    EXPECT_TRUE(colourNear(paintPixel(image, 75, 75), Qt::magenta, kPaintTolerance));
}

TEST_F(SoftwarePaintTest, SelectionHighlightNeverReachesExports)
{
    Renderable2D *r = addRect(QRectF(20, 20, 60, 60), Qt::gray);
    r->strokeEnabled = true;
    r->strokeColor = Qt::black;
    const QImage plain = render();
    renderer.setSelectionHighlight({r->id}, QColor(255, 0, 255, 230), 2.0);
    EXPECT_EQ(render(), plain);
}

TEST_F(SoftwarePaintTest, IdSetRestrictsDrawing)
{
    Renderable2D *a = addRect(QRectF(0, 0, 50, 50), Qt::red);
    addRect(QRectF(50, 50, 50, 50), Qt::blue);
    const std::unordered_set<UniqueId> none;
    const std::unordered_set<UniqueId> onlyA{a->id};

    QImage image = render(QRectF(0, 0, 100, 100), QSize(100, 100), &none);
    QImage blank(100, 100, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    EXPECT_EQ(image, blank);

    image = render(QRectF(0, 0, 100, 100), QSize(100, 100), &onlyA);
    EXPECT_TRUE(colourNear(paintPixel(image, 25, 25), Qt::red, kPaintTolerance));
    EXPECT_TRUE(colourNear(paintPixel(image, 75, 75), Qt::white, kPaintTolerance));

    image = render();
    EXPECT_TRUE(colourNear(paintPixel(image, 75, 75), Qt::blue, kPaintTolerance));
}

TEST_F(SoftwarePaintTest, DegenerateInputGivesBackgroundOnly)
{
    addRect(QRectF(0, 0, 100, 100), Qt::red);
    EXPECT_TRUE(renderer.renderToImage(QRectF(0, 0, 100, 100), QSize(0, 100), Qt::white).isNull());

    for (const QRectF &world : {QRectF(0, 0, 0, 100), QRectF(0, 0, 100, -5), QRectF()}) {
        const QImage image = renderer.renderToImage(world, QSize(10, 10), Qt::transparent);
        ASSERT_EQ(image.size(), QSize(10, 10));
        EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    }

    // paint leaves the painter as it found it, also when it draws nothing.
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setOpacity(0.7);
    painter.setTransform(QTransform::fromTranslate(3, 4));
    renderer.paint(&painter, QRectF(0, 0, 100, 100), QRectF(0, 0, 10, 10));
    renderer.paint(&painter, QRectF(0, 0, 100, 100), QRectF(0, 0, 0, 10));
    EXPECT_EQ(painter.opacity(), 0.7);
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(3, 4));
}

TEST_F(SoftwarePaintTest, TextIsRenderedImageInImagesAndVectorTextOnRequest)
{
    if (!GpuTest::guiApp())
        GTEST_SKIP() << "another test made a non-GUI application";
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPixelSize(30);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setPlainText(QStringLiteral("HHHH"));

    QImage raster(4, 4, QImage::Format_ARGB32);
    raster.fill(Qt::green);
    Renderable2D *r = addRect(QRectF(0, 0, 100, 40), QColor());
    r->fillMode = 3;
    r->setImage(raster);
    r->textDocument = &document;
    r->textColor = Qt::black;
    r->textBackground = Qt::yellow;
    r->hasImageQuad = true;
    r->imageQuad[0] = QPointF(0, 0);
    r->imageQuad[1] = QPointF(100, 0);
    r->imageQuad[2] = QPointF(0, 40);
    r->imageQuad[3] = QPointF(100, 40);
    renderer.renderableChanged(r->id);

    const QImage asImage = render();
    EXPECT_TRUE(colourNear(paintPixel(asImage, 95, 38), Qt::green, kPaintTolerance));

    QImage asText(100, 100, QImage::Format_ARGB32_Premultiplied);
    asText.fill(Qt::white);
    QPainter painter(&asText);
    renderer.paint(&painter, QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100), nullptr, true);
    painter.end();
    int green = 0, dark = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QColor c = paintPixel(asText, x, y);
            green += colourNear(c, Qt::green, 30) ? 1 : 0;
            dark += (c.red() < 80 && c.green() < 80) ? 1 : 0;
        }
    }
    EXPECT_EQ(green, 0);
    EXPECT_GT(dark, 20); // glyphs in the text colour
    EXPECT_TRUE(colourNear(paintPixel(asText, 99, 39), Qt::yellow, kPaintTolerance));
}

TEST_F(SoftwarePaintTest, ReferenceFollowsTheCamera)
{
    addRect(QRectF(530, 290, 20, 20), Qt::red);
    addRect(QRectF(480, 280, 40, 40), Qt::blue);
    Vorn::Camera2D camera = RenderTest::camera(QPointF(500, 300), 2.0, 0.0, 320, 200);
    QImage reference = RenderTest::softwareReference(renderer, camera, Qt::white);
    EXPECT_EQ(reference, renderer.renderToImage(camera.visibleWorldRect(), QSize(320, 200), Qt::white));

    camera.rotation = 1.0;
    reference = RenderTest::softwareReference(renderer, camera, Qt::white);
    ASSERT_EQ(reference.size(), QSize(320, 200));
    const QPointF red = camera.worldToScreen(QPointF(540, 300));
    const QPointF blue = camera.worldToScreen(QPointF(500, 300));
    EXPECT_TRUE(colourNear(paintPixel(reference, int(red.x()), int(red.y())), Qt::red, kPaintTolerance));
    EXPECT_TRUE(colourNear(paintPixel(reference, int(blue.x()), int(blue.y())), Qt::blue, kPaintTolerance));
    const QPointF away = camera.worldToScreen(QPointF(560, 260));
    EXPECT_TRUE(colourNear(paintPixel(reference, int(away.x()), int(away.y())), Qt::white, kPaintTolerance));
}

} // namespace
