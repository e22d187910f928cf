#pragma once

// Helpers of the GPU tests: one QGuiApplication for the process, a QRhi with
// a texture render target (colour plus depth-stencil) on the Null backend
// (resources and lifetimes only) or on OpenGL (real pixels, read back), and
// running one offscreen frame.
//
// OpenGL needs an X server: under xvfb-run (DISPLAY set) the offscreen and
// xcb platforms both reach Mesa's GLX. Without one, or without OpenGL 3.3,
// the GL fixture reports that no context could be made and the test skips.

#include "render2d/CanvasPipelines.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QtGui/private/qrhi_p.h>
#include <QtGui/private/qrhigles2_p.h>
#include <QtGui/private/qrhinull_p.h>

#include <functional>
#include <memory>

namespace GpuTest {

inline bool guiApp()
{
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_render2d";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv); // lives until the process ends
    }
    return qGuiApp != nullptr;
}

// Target: a QRhi and a 64 x 64 RGBA8 texture render target with a packed
// depth-stencil buffer. Members are destroyed in reverse order, the QRhi
// before its fallback surface.
class Target
{
public:
    static constexpr int kSize = 64;

    ~Target()
    {
        delete rt;
        delete renderPass;
        delete depthStencil;
        delete colour;
        rhi.reset();
        surface.reset();
    }

    // makeNull / makeGl: false when the backend cannot be created.
    bool makeNull()
    {
        if (!guiApp())
            return false;
        QRhiNullInitParams params;
        rhi.reset(QRhi::create(QRhi::Null, &params));
        return rhi && makeTarget();
    }

    bool makeGl()
    {
        if (!guiApp() || qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;
        // The batched shaders need GLSL 330; without an explicit version the
        // offscreen platform hands out a GL 2.1 context.
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(8);
        surface.reset(QRhiGles2InitParams::newFallbackSurface(format));
        if (!surface || !surface->isValid())
            return false;
        QRhiGles2InitParams params;
        params.format = format;
        params.fallbackSurface = surface.get();
        rhi.reset(QRhi::create(QRhi::OpenGLES2, &params));
        if (!rhi)
            return false;
        const auto *handles = static_cast<const QRhiGles2NativeHandles *>(rhi->nativeHandles());
        const QSurfaceFormat made = handles && handles->context ? handles->context->format() : QSurfaceFormat();
        return made.version() >= qMakePair(3, 3) && makeTarget();
    }

    // frame: one offscreen frame with one pass cleared to clearColour; the
    // recorder gets the command buffer. Returns false when the frame failed.
    bool frame(QRhiResourceUpdateBatch *updates, const std::function<void(QRhiCommandBuffer *)> &record,
               const QColor &clearColour = Qt::white)
    {
        QRhiCommandBuffer *cb = nullptr;
        if (rhi->beginOffscreenFrame(&cb) != QRhi::FrameOpSuccess)
            return false;
        cb->beginPass(rt, clearColour, {1.0f, 0}, updates);
        if (record)
            record(cb);
        cb->endPass();
        return rhi->endOffscreenFrame() == QRhi::FrameOpSuccess;
    }

    // submit: a frame that only runs the batch (uploads and read-backs).
    bool submit(QRhiResourceUpdateBatch *updates)
    {
        QRhiCommandBuffer *cb = nullptr;
        if (rhi->beginOffscreenFrame(&cb) != QRhi::FrameOpSuccess)
            return false;
        cb->resourceUpdate(updates);
        return rhi->endOffscreenFrame() == QRhi::FrameOpSuccess;
    }

    QByteArray readBuffer(QRhiBuffer *buffer)
    {
        QRhiBufferReadbackResult result;
        QRhiResourceUpdateBatch *updates = rhi->nextResourceUpdateBatch();
        updates->readBackBuffer(buffer, 0, buffer->size(), &result);
        submit(updates);
        return result.data;
    }

    // image: the colour texture read back, top row first.
    QImage image()
    {
        QRhiReadbackResult result;
        QRhiResourceUpdateBatch *updates = rhi->nextResourceUpdateBatch();
        updates->readBackTexture(QRhiReadbackDescription(colour), &result);
        submit(updates);
        QImage img(reinterpret_cast<const uchar *>(result.data.constData()), result.pixelSize.width(),
                   result.pixelSize.height(), QImage::Format_RGBA8888_Premultiplied);
        img = img.copy();
        return rhi->isYUpInFramebuffer() ? img.mirrored() : img;
    }

    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QRhi> rhi;
    QRhiTexture *colour = nullptr;
    QRhiRenderBuffer *depthStencil = nullptr;
    QRhiRenderPassDescriptor *renderPass = nullptr;
    QRhiTextureRenderTarget *rt = nullptr;

private:
    bool makeTarget()
    {
        colour = rhi->newTexture(QRhiTexture::RGBA8, QSize(kSize, kSize), 1, QRhiTexture::RenderTarget
                                                                                   | QRhiTexture::UsedAsTransferSource);
        depthStencil = rhi->newRenderBuffer(QRhiRenderBuffer::DepthStencil, QSize(kSize, kSize), 1);
        if (!colour->create() || !depthStencil->create())
            return false;
        QRhiTextureRenderTargetDescription description{QRhiColorAttachment(colour)};
        description.setDepthStencilBuffer(depthStencil);
        rt = rhi->newTextureRenderTarget(description);
        renderPass = rt->newCompatibleRenderPassDescriptor();
        rt->setRenderPassDescriptor(renderPass);
        return rt->create();
    }
};

} // namespace GpuTest
