#pragma once

#include "render2d/Camera2D.h"
#include "render2d/RhiWindow.h"
#include "render2d/CanvasPipelines.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/Tessellation.h"

#include <QColor>
#include <QPoint>
#include <QRectF>

class QRhiCommandBuffer;

namespace Vorn {

// CanvasSurface: the GPU canvas smoke test, a window that draws through QRhi
// without the rest of the application. Test mode draws one hard-coded star
// straight with the canvas pipelines; scene mode (loadDemoScene) fills its
// own renderer with a demo scene. The middle button pans, the wheel zooms.
//
// The render loop is RhiWindow's.
class CanvasSurface : public RhiWindow
{
    Q_OBJECT

public:
    explicit CanvasSurface(QWindow *parent = nullptr);
    ~CanvasSurface() override;

    // loadDemoScene: switches to scene mode and builds the demo scene; call
    // before the window is shown.
    void loadDemoScene();
    void setClearColor(const QColor &color);

    [[nodiscard]] const Camera2D &currentCamera() const { return camera; }
    [[nodiscard]] bool isSceneMode() const { return sceneMode; }
    [[nodiscard]] QRectF demoSceneRect() const { return sceneRect; }
    [[nodiscard]] const Scene2DRenderer &sceneRenderer() const { return renderer; }
    static constexpr int kSampleCount = 4;

signals:
    void cameraChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void exposeEvent(QExposeEvent *event) override;

    void initialize(QRhiCommandBuffer *cb) override;
    void render(QRhiCommandBuffer *cb) override;
    void releaseResources() override;
    [[nodiscard]] bool wantsAnotherFrame() const override;

private:
    void buildDemoScene();
    void fitInitialView();
    void buildTestStar();
    void deleteTestBuffers();

    QRhi *rhiInUse = nullptr;
    Camera2D camera;
    CanvasPipelines pipelines;
    QColor clearColor = QColor(30, 30, 30);
    bool sceneMode = false;
    Scene2DRenderer renderer;
    QRectF sceneRect{0.0, 0.0, 0.0, 0.0};
    bool viewFitted = false;
    bool panning = false;
    QPoint lastPanPos{0, 0};
    StencilFillGeometry testFill;
    StrokeGeometry testStroke;
    float testCoverQuad[4][2] = {};
    QRhiBuffer *testFillVertexBuffer = nullptr;
    QRhiBuffer *testFillIndexBuffer = nullptr;
    QRhiBuffer *testCoverBuffer = nullptr;
    QRhiBuffer *testStrokeVertexBuffer = nullptr;
    QRhiBuffer *testStrokeIndexBuffer = nullptr;
    bool testGeometryBuilt = false;
    bool testUploaded = false;
};

// runCanvasSurfaceTest: the start-up path of VORN_CANVAS_TEST = value (> 0):
// the surface without parent, the demo scene when value > 1, 900 x 700,
// titled "GPU Canvas Smoke Test", shown; returns the event loop's result.
// Needs a QGuiApplication.
int runCanvasSurfaceTest(int value);

} // namespace Vorn
