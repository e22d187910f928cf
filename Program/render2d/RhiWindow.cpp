#include "render2d/RhiWindow.h"

#include "render2d/RhiObjectRelease.h"

#include <QExposeEvent>
#include <QOffscreenSurface>
#include <QPlatformSurfaceEvent>
#include <QtGui/private/qrhigles2_p.h>

namespace Vorn {

namespace {

QSurfaceFormat rhiWindowSurfaceFormat()
{
    // The batched shaders need GLSL 330.
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

} // namespace

RhiWindow::RhiWindow(QWindow *parent)
    : QWindow(parent)
{
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(rhiWindowSurfaceFormat());
}

RhiWindow::~RhiWindow()
{
    // Subclasses call teardownRhi in their own destructor, while their
    // releaseResources can still run; here only what is left goes.
    if (ownedRhi) {
        initialized = false;
        releaseRhiObjects(swapChain, depthStencil, renderPass);
        ownedRhi.reset();
        fallbackSurface.reset();
    }
}

QRhiRenderTarget *RhiWindow::currentRenderTarget() const
{
    return swapChain ? swapChain->currentFrameRenderTarget() : nullptr;
}

void RhiWindow::exposeEvent(QExposeEvent *)
{
    if (!isExposed() || !ensureRhi())
        return;
    // Every exposure asks for a frame rather than drawing one on the spot: the
    // request is answered at the next turn of the event loop, so the first
    // frame joins whatever is asked for as the window comes up (the further
    // exposures a window system sends while it maps and places a window, the
    // framing of the drawing just opened). A large drawing, whose every frame
    // costs the GPU driver seconds in software, is then drawn once, at the
    // view the person is meant to see, instead of once per exposure and again
    // for the framing.
    requestUpdate();
}

bool RhiWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        renderFrame();
        break;
    case QEvent::PlatformSurface:
        // The native window is about to go: so must everything made for it.
        if (static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
            == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            teardownRhi();
        break;
    default:
        break;
    }
    return QWindow::event(event);
}

bool RhiWindow::ensureRhi()
{
    if (ownedRhi)
        return swapChain != nullptr;
    fallbackSurface.reset(QRhiGles2InitParams::newFallbackSurface(format()));
    QRhiGles2InitParams params;
    params.format = format();
    params.fallbackSurface = fallbackSurface.get();
    params.window = this;
    ownedRhi.reset(QRhi::create(QRhi::OpenGLES2, &params));
    if (!ownedRhi) {
        qWarning("RhiWindow: no OpenGL QRhi");
        fallbackSurface.reset();
        return false;
    }
    samples = ownedRhi->supportedSampleCounts().contains(requestedSamples) ? requestedSamples : 1;
    swapChain = ownedRhi->newSwapChain();
    swapChain->setWindow(this);
    swapChain->setSampleCount(samples);
    depthStencil = ownedRhi->newRenderBuffer(QRhiRenderBuffer::DepthStencil, QSize(), samples,
                                             QRhiRenderBuffer::UsedWithSwapChainOnly);
    swapChain->setDepthStencil(depthStencil);
    renderPass = swapChain->newCompatibleRenderPassDescriptor();
    swapChain->setRenderPassDescriptor(renderPass);
    return true;
}

bool RhiWindow::resizeSwapChain()
{
    const QSize size = swapChain->surfacePixelSize();
    if (size.isEmpty())
        return false;
    depthStencil->setPixelSize(size);
    return depthStencil->create() && swapChain->createOrResize();
}

void RhiWindow::renderFrame()
{
    if (!ownedRhi || !swapChain || !isExposed())
        return;
    if (swapChain->currentPixelSize() != swapChain->surfacePixelSize() && !resizeSwapChain())
        return;
    QRhi::FrameOpResult result = ownedRhi->beginFrame(swapChain);
    if (result == QRhi::FrameOpSwapChainOutOfDate) {
        if (!resizeSwapChain())
            return;
        result = ownedRhi->beginFrame(swapChain);
    }
    if (result != QRhi::FrameOpSuccess)
        return;
    QRhiCommandBuffer *cb = swapChain->currentFrameCommandBuffer();
    // Only a new render pass needs initialize: a resize keeps the scene.
    if (!initialized) {
        initialize(cb);
        initialized = true;
    }
    render(cb);
    if (pendingReadback)
        enqueueReadback(cb);
    ownedRhi->endFrame(swapChain);
    ++frameCount;
    if (wantsAnotherFrame())
        requestUpdate();
}

void RhiWindow::enqueueReadback(QRhiCommandBuffer *cb)
{
    // A readback without a texture reads the swap chain's back buffer once the
    // pass is over; OpenGL resolves a multisampled default framebuffer itself.
    QRhiResourceUpdateBatch *batch = ownedRhi->nextResourceUpdateBatch();
    batch->readBackTexture(QRhiReadbackDescription(), pendingReadback);
    cb->resourceUpdate(batch);
}

QImage RhiWindow::grabFramebuffer()
{
    if (!ownedRhi || !swapChain || !isExposed())
        return {};
    QRhiReadbackResult readback;
    bool delivered = false;
    readback.completed = [&delivered] { delivered = true; };
    pendingReadback = &readback;
    renderFrame();
    pendingReadback = nullptr;
    const QSize size = readback.pixelSize;
    if (!delivered || size.isEmpty() || readback.data.size() < qsizetype(size.width()) * size.height() * 4)
        return {};
    const QImage wrapped(reinterpret_cast<const uchar *>(readback.data.constData()), size.width(), size.height(),
                         size.width() * 4, QImage::Format_RGBA8888_Premultiplied);
    // OpenGL's rows run bottom up; mirrored() and copy() both detach from the
    // readback's bytes.
    return ownedRhi->isYUpInFramebuffer() ? wrapped.mirrored() : wrapped.copy();
}

void RhiWindow::teardownRhi()
{
    if (!ownedRhi)
        return;
    if (initialized)
        releaseResources();
    initialized = false;
    releaseRhiObjects(swapChain, depthStencil, renderPass);
    // The QRhi before its fallback surface.
    ownedRhi.reset();
    fallbackSurface.reset();
}

} // namespace Vorn
