#pragma once

#include <QImage>
#include <QWindow>

#include <memory>

class QOffscreenSurface;
class QRhi;
class QRhiCommandBuffer;
class QRhiRenderBuffer;
class QRhiRenderPassDescriptor;
class QRhiRenderTarget;
class QRhiSwapChain;
struct QRhiReadbackResult;

namespace Vorn {

// RhiWindow: a QWindow that owns its QRhi (OpenGL 3.3 core, which the batched
// canvas shaders need) and swap chain and drives the render loop the way
// Qt's QRhiWidget does from 6.7 on: initialize once a render target exists,
// render once per frame, releaseResources before the QRhi goes. Qt 6.4 has no
// QRhiWidget, so widgets embed this window with QWidget::createWindowContainer.
class RhiWindow : public QWindow
{
    Q_OBJECT

public:
    explicit RhiWindow(QWindow *parent = nullptr);
    ~RhiWindow() override;

    // setRequestedSampleCount: the multisample count asked for (before the
    // first expose); the QRhi may grant fewer.
    void setRequestedSampleCount(int count) { requestedSamples = count; }
    [[nodiscard]] int sampleCount() const { return samples; }
    [[nodiscard]] QRhi *rhi() const { return ownedRhi.get(); }
    [[nodiscard]] QRhiRenderPassDescriptor *renderPassDescriptor() const { return renderPass; }
    [[nodiscard]] QRhiRenderTarget *currentRenderTarget() const;
    // framesRendered: frames recorded so far.
    [[nodiscard]] int framesRendered() const { return frameCount; }
    // grabFramebuffer: renders a new frame at once and returns what it put in
    // the window's back buffer, top row first; a null image while the window
    // has no QRhi or is not exposed (nothing can be drawn then).
    [[nodiscard]] QImage grabFramebuffer();

protected:
    // The hooks of the render loop.
    virtual void initialize(QRhiCommandBuffer *cb) = 0;
    virtual void render(QRhiCommandBuffer *cb) = 0;
    virtual void releaseResources() = 0;
    // wantsAnotherFrame: asked after every frame; true requests the next one.
    [[nodiscard]] virtual bool wantsAnotherFrame() const { return false; }

    void exposeEvent(QExposeEvent *event) override;
    bool event(QEvent *event) override;
    // teardownRhi: releases everything made for the native window.
    void teardownRhi();

private:
    [[nodiscard]] bool ensureRhi();
    [[nodiscard]] bool resizeSwapChain();
    void renderFrame();
    // enqueueReadback: asks for the back buffer of the frame being recorded.
    void enqueueReadback(QRhiCommandBuffer *cb);

    std::unique_ptr<QOffscreenSurface> fallbackSurface;
    std::unique_ptr<QRhi> ownedRhi;
    QRhiSwapChain *swapChain = nullptr;
    QRhiRenderBuffer *depthStencil = nullptr;
    QRhiRenderPassDescriptor *renderPass = nullptr;
    int requestedSamples = 4;
    int samples = 1;
    bool initialized = false;
    int frameCount = 0;
    // pendingReadback: where the frame being recorded delivers its pixels
    // (grabFramebuffer only).
    QRhiReadbackResult *pendingReadback = nullptr;
};

} // namespace Vorn
