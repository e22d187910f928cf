// Invariants, checked on real pixels through the scene graph (needs an X
// server, e.g. xvfb-run; skipped otherwise): painter order comes from the
// baked depth, not from node order, so a later opaque fill covers an earlier
// one and a translucent fill of lower z stays beneath both; a Dotted stroke
// is 2 pixels on, 3 off along its length whatever its width; an image whose
// outline is its bounding rectangle is drawn unclipped, an elliptic one is
// clipped to its outline; text renderables are drawn as glyphs where their
// text transform puts them.

#include "GpuTestSupport.h"
#include "QuickCanvasTestSupport.h"
#include "RenderTestSupport.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <QTextDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// makeQuickWindow: a 64 x 64 white window over OpenGL. The offscreen platform
// would otherwise pick the software scene graph, which cannot run custom
// materials; the 3.3 core format is what the platform notes ask for.
std::unique_ptr<QQuickWindow> makeQuickWindow()
{
    QQuickWindow::setSceneGraphBackend(QStringLiteral("rhi"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    auto window = std::make_unique<QQuickWindow>();
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    window->setFormat(format);
    window->setColor(Qt::white);
    window->resize(64, 64);
    return window;
}

// addCanvas: a canvas item filling the window, camera centred on the origin at zoom 1.
Vorn::QuickCanvasItem *addCanvas(QQuickWindow &window, Vorn::Scene2DRenderer &renderer)
{
    auto *item = new Vorn::QuickCanvasItem(window.contentItem());
    item->setSize(QSizeF(64, 64));
    item->setRenderer(&renderer);
    item->setCamera(RenderTest::camera(QPointF(0, 0), 1.0, 0.0, 64, 64));
    return item;
}

// grabbed: the window's frame, or a null image when no RHI scene graph ran.
QImage grabbed(QQuickWindow &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return QImage();
    QImage image = window.grabWindow();
    if (!window.rendererInterface() || window.rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
        return QImage();
    return image;
}

TEST(QuickCanvasRender, DepthOrdersFillsAcrossNodes)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !GpuTest::guiApp())
        GTEST_SKIP() << "Qt Quick needs an X server (e.g. xvfb-run)";

    Vorn::Scene2DRenderer renderer;
    QuickCanvasTest::addShape(renderer, QRectF(-30, -30, 20, 20), 1, QColor(0, 255, 0));
    QuickCanvasTest::addShape(renderer, QRectF(-15, -15, 30, 30), 2, QColor(255, 0, 0));
    QuickCanvasTest::addShape(renderer, QRectF(-32, -32, 64, 64), 0, QColor(0, 0, 255, 128));

    Vorn::Renderable2D *dotted = renderer.getRenderable(Vorn::UniqueId::create(), true);
    QPainterPath line(QPointF(-30, 28.5));
    line.lineTo(30, 28.5);
    dotted->setPath(line);
    dotted->strokeEnabled = true;
    dotted->strokeColor = Qt::black;
    dotted->strokeWidth = 3.0;
    dotted->strokeDash = Vorn::Renderable2D::Dotted;
    dotted->z = 3;
    renderer.renderableChanged(dotted->id);

    const std::unique_ptr<QQuickWindow> window = makeQuickWindow();
    addCanvas(*window, renderer);
    const QImage image = grabbed(*window);
    if (image.isNull())
        GTEST_SKIP() << "no OpenGL scene graph available";

    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const double scale = rgb.width() / 64.0;
    const auto at = [&](int x, int y) { return QColor(rgb.pixel(int(x * scale), int(y * scale))); };
    EXPECT_EQ(at(32, 32), QColor(255, 0, 0));   // red (z 2) over green where they overlap
    EXPECT_EQ(at(6, 6), QColor(0, 255, 0));     // green alone
    const QColor blended = at(60, 60);          // translucent blue over the white window
    EXPECT_NEAR(blended.blue(), 255, 2);
    EXPECT_NEAR(blended.red(), 127, 3);

    int black = 0;
    int transitions = 0;
    bool wasBlack = false;
    for (int x = 4; x < 60; ++x) {
        const bool isBlack = at(x, 60) == QColor(0, 0, 0);
        black += isBlack ? 1 : 0;
        transitions += (isBlack != wasBlack) ? 1 : 0;
        wasBlack = isBlack;
    }
    EXPECT_NEAR(black, 56 * 2 / 5, 3);
    EXPECT_GE(transitions, 20); // about 11 dots, each with two edges
}

TEST(QuickCanvasRender, ImagesClipToOutlinesThatAreNotTheirBounds)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !GpuTest::guiApp())
        GTEST_SKIP() << "Qt Quick needs an X server (e.g. xvfb-run)";

    QImage magenta(8, 8, QImage::Format_RGBA8888);
    magenta.fill(QColor(255, 0, 255));
    Vorn::Scene2DRenderer renderer;
    const auto addImage = [&](const QPainterPath &outline) {
        Vorn::Renderable2D *r = renderer.getRenderable(Vorn::UniqueId::create(), true);
        r->setPath(outline);
        r->fillMode = 3;
        r->setImage(magenta);
        renderer.renderableChanged(r->id);
        return r->id;
    };
    QPainterPath square;
    square.addRect(QRectF(-30, -30, 20, 20));
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(5, 5, 24, 24));
    addImage(square);
    const Vorn::UniqueId round = addImage(ellipse);

    const std::unique_ptr<QQuickWindow> window = makeQuickWindow();
    Vorn::QuickCanvasItem *item = addCanvas(*window, renderer);
    const QImage image = grabbed(*window);
    if (image.isNull())
        GTEST_SKIP() << "no OpenGL scene graph available";

    EXPECT_EQ(item->imageNodes.size(), 2);
    ASSERT_EQ(item->clipNodes.size(), 1);
    EXPECT_TRUE(item->clipNodes.contains(round));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const double scale = rgb.width() / 64.0;
    const auto at = [&](int x, int y) { return QColor(rgb.pixel(int(x * scale), int(y * scale))); };
    EXPECT_EQ(at(12, 12), QColor(255, 0, 255)); // square image
    EXPECT_EQ(at(49, 49), QColor(255, 0, 255)); // ellipse centre
    EXPECT_EQ(at(38, 38), QColor(255, 255, 255)); // inside the bounds, outside the ellipse
}

TEST(QuickCanvasRender, TextIsDrawnWhereItsTransformPutsIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !GpuTest::guiApp())
        GTEST_SKIP() << "Qt Quick needs an X server (e.g. xvfb-run)";

    QTextDocument document;
    document.setDocumentMargin(0);
    QFont font = document.defaultFont();
    font.setPixelSize(20);
    font.setBold(true);
    document.setDefaultFont(font);
    document.setPlainText(QStringLiteral("HH"));
    Vorn::Scene2DRenderer renderer;
    Vorn::Renderable2D *text = renderer.getRenderable(Vorn::UniqueId::create(), true);
    text->vectorText = true;
    text->textDocument = &document;
    text->textTransform = QTransform::fromTranslate(2, 4); // world (2, 4) is pixel (34, 36)
    text->textColor = QColor(0, 0, 255);
    renderer.renderableChanged(text->id);

    const std::unique_ptr<QQuickWindow> window = makeQuickWindow();
    Vorn::QuickCanvasItem *item = addCanvas(*window, renderer);
    const QImage image = grabbed(*window);
    if (image.isNull())
        GTEST_SKIP() << "no OpenGL scene graph available";

    EXPECT_EQ(item->textNodes.size(), 1);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const double scale = rgb.width() / 64.0;
    int inked = 0;
    int stray = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QColor c(rgb.pixel(int(x * scale), int(y * scale)));
            if (c.red() > 200 && c.blue() > 200)
                continue; // white ground
            const bool bluish = c.blue() > 200 && c.red() < 100;
            if (x >= 34 && y >= 36)
                inked += bluish ? 1 : 0;
            else
                ++stray;
        }
    }
    EXPECT_GT(inked, 40); // two bold 20-pixel letters
    EXPECT_EQ(stray, 0);
}

} // namespace
