#include "render2d/CanvasSurface.h"

#include "render2d/RhiObjectRelease.h"
#include "render2d/RhiStaticBuffer.h"
#include "scene/data/UniqueId.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QtGui/private/qrhi_p.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace Vorn {

namespace {

// surfaceStar: a closed ten-point star, the first point straight above the centre.
QPainterPath surfaceStar(const QPointF &centre, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double angle = i * std::numbers::pi / 5.0 - std::numbers::pi / 2.0;
        const double radius = (i % 2 == 0) ? outer : inner;
        const QPointF p = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// surfaceWholePixel: halves away from zero, clamped to the int range.
int surfaceWholePixel(double v)
{
    const double r = std::round(v);
    if (!(r > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (r > double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(r);
}

QPoint surfaceWholePoint(const QPointF &p)
{
    return QPoint(surfaceWholePixel(p.x()), surfaceWholePixel(p.y()));
}

} // namespace

CanvasSurface::CanvasSurface(QWindow *parent)
    : RhiWindow(parent)
{
    setRequestedSampleCount(kSampleCount);
    camera.viewportWidth = width();
    camera.viewportHeight = height();
}

CanvasSurface::~CanvasSurface()
{
    teardownRhi();
}

void CanvasSurface::loadDemoScene()
{
    sceneMode = true;
    buildDemoScene();
}

void CanvasSurface::setClearColor(const QColor &color)
{
    if (color == clearColor)
        return;
    clearColor = color;
    requestUpdate();
}

void CanvasSurface::buildDemoScene()
{
    const auto add = [this](const QPainterPath &path) {
        Renderable2D *r = renderer.getRenderable(UniqueId::create(), true);
        r->setPath(path);
        return r;
    };
    QRectF boxes;
    for (int row = 0; row <= 5; ++row) {
        for (int column = 0; column <= 7; ++column) {
            const QRectF rect(150.0 * column, 150.0 * row, 120.0, 120.0);
            QPainterPath path;
            path.addRect(rect);
            Renderable2D *r = add(path);
            r->fillMode = 1;
            r->fillColor = QColor::fromHslF(float(column * 0.125), 0.6f, 0.5f, 1.0f);
            r->strokeEnabled = true;
            r->strokeColor = QColor(230, 230, 230);
            r->strokeWidth = 1.5;
            r->z = 8 * row + column;
            r->opacity = row / 5.0 * 0.6 + 0.4;
            renderer.renderableChanged(r->id);
            boxes = boxes.isNull() ? rect : boxes.united(rect);
        }
    }

    Renderable2D *star = add(surfaceStar(QPointF(600, 450), 220, 90));
    star->fillMode = 1;
    star->fillColor = QColor(245, 140, 40);
    star->fillOpacity = 0.85;
    star->strokeEnabled = true;
    star->strokeColor = QColor(60, 200, 255);
    star->strokeWidth = 2.5;
    star->z = 1000;
    renderer.renderableChanged(star->id);

    for (int i = 0; i <= 4; ++i) {
        QPainterPath line;
        line.moveTo(-200, 150.0 * i);
        line.lineTo(1200, 150.0 * i - 100);
        Renderable2D *r = add(line);
        r->fillMode = 0;
        r->strokeEnabled = true;
        r->strokeColor = QColor(120, 255, 160);
        r->strokeWidth = 1.0;
        r->z = 2000 + i;
        renderer.renderableChanged(r->id);
    }
    sceneRect = boxes;
}

void CanvasSurface::buildTestStar()
{
    const QPainterPath star = surfaceStar(QPointF(0, 0), 200, 80);
    testFill = buildStencilFill(star);
    stencilCoverQuad(testFill.bounds, testCoverQuad);
    QPainterPath stroked = star;
    stroked.moveTo(-260, -260);
    stroked.lineTo(260, 260);
    testStroke = buildStrokeGeometry(stroked);
    testGeometryBuilt = true;
}

void CanvasSurface::deleteTestBuffers()
{
    releaseRhiObjects(testFillVertexBuffer, testFillIndexBuffer, testCoverBuffer, testStrokeVertexBuffer,
                      testStrokeIndexBuffer);
}

void CanvasSurface::initialize(QRhiCommandBuffer *)
{
    rhiInUse = rhi();
    const int sampleCount = this->sampleCount();
    QRhiRenderPassDescriptor *renderPass = renderPassDescriptor();
    camera.viewportWidth = width();
    camera.viewportHeight = height();
    if (sceneMode) {
        renderer.initResources(rhiInUse, renderPass, sampleCount);
        return;
    }

    if (!testGeometryBuilt)
        buildTestStar();
    if (!pipelines.create(rhiInUse, renderPass, sampleCount))
        qWarning("CanvasSurface: the canvas pipelines could not be created");
    deleteTestBuffers();
    testUploaded = false;
    if (!testGeometryBuilt || testFill.indices.isEmpty() || testStroke.indices.isEmpty())
        return;
    const auto make = [this](QRhiBuffer::UsageFlag usage, qsizetype bytes) {
        QRhiBuffer *buffer = rhiInUse->newBuffer(QRhiBuffer::Immutable, usage, quint32(bytes));
        if (!buffer->create())
            releaseRhiObject(buffer);
        return buffer;
    };
    testFillVertexBuffer = make(QRhiBuffer::VertexBuffer, testFill.vertices.size() * qsizetype(sizeof(float)));
    testFillIndexBuffer = make(QRhiBuffer::IndexBuffer, testFill.indices.size() * qsizetype(sizeof(quint32)));
    testCoverBuffer = make(QRhiBuffer::VertexBuffer, qsizetype(sizeof(testCoverQuad)));
    testStrokeVertexBuffer = make(QRhiBuffer::VertexBuffer,
                                  testStroke.vertices.size() * qsizetype(sizeof(StrokeVertex)));
    testStrokeIndexBuffer = make(QRhiBuffer::IndexBuffer, testStroke.indices.size() * qsizetype(sizeof(quint32)));
}

void CanvasSurface::exposeEvent(QExposeEvent *event)
{
    // Framed as the window first comes up, before its first frame is asked
    // for: a pan or zoom made before that frame is drawn then starts from
    // this view and is kept.
    if (isExposed() && !viewFitted)
        fitInitialView();
    RhiWindow::exposeEvent(event);
}

void CanvasSurface::fitInitialView()
{
    camera.viewportWidth = width();
    camera.viewportHeight = height();
    if (sceneMode) {
        if (sceneRect.width() > 0.0 && sceneRect.height() > 0.0)
            camera.fitRect(sceneRect, 0.1);
    } else {
        if (!testGeometryBuilt)
            buildTestStar();
        camera.fitRect(testFill.bounds, 0.15);
    }
    viewFitted = true;
}

void CanvasSurface::render(QRhiCommandBuffer *cb)
{
    QRhiRenderTarget *rt = currentRenderTarget();
    const QSize pixelSize = rt->pixelSize();
    const double dpr = devicePixelRatio();
    if (sceneMode) {
        renderer.render(cb, rt, camera, clearColor, pixelSize, dpr, {}, {});
        return;
    }

    QRhiResourceUpdateBatch *updates = rhiInUse->nextResourceUpdateBatch();
    const bool haveBuffers = testFillVertexBuffer && testFillIndexBuffer && testCoverBuffer && testStrokeVertexBuffer
                             && testStrokeIndexBuffer;
    if (testGeometryBuilt && !testUploaded && haveBuffers) {
        updates->uploadStaticBuffer(testFillVertexBuffer, testFill.vertices.constData());
        updates->uploadStaticBuffer(testFillIndexBuffer, testFill.indices.constData());
        updates->uploadStaticBuffer(testCoverBuffer, testCoverQuad);
        updates->uploadStaticBuffer(testStrokeVertexBuffer, testStroke.vertices.constData());
        updates->uploadStaticBuffer(testStrokeIndexBuffer, testStroke.indices.constData());
        testUploaded = true;
    }

    // The correction is the identity on OpenGL.
    const QMatrix4x4 mvp = rhiInUse->clipSpaceCorrMatrix() * camera.projectionMatrix();
    const bool haveUniforms = pipelines.ready && pipelines.ensureUniformCapacity(2);
    const quint32 stride = pipelines.uniformStride;
    if (haveUniforms) {
        Ubuf fill;
        fill.setMvp(mvp);
        fill.setColor(QColor::fromRgbF(0.95f, 0.55f, 0.15f, 1.0f));
        pipelines.writeUniform(updates, 0, fill);
        Ubuf stroke;
        stroke.setMvp(mvp);
        stroke.setColor(QColor::fromRgbF(0.25f, 0.8f, 1.0f, 1.0f));
        stroke.viewportPx[0] = float(pixelSize.width());
        stroke.viewportPx[1] = float(pixelSize.height());
        stroke.halfWidthPx = float(1.5 * dpr);
        stroke.zoom = float(dpr * camera.zoom);
        pipelines.writeUniform(updates, 1, stroke);
    }

    cb->beginPass(rt, clearColor, {1.0f, 0}, updates);
    cb->setViewport(QRhiViewport(0, 0, float(pixelSize.width()), float(pixelSize.height())));
    if (haveUniforms && testUploaded) {
        const QRhiCommandBuffer::DynamicOffset fillOffset(0, 0);
        const QRhiCommandBuffer::DynamicOffset strokeOffset(0, stride);
        cb->setGraphicsPipeline(pipelines.fillStencil);
        cb->setShaderResources(pipelines.plainBindings, 1, &fillOffset);
        cb->setStencilRef(0);
        const QRhiCommandBuffer::VertexInput fillInput(testFillVertexBuffer, 0);
        cb->setVertexInput(0, 1, &fillInput, testFillIndexBuffer, 0, QRhiCommandBuffer::IndexUInt32);
        cb->drawIndexed(quint32(testFill.indices.size()));

        cb->setGraphicsPipeline(pipelines.cover);
        cb->setShaderResources(pipelines.plainBindings, 1, &fillOffset);
        cb->setStencilRef(0);
        const QRhiCommandBuffer::VertexInput coverInput(testCoverBuffer, 0);
        cb->setVertexInput(0, 1, &coverInput);
        cb->draw(4);

        cb->setGraphicsPipeline(pipelines.stroke);
        cb->setShaderResources(pipelines.plainBindings, 1, &strokeOffset);
        const QRhiCommandBuffer::VertexInput strokeInput(testStrokeVertexBuffer, 0);
        cb->setVertexInput(0, 1, &strokeInput, testStrokeIndexBuffer, 0, QRhiCommandBuffer::IndexUInt32);
        cb->drawIndexed(quint32(testStroke.indices.size()));
    }
    cb->endPass();
}

void CanvasSurface::releaseResources()
{
    if (sceneMode)
        renderer.releaseResources();
    pipelines.release();
    deleteTestBuffers();
    testUploaded = false;
    rhiInUse = nullptr;
}

bool CanvasSurface::wantsAnotherFrame() const
{
    return sceneMode && (renderer.repaintRequested || renderer.tilesDeferred);
}

void CanvasSurface::resizeEvent(QResizeEvent *event)
{
    QWindow::resizeEvent(event);
    camera.viewportWidth = width();
    camera.viewportHeight = height();
    emit cameraChanged();
    requestUpdate();
}

void CanvasSurface::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0.0) {
        event->ignore();
        return;
    }
    camera.zoomAt(event->position(), std::pow(1.2, steps));
    emit cameraChanged();
    requestUpdate();
    event->accept();
}

void CanvasSurface::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::MiddleButton) {
        QWindow::mousePressEvent(event);
        return;
    }
    panning = true;
    lastPanPos = surfaceWholePoint(event->position());
    event->accept();
}

void CanvasSurface::mouseMoveEvent(QMouseEvent *event)
{
    if (!panning) {
        QWindow::mouseMoveEvent(event);
        return;
    }
    const QPoint p = surfaceWholePoint(event->position());
    const QPoint delta = p - lastPanPos;
    lastPanPos = p;
    camera.panByScreenDelta(QPointF(delta));
    emit cameraChanged();
    requestUpdate();
    event->accept();
}

void CanvasSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && panning) {
        panning = false;
        event->accept();
        return;
    }
    QWindow::mouseReleaseEvent(event);
}

int runCanvasSurfaceTest(int value)
{
    CanvasSurface surface;
    if (value > 1)
        surface.loadDemoScene();
    surface.resize(900, 700);
    surface.setTitle(QStringLiteral("GPU Canvas Smoke Test"));
    surface.show();
    return QGuiApplication::exec();
}

} // namespace Vorn
