#include "render2d/Scene2DRenderer.h"

#include "diagnostics/PerfCounters.h"

#include "render2d/Camera2D.h"
#include "render2d/FramePassState.h"
#include "render2d/FrameWalk.h"
#include "render2d/GridCoordinates.h"
#include "render2d/RhiObjectRelease.h"
#include "render2d/TessellationTrace.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace Vorn {

namespace {

// Zoom callbacks and texture re-uploads share this much time per frame.
constexpr qint64 kFrameWorkBudgetNs = 6000000;

bool frameIsTexturedItem(const Renderable2D *r)
{
    return r->fillMode == 3 && r->texture && r->textureBindings && r->imageQuadBuffer
        && !r->stencilFill.indices.isEmpty();
}

// frameHasWork: whether a frame must visit the record again: it has a zoom
// callback, geometry or buffers to build, a texture to upload or texture
// bindings (which the uniform and draw passes use).
bool frameHasWork(const Renderable2D *r)
{
    return r->zoomCallback || r->geometryDirty || r->gpuDirty || r->textureBindings || r->texture
        || (r->fillMode == 3 && r->textureDirty && !r->image.isNull());
}

// FrameRun: indices [firstIndex, firstIndex + indexCount) of one tile page.
struct FrameRun
{
    qint32 page;
    qint32 firstIndex;
    qint32 indexCount;
};

// frameRuns: the ranges of one part (fills or strokes) of the visible batches
// in page order, ranges that follow each other in a page joined into one run:
// what one draw call each draws. Opaque parts are depth-tested with a depth of
// their own per record, so the order of the draws changes no pixel.
std::vector<FrameRun> frameRuns(const std::vector<const TileBatch *> &batches, TileBufferPool::Part part)
{
    std::vector<FrameRun> runs;
    runs.reserve(batches.size());
    for (const TileBatch *t : batches) {
        const bool fill = part == TileBufferPool::Part::Fill;
        const TileBufferPool::Range &range = fill ? t->fillRange : t->strokeRange;
        const qint32 count = fill ? t->fillIndexCount : t->strokeIndexCount;
        const bool buffers = fill ? t->fillVertexBuffer && t->fillIndexBuffer
                                  : t->strokeVertexBuffer && t->strokeIndexBuffer;
        if (buffers && count > 0 && range.page >= 0)
            runs.push_back(FrameRun{range.page, range.firstIndex, count});
    }
    std::sort(runs.begin(), runs.end(), [](const FrameRun &a, const FrameRun &b) {
        return a.page != b.page ? a.page < b.page : a.firstIndex < b.firstIndex;
    });
    size_t kept = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        FrameRun &last = runs[kept > 0 ? kept - 1 : 0];
        if (kept > 0 && last.page == runs[i].page && last.firstIndex + last.indexCount == runs[i].firstIndex)
            last.indexCount += runs[i].indexCount;
        else
            runs[kept++] = runs[i];
    }
    runs.resize(kept);
    return runs;
}

Ubuf frameBlock(const QMatrix4x4 &mvp, const QSize &target, float halfWidthPx, float zoom)
{
    Ubuf block;
    block.setMvp(mvp);
    block.viewportPx[0] = float(target.width());
    block.viewportPx[1] = float(target.height());
    block.halfWidthPx = halfWidthPx;
    block.zoom = zoom;
    return block;
}

double frameMs(qint64 ns)
{
    return double(ns) / 1e6;
}

// frameFirstFrameReport: prints the timing line of the first big full
// rebuild, once per process, when VORN_PERF_FIRSTFRAME asks for it.
void frameFirstFrameReport(const Scene2DRenderer::FrameStats &s)
{
    static const bool wanted = qEnvironmentVariableIntValue("VORN_PERF_FIRSTFRAME") != 0;
    static bool printed = false;
    if (!wanted || printed || s.fullRebuild == 0 || s.renderables <= 1000)
        return;
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    out << "[firstframe] render() cpu_total " << frameMs(s.cpuTotalNs) << " ms = tileRebuild "
        << frameMs(s.tileRebuildNs) << " + cull " << frameMs(s.cullNs) << " + sort " << frameMs(s.sortNs)
        << " + uniform " << frameMs(s.uniformNs) << " + record " << frameMs(s.recordNs) << " + upload "
        << frameMs(s.uploadNs) << "  (draw_calls " << s.drawCalls << ")\n";
    out.flush();
    printed = true;
}

} // namespace

void Scene2DRenderer::render(QRhiCommandBuffer *cb, QRhiRenderTarget *rt, const Camera2D &camera,
                             const QColor &clearColor, const QSize &pixelSize, double pixelRatio,
                             const QList<ChromeShape> &chrome, const QList<ChromeShape> &background)
{
    // 1. Preconditions.
    if (!rhi || !pipelines.ready || !cb || !rt)
        return;

    // 2. Switches and the projection-depth debug scene.
    ensureEnvironmentSwitches();
    if (projDepthDebug)
        ensureProjDepthDebugScene();

    // 3. Frame start.
    devicePixelRatio = pixelRatio > 0.0 ? pixelRatio : 1.0;
    frameStats = FrameStats();
    frameStats.gpuNs = -1;
    frameStats.renderables = qint32(renderables.size());
    if (tileDebugEnabled) {
        drawnTileKeys.clear();
        rebuiltTileKeys.clear();
        oversizedDrawn = false;
        oversizedRebuilt = false;
    }
    QElapsedTimer timer;
    timer.start();

    // 4. Prepare: one batch carries every upload of the frame.
    releaseChromeBuffers();
    QRhiResourceUpdateBatch *updates = rhi->nextResourceUpdateBatch();
    qint64 mark = timer.nsecsElapsed();
    const QRectF visible = camera.visibleWorldRect();
    updateTiles(updates, pixelRatio, visible);
    uploadArenas(updates);
    rebuildSelectionHighlight(updates);
    updateProjectionInk(updates, pixelRatio);
    frameStats.ensureNs = timer.nsecsElapsed() - mark;

    // 5. Visible tiles. A frame with the same camera and lift over the same
    // records keeps the last frame's tiles and draw list (see drawRevision).
    mark = timer.nsecsElapsed();
    const double zoom = camera.zoom;
    const bool reuse = drawCollectionStands(visible, zoom);
    if (!reuse)
        collectVisibleTiles(visible);
    const std::vector<const TileBatch *> &keptTiles = drawCollection.keptTiles;
    const bool drawOversized = drawCollection.drawOversized;
    frameStats.visibleTiles = qint32(keptTiles.size()) + (drawOversized ? 1 : 0);
    frameStats.recordsInView = drawCollection.recordsInView;
    if (tileDebugEnabled)
        oversizedDrawn = drawOversized;
    frameStats.cullNs = timer.nsecsElapsed() - mark;
    mark = timer.nsecsElapsed();
    buildArenaIndexBuffers(updates, keptTiles);
    frameStats.tileRebuildNs += timer.nsecsElapsed() - mark;
    if (std::FILE *trace = tessTraceFile()) {
        static int traceFrame = 0;
        std::fprintf(trace, "--- frame %d: %d visible tiles of %d (%d renderables) ---\n", traceFrame++,
                     int(keptTiles.size()), int(tiles.size()), int(renderables.size()));
        std::fflush(trace);
    }

    // 6. Draw list: the individually drawn renderables that pass culling.
    const qint64 sortStart = timer.nsecsElapsed();
    DrawCollection &cached = drawCollection;
    if (reuse)
        frameStats.culled = cached.culled;
    else
        collectDrawList(visible, zoom);

    // 7. Zoom callbacks, buffers and textures, under the frame budget. A
    // reused list visits only its active records.
    repaintRequested = false;
    const bool zoomChanged = zoom != lastZoom;
    lastZoom = zoom;
    qint64 spent = 0;
    int texturedItems = 0;
    const auto frameWork = [&](Renderable2D *r) {
        if (!r->isDrawable())
            return;
        if (r->zoomCallback && (r->zoomCallbackPending || r->zoomCallbackAlways)) {
            if (!zoomChanged && spent < kFrameWorkBudgetNs) {
                QElapsedTimer call;
                call.start();
                r->zoomCallback(devicePixelRatio * zoom);
                r->zoomCallbackPending = false;
                spent += call.nsecsElapsed();
            } else {
                ++frameStats.deferredRasterizations;
                repaintRequested = true;
            }
        }
        traceTessellation(r);
        if (r->gpuDirty)
            uploadRenderableBuffers(r, updates);
        // uploadTexture has nothing to do unless a textured record's texture is
        // dirty and it has an image or a texture or bindings to drop.
        const bool textureWork = r->fillMode == 3 && r->textureDirty
            && (!r->image.isNull() || r->texture || r->textureBindings);
        if (textureWork && r->texture && !r->image.isNull() && spent >= kFrameWorkBudgetNs) {
            ++frameStats.deferredTextureUploads;
        } else if (textureWork) {
            QElapsedTimer upload;
            upload.start();
            uploadTexture(r, updates);
            spent += upload.nsecsElapsed();
        }
        if (frameIsTexturedItem(r))
            ++texturedItems;
    };
    std::vector<qint32> &active = cached.active;
    if (reuse) {
        size_t still = 0;
        for (size_t k = 0; k < active.size(); ++k) {
            if (k + kFramePrefetchAhead < active.size())
                framePrefetch(drawList[active[k + kFramePrefetchAhead]], sizeof(Renderable2D));
            Renderable2D *r = drawList[active[k]];
            frameWork(r);
            if (frameHasWork(r))
                active[still++] = active[k];
        }
        active.resize(still);
    } else {
        sortScratch.clear();
        sortScratch.reserve(drawList.size());
        for (qsizetype i = 0; i < drawList.size(); ++i) {
            if (i + qsizetype(kFramePrefetchAhead) < drawList.size())
                framePrefetch(drawList[i + qsizetype(kFramePrefetchAhead)], sizeof(Renderable2D));
            Renderable2D *r = drawList[i];
            frameWork(r);
            sortScratch.append({r->z, r->sequence, r, frameHasWork(r)});
        }
        // 8. Sort by z, then creation order, so the order is total. A reused
        // list is sorted already.
        if (!noSort) {
            std::sort(sortScratch.begin(), sortScratch.end(), [](const DrawSortEntry &a, const DrawSortEntry &b) {
                if (a.z != b.z)
                    return a.z < b.z;
                return a.sequence < b.sequence;
            });
        }
        active.clear();
        for (qsizetype i = 0; i < sortScratch.size(); ++i) {
            drawList[i] = sortScratch[i].record;
            if (sortScratch[i].active)
                active.push_back(qint32(i));
        }
    }
    frameStats.drawn = qint32(drawList.size());
    cached.valid = true;
    frameStats.sortNs = timer.nsecsElapsed() - sortStart;

    // 9. Uniforms.
    mark = timer.nsecsElapsed();
    int shapeFills = 0;
    int shapeStrokes = 0;
    const QList<ChromeMesh> chromeMeshes = buildChromeMeshes(chrome, &shapeFills, &shapeStrokes);
    const QList<ChromeMesh> backgroundMeshes = buildChromeMeshes(background, &shapeFills, &shapeStrokes);
    const bool haveUniforms = pipelines.ensureUniformCapacity(std::max(shapeFills + shapeStrokes + 3 + texturedItems, 1));
    for (const qint32 i : active) {
        Renderable2D *r = drawList[i];
        if (!r->textureBindings || r->bindingsGeneration == pipelines.uniformGeneration)
            continue;
        releaseRhiObject(r->textureBindings);
        if (r->texture)
            r->textureBindings = pipelines.makeTextureBindings(r->texture);
        r->bindingsGeneration = pipelines.uniformGeneration;
    }
    frameStats.overlayNs = timer.nsecsElapsed() - mark;

    mark = timer.nsecsElapsed();
    // The correction is the identity on OpenGL; on back ends whose clip
    // space is Y-down it keeps the canvas the right way up.
    const QMatrix4x4 cameraMatrix = rhi->clipSpaceCorrMatrix() * camera.projectionMatrix();
    const QMatrix4x4 liftMatrix = cameraMatrix * liftTransform;
    const float pixelZoom = float(pixelRatio * zoom);
    qint32 nextUniformSlot = 0;
    imageUniformSlots.clear();
    QList<qint32> entrySlots(drawList.size(), -1);
    for (const qint32 i : active) {
        const Renderable2D *r = drawList[i];
        if (!r->isDrawable() || !frameIsTexturedItem(r))
            continue;
        ImageUniformKey key;
        key.mode = r->lifted ? 3 : 2;
        key.alpha = float(r->effectiveOpacity() * r->fillOpacity);
        key.depth = r->depth;
        const auto found = imageUniformSlots.constFind(key);
        if (found != imageUniformSlots.cend()) {
            entrySlots[i] = found.value();
            continue;
        }
        Ubuf block = frameBlock(r->lifted ? liftMatrix : cameraMatrix, QSize(0, 0), r->depth, 0.0f);
        block.color[0] = block.color[1] = block.color[2] = 1.0f;
        block.color[3] = key.alpha;
        pipelines.writeUniform(updates, nextUniformSlot, block);
        imageUniformSlots.insert(key, nextUniformSlot);
        entrySlots[i] = nextUniformSlot++;
    }
    const qint32 baseSlot = nextUniformSlot++;
    pipelines.writeUniform(updates, baseSlot, frameBlock(cameraMatrix, pixelSize, 0.0f, pixelZoom));
    qint32 liftSlot = baseSlot;
    if (liftApplied) {
        liftSlot = nextUniformSlot++;
        pipelines.writeUniform(updates, liftSlot, frameBlock(liftMatrix, pixelSize, 0.0f, pixelZoom));
    }
    const bool drawHighlight = highlightIndexCount > 0 && highlightVertexBuffer && highlightIndexBuffer;
    qint32 highlightSlot = -1;
    if (drawHighlight) {
        highlightSlot = nextUniformSlot++;
        Ubuf block = frameBlock(liftMatrix, pixelSize, float(selectionWidth * 0.5 * pixelRatio), pixelZoom);
        block.setColor(selectionColor);
        pipelines.writeUniform(updates, highlightSlot, block);
    }
    ChromeUploadContext shapes;
    shapes.batch = updates;
    shapes.cameraMatrix = cameraMatrix;
    shapes.nextSlot = nextUniformSlot;
    shapes.targetSize = pixelSize;
    shapes.devicePixelRatio = pixelRatio;
    shapes.pixelZoom = pixelZoom;
    uploadChrome(backgroundMeshes, backgroundDraws, shapes);
    uploadChrome(chromeMeshes, chromeDraws, shapes);
    frameStats.uniformBlocks = shapes.nextSlot;
    frameStats.uniformNs = timer.nsecsElapsed() - mark;

    // 10 and 11. The pass. Without a uniform buffer the uploads still go out
    // with a cleared pass, but nothing can be drawn.
    mark = timer.nsecsElapsed();
    cb->beginPass(rt, clearColor, {1.0f, 0}, updates);
    if (haveUniforms) {
        FramePassState pass(cb, pipelines, pixelSize);
        const quint32 stride = pipelines.uniformStride;
        const auto drawBatch = [&](QRhiBuffer *vertexBuffer, QRhiBuffer *indexBuffer, qint32 indexCount,
                                   DrawBucket bucket, qint32 slot, qint32 firstIndex = 0) {
            if (!vertexBuffer || !indexBuffer || indexCount <= 0)
                return;
            pass.bindUniforms(pipelines.plainBindings, quint32(slot) * stride);
            const QRhiCommandBuffer::VertexInput input(vertexBuffer, 0);
            cb->setVertexInput(0, 1, &input, indexBuffer, 0, QRhiCommandBuffer::IndexUInt32);
            cb->drawIndexed(quint32(indexCount), 1, quint32(firstIndex));
            ++frameStats.drawCalls;
            DrawBucketStats &b = frameStats.buckets[int(bucket)];
            ++b.drawCalls;
            b.triangles += indexCount / 3;
        };
        const auto timed = [&](DrawBucket bucket, const auto &block) {
            const qint64 start = timer.nsecsElapsed();
            block();
            frameStats.buckets[int(bucket)].nanoseconds += timer.nsecsElapsed() - start;
        };

        timed(DrawBucket::GridBackground, [&] { drawChrome(backgroundDraws, DrawBucket::GridBackground, pass); });
        // The visible tiles and the oversized bucket, by runs of their shared
        // pages; the lifted batch on its own, with the lift slot.
        std::vector<const TileBatch *> opaqueBatches = keptTiles;
        if (drawOversized)
            opaqueBatches.push_back(&oversizedTile);
        const auto drawOpaque = [&](TileBufferPool::Part part, DrawBucket bucket) {
            for (const FrameRun &run : frameRuns(opaqueBatches, part))
                drawBatch(tilePool.vertexBuffer(part, run.page), tilePool.indexBuffer(part, run.page), run.indexCount,
                          bucket, baseSlot, run.firstIndex);
            if (!liftApplied)
                return;
            const bool fill = part == TileBufferPool::Part::Fill;
            drawBatch(fill ? liftedBatch.fillVertexBuffer : liftedBatch.strokeVertexBuffer,
                      fill ? liftedBatch.fillIndexBuffer : liftedBatch.strokeIndexBuffer,
                      fill ? liftedBatch.fillIndexCount : liftedBatch.strokeIndexCount, bucket, liftSlot,
                      fill ? liftedBatch.fillRange.firstIndex : liftedBatch.strokeRange.firstIndex);
        };
        timed(DrawBucket::OpaqueTileFills, [&] {
            pass.bindPipeline(pipelines.fillBatchedOpaque);
            drawOpaque(TileBufferPool::Part::Fill, DrawBucket::OpaqueTileFills);
        });
        timed(DrawBucket::OpaqueTileStrokes, [&] {
            pass.bindPipeline(pipelines.strokeBatchedOpaque);
            drawOpaque(TileBufferPool::Part::Stroke, DrawBucket::OpaqueTileStrokes);
        });
        timed(DrawBucket::TranslucentTileFills, [&] {
            pass.bindPipeline(pipelines.fillBatchedTranslucent);
            drawBatch(fillArenaBuffer, arenaFillIndexBuffer, arenaFillIndexCount, DrawBucket::TranslucentTileFills,
                      baseSlot);
        });
        timed(DrawBucket::TranslucentTileStrokes, [&] {
            pass.bindPipeline(pipelines.strokeBatchedTranslucent);
            drawBatch(strokeArenaBuffer, arenaStrokeIndexBuffer, arenaStrokeIndexCount,
                      DrawBucket::TranslucentTileStrokes, baseSlot);
        });
        if (inkFillIndexCount > 0 || inkStrokeIndexCount > 0) {
            // The ink lives in its own depth band of the viewport.
            const QRhiViewport &full = pass.initialViewport();
            const std::array<float, 4> r = full.viewport();
            pass.setViewport(QRhiViewport(r[0], r[1], r[2], r[3], inkDepthLow, inkDepthHigh));
            if (projDepth && inkFillIndexCount > 0) {
                timed(DrawBucket::ProjectionDepthPrepass, [&] {
                    pass.bindPipeline(pipelines.fillBatchedDepthOnly);
                    drawBatch(inkFillVertexBuffer, inkFillIndexBuffer, inkFillIndexCount,
                              DrawBucket::ProjectionDepthPrepass, baseSlot);
                });
            }
            timed(DrawBucket::ProjectionInk, [&] {
                if (inkFillIndexCount > 0) {
                    pass.bindPipeline(pipelines.fillBatchedTranslucent);
                    drawBatch(inkFillVertexBuffer, inkFillIndexBuffer, inkFillIndexCount, DrawBucket::ProjectionInk,
                              baseSlot);
                }
                if (inkStrokeIndexCount > 0) {
                    pass.bindPipeline(pipelines.strokeBatchedTranslucent);
                    drawBatch(inkStrokeVertexBuffer, inkStrokeIndexBuffer, inkStrokeIndexCount,
                              DrawBucket::ProjectionInk, baseSlot);
                }
            });
            pass.setViewport(full);
        }
        timed(DrawBucket::TextureTextGradient, [&] {
            for (const qint32 i : active) {
                Renderable2D *r = drawList[i];
                if (entrySlots[i] < 0 || !r->imageQuadBuffer || !r->textureBindings || !r->stencilVertexBuffer
                    || !r->stencilIndexBuffer)
                    continue;
                const quint32 offset = quint32(entrySlots[i]) * stride;
                // Stencil of the outline, then the image where it is odd.
                pass.bindPipeline(pipelines.fillStencil);
                cb->setStencilRef(0);
                drawBatch(r->stencilVertexBuffer, r->stencilIndexBuffer, r->stencilIndexCount,
                          DrawBucket::TextureTextGradient, entrySlots[i]);
                pass.bindPipeline(pipelines.texQuad);
                pass.bindUniforms(r->textureBindings, offset);
                cb->setStencilRef(0);
                const QRhiCommandBuffer::VertexInput quad(r->imageQuadBuffer, 0);
                cb->setVertexInput(0, 1, &quad);
                cb->draw(4);
                ++frameStats.drawCalls;
                DrawBucketStats &b = frameStats.buckets[int(DrawBucket::TextureTextGradient)];
                ++b.drawCalls;
                b.triangles += 2;
            }
        });
        if (drawHighlight) {
            timed(DrawBucket::SelectionHighlight, [&] {
                pass.bindPipeline(pipelines.stroke);
                drawBatch(highlightVertexBuffer, highlightIndexBuffer, highlightIndexCount,
                          DrawBucket::SelectionHighlight, highlightSlot);
            });
        }
        timed(DrawBucket::OverlayChrome, [&] { drawChrome(chromeDraws, DrawBucket::OverlayChrome, pass); });
    }
    cb->endPass();
    frameStats.recordNs = timer.nsecsElapsed() - mark;

    // 12. Frame end. Qt 6.4 reports no GPU time, so gpuNs stays -1.
    frameStats.cpuTotalNs = timer.nsecsElapsed();
    perf::addTiming("frame.render", frameStats.cpuTotalNs);

    // 13. First-frame report.
    frameFirstFrameReport(frameStats);
}

} // namespace Vorn
