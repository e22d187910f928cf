#include "render2d/Scene2DRenderer.h"

#include "render2d/TessellationTrace.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <vector>

namespace Vorn {

namespace {

// Closed overlap test: bounds that only touch the rectangle's edge count.
bool geometryBuildBoundsMeet(const QRectF &rect, const QRectF &b)
{
    return rect.x() <= b.x() + b.width() && b.x() <= rect.x() + rect.width()
        && rect.y() <= b.y() + b.height() && b.y() <= rect.y() + rect.height();
}

} // namespace

bool Scene2DRenderer::buildCpuGeometry(double zoom, const QRectF &visibleWorld)
{
    Scene2DRenderer &renderer = *this;
    const bool limited = visibleWorld.width() > 0.0 && visibleWorld.height() > 0.0;

    std::vector<Renderable2D *> dirty;
    dirty.reserve(renderer.renderables.size());
    for (const auto &[id, r] : renderer.renderables) {
        Q_UNUSED(id);
        if (!limited || geometryBuildBoundsMeet(visibleWorld, r->bounds)) {
            if (r->zoomCallbackPending) {
                // An empty callback leaves the request armed for later.
                if (r->zoomCallback) {
                    r->zoomCallback(zoom);
                    r->zoomCallbackPending = false;
                }
            } else if (r->zoomCallbackAlways && r->zoomCallback) {
                r->zoomCallback(zoom);
            }
        }
        // A callback may just have replaced the outline.
        if (r->geometryDirty)
            dirty.push_back(r);
    }

    if (tessellatesOnPool(qsizetype(dirty.size()))) {
        // Workers touch distinct records only; this thread waits for all.
        QtConcurrent::blockingMap(QThreadPool::globalInstance(), dirty, [](Renderable2D *r) { r->tessellate(); });
    } else {
        for (Renderable2D *r : dirty)
            r->tessellate();
    }
    return !dirty.empty();
}

void Scene2DRenderer::traceTessellation(Renderable2D *r)
{
    Scene2DRenderer &renderer = *this;
    if (!r->geometryDirty)
        return;
    QElapsedTimer timer;
    timer.start();
    ++renderer.frameStats.tessellated;

    std::FILE *trace = tessTraceFile();
    QByteArray idText;
    if (trace) {
        idText = r->id.toString().toLocal8Bit();
        std::fprintf(trace, "  tess BEGIN id=%s elems=%d fill=%d stroke=%d\n", idText.constData(),
                     r->path.elementCount(), int(r->fillMode), r->strokeEnabled ? 1 : 0);
        std::fflush(trace);
    }

    r->tessellate();
    renderer.frameStats.tessellateNs += timer.nsecsElapsed();

    if (trace) {
        std::fprintf(trace, "  tess END   id=%s %.3f ms (fillTris=%d strokeTris=%d)\n", idText.constData(),
                     double(timer.nsecsElapsed()) / 1e6, int(r->stencilIndexCount / 3),
                     int(r->strokeIndexCount / 3));
        std::fflush(trace);
    }
}

} // namespace Vorn
