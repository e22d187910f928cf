#pragma once

#include "render2d/BatchVertex.h"
#include "render2d/CanvasPipelines.h"
#include "render2d/ChromeShape.h"
#include "render2d/ChromeDraw.h"
#include "render2d/DrawBucket.h"
#include "render2d/ImageUniformKey.h"
#include "render2d/InkEntry.h"
#include "render2d/RenderDiagnostics.h"
#include "render2d/Renderable2D.h"
#include "render2d/SpatialGridIndex.h"
#include "render2d/TileBatch.h"
#include "render2d/TileGeometry.h"
#include "scene/data/UniqueId.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMatrix4x4>
#include <QRectF>
#include <QTransform>

#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class QRhi;
class QRhiBuffer;
// Projection ink and software painting.
class QPainter;
class QSize;
class QRhiRenderPassDescriptor;
class QRhiCommandBuffer;
class QRhiRenderTarget;
class QRhiResourceUpdateBatch;

namespace Vorn {

struct InkGeometry; // ProjectionInk.h
class FramePassState; // FramePassState.h
class Camera2D;

// Scene2DRenderer: draws a 2D scene of Renderable2D records. It owns the
// records and keeps them indexed by id, stacking order, screen tile and a
// spatial grid, caches their meshes and GPU buffers and records frames.
//
// A plain class embedded by value in each 2D surface; GUI thread only (the
// parallel geometry build touches only the records' cached meshes while the
// GUI thread waits). Its state is public because the surfaces and their
// consumers read and reset parts of it (the change logs, the lift transform,
// the suppression and debug switches); the operations keep the invariants:
//  - every record is in zOrder once, under its zKey, ordered by (zKey, sequence);
//  - slots are unique among live records and reused last-in first-out;
//  - a record with tileKey kTileNotPlaced is in no member list, any other is
//    at tileIndex of the member list of its tileKey;
//  - a lifted record is in liftedRenderables.
// Operations are split over files by concern: Scene2DRendererIndex.cpp (scene
// index), Scene2DRendererDepth.cpp (depth table), Scene2DRendererLift.cpp
// (selection highlight and preview lift), ...
class Scene2DRenderer
{
public:
    // ZOrderLess: stacking order; ties of zKey (and unordered values such as
    // NaN) fall through to the creation sequence, which is unique.
    struct ZOrderLess
    {
        bool operator()(const Renderable2D *a, const Renderable2D *b) const
        {
            if (a->zKey < b->zKey)
                return true;
            if (b->zKey < a->zKey)
                return false;
            return a->sequence < b->sequence;
        }
    };

    // FrameStats: per-frame figures, zeroed at the start of every frame;
    // times in nanoseconds of a monotonic timer.
    struct FrameStats
    {
        qint32 renderables = 0;
        qint32 visibleTiles = 0;
        qint32 drawn = 0;
        // recordsInView: the records of the tiles the frame drew (every record
        // with something to draw in a tile that meets the view).
        qint32 recordsInView = 0;
        qint32 culled = 0;
        qint32 drawCalls = 0;
        qint32 uniformBlocks = 0;
        qint32 tessellated = 0;
        qint32 bufferUploads = 0;
        qint32 textureUploads = 0;
        qint32 deferredRasterizations = 0;
        qint32 deferredTextureUploads = 0;
        qint32 fullRebuild = 0;
        qint32 partialRebuild = 0;
        qint32 rebuiltObjects = 0;
        qint32 oversizedRebuiltObjects = 0;
        qint32 oversizedMembers = 0;
        qint32 rebuiltTiles = 0;
        qint32 visitedObjects = 0;
        qint64 bakeNs = 0;
        qint64 tileUploadNs = 0;
        qint64 oversizedUploadNs = 0;
        qint32 incrementalUpdates = 0;
        qint64 uploadedBytes = 0;
        qint64 cullNs = 0;
        qint64 ensureNs = 0;
        qint64 tessellateNs = 0;
        qint64 uploadNs = 0;
        qint64 tileRebuildNs = 0;
        qint64 sortNs = 0;
        qint64 overlayNs = 0;
        qint64 uniformNs = 0;
        qint64 recordNs = 0;
        qint64 cpuTotalNs = 0;
        qint64 gpuNs = 0;
        DrawBucketStats buckets[kDrawBucketCount];
    };

    Scene2DRenderer() = default;
    ~Scene2DRenderer();
    Scene2DRenderer(const Scene2DRenderer &) = delete;
    Scene2DRenderer &operator=(const Scene2DRenderer &) = delete;

    // --- Parallel geometry build (GeometryBuild.cpp) ---
    // buildCpuGeometry: brings every record up to date before a frame. First
    // the zoom callbacks of the records whose bounds meet the visible world
    // rectangle (touching counts; a rectangle without positive width and
    // height limits nothing) run with the device zoom on this thread; then
    // every record whose geometryDirty is set is tessellated, on the global
    // thread pool for 64 or more of them, and this call blocks until all are
    // done. Returns whether anything was tessellated.
    bool buildCpuGeometry(double zoom, const QRectF &visibleWorld);
    // traceTessellation: tessellates one dirty record on this (GUI) thread,
    // counted and timed in frameStats and, when the trace file is open,
    // bracketed by BEGIN and END lines there. A clean record is left alone.
    void traceTessellation(Renderable2D *r);

    // --- Scene index (Scene2DRendererIndex.cpp) ---
    // getRenderable: the record of id; with create, a new one when missing.
    Renderable2D *getRenderable(const UniqueId &id, bool create);
    // renderableChanged: re-index a record after its fields were written.
    void renderableChanged(const UniqueId &id);
    // removeRenderable: deletes the record of id and forgets it everywhere.
    // The id is taken by value: callers pass the record's own id
    // (removeRenderable(rec->id)), which must outlive the record's deletion.
    void removeRenderable(UniqueId id);
    // claimObject: makes `provider` the one view provider that draws the
    // object `id` in this renderer; false, changing nothing, while another
    // provider holds the object. A provider keys its records by its object's
    // id and deletes them when it goes, so a second provider of the object
    // would share them and delete them under the first. Claims are about
    // providers, not records: clear() keeps them.
    [[nodiscard]] bool claimObject(const UniqueId &id, const void *provider);
    // releaseObject: ends the claim of `provider` on `id`; a claim of another
    // provider stays.
    void releaseObject(const UniqueId &id, const void *provider);
    // objectClaimant: the provider that holds `id`, or null.
    [[nodiscard]] const void *objectClaimant(const UniqueId &id) const;
    // transformRenderables: apply t to the records' geometry in place.
    void transformRenderables(const QList<UniqueId> &ids, const QTransform &t);
    void beginBulkInsert();
    void endBulkInsert();
    // sceneBounds: union of the bounds of every shown record with area.
    [[nodiscard]] QRectF sceneBounds() const;
    // clear: deletes every record at once. View providers still holding
    // pointers to records must not read them afterwards; their destructors
    // look records up by id.
    void clear();

    void setTileKey(Renderable2D *r, qint64 key);
    // eraseFromZOrder: takes r out of the stacking order under its current zKey.
    void eraseFromZOrder(Renderable2D *r);
    void applyTransformInPlace(Renderable2D *r, const QTransform &t);
    [[nodiscard]] bool slicesStillValid(const Renderable2D *r) const;
    void releaseArenaSlices(Renderable2D *r);
    void releaseArenaBuffers();
    void releaseProjectionBuffers();
    void resetTiles();

    // isBig: wider or taller than a tile (such records live in the oversized bucket).
    [[nodiscard]] bool isBig(const Renderable2D *r) const;
    // centreTileKey: the tile key of the centre of r's bounds.
    [[nodiscard]] qint64 centreTileKey(const Renderable2D *r) const;
    // tileKeyForPoint: key of the tile holding a world point at the current tile size.
    [[nodiscard]] qint64 tileKeyForPoint(const QPointF &p) const;
    // isBaked: drawn from its tile's batch (opaque or arena geometry) rather
    // than one by one: no projected content and a solid fill or a stroke.
    [[nodiscard]] static bool isBaked(const Renderable2D *r);
    // markFullRebuild: everything must be rebuilt at the next tile update.
    void markFullRebuild();
    // returnToTile: make r's tile (or the oversized bucket) due for baking.
    void returnToTile(const Renderable2D *r);
    [[nodiscard]] const SpatialGridIndex &spatialIndex() const { return spatialGrid; }

    // Fowler-Noll-Vo style hash of fill indices that tells whether a baked
    // fill slice still matches the record's mesh.
    [[nodiscard]] static quint64 indexHash(const QList<quint32> &indices);

    // --- Depth table (Scene2DRendererDepth.cpp) ---
    void assignDepths();
    // depthTableRows: 4096-texel rows that hold two texels per slot below nextSlot.
    [[nodiscard]] int depthTableRows() const;

    // --- Selection highlight and preview lift (Scene2DRendererLift.cpp) ---
    void setSelectionHighlight(const QList<UniqueId> &ids, const QColor &color, double width);
    [[nodiscard]] bool beginPreviewLift(const QList<UniqueId> &ids);
    void endPreviewLift();
    // returnLiftedRecords: ends a requested or applied lift, sending every
    // lifted record back to its tile.
    void returnLiftedRecords();
    // liftIsActive: a lift is requested or applied.
    [[nodiscard]] bool liftIsActive() const { return liftPending || liftApplied; }

    // --- Projection ink (Scene2DRendererInk.cpp) ---
    // updateProjectionInk: once per frame after the tile update and arena
    // upload: patches the ink in place when only colours, opacities or
    // positions changed, else rebuilds it. Without a QRhi (or batch) only the
    // CPU side is built and no buffer exists.
    void updateProjectionInk(QRhiResourceUpdateBatch *batch, double dpr);
    void rebuildProjectionInk(QRhiResourceUpdateBatch *batch, double dpr);
    // patchProjectionInk: false when some changed renderable no longer fits
    // its place in the batch (a full rebuild is needed).
    [[nodiscard]] bool patchProjectionInk(QRhiResourceUpdateBatch *batch);
    // buildProjectionInk: the CPU half of a rebuild: sets inInk, the counts,
    // the depth band and inkEntries, and returns the merged meshes.
    [[nodiscard]] InkGeometry buildProjectionInk(double dpr);
    // drawsBefore: the order of the ink and of software painting: requested
    // z ascending (also before the stacking index has caught up), ties by creation.
    [[nodiscard]] static bool drawsBefore(const Renderable2D *a, const Renderable2D *b);

    // --- Software painting (Scene2DRendererPaint.cpp) ---
    // paint: draws what lies in worldRect into targetRect of the painter, in
    // stacking order, without a GPU (exports, snapshots). onlyIds, when given,
    // limits drawing to those ids; drawText draws text records as vector text
    // instead of their rendered image. The painter's state is restored.
    void paint(QPainter *painter, const QRectF &worldRect, const QRectF &targetRect,
               const std::unordered_set<UniqueId> *onlyIds = nullptr, bool drawText = false);
    // renderToImage: a premultiplied ARGB image of size filled with background
    // and the scene of worldRect painted over it (text from its rendered image).
    [[nodiscard]] QImage renderToImage(const QRectF &worldRect, const QSize &size, const QColor &background,
                                       const std::unordered_set<UniqueId> *onlyIds = nullptr);

    // --- Batched vertex arenas (Scene2DRendererArenas.cpp) ---
    // compactArenas: rebuilds both arenas without the vertices nobody owns.
    void compactArenas();
    // uploadArenas: compacts when worthwhile, grows the GPU arena buffers and
    // queues the dirty ranges. Without a QRhi only the compaction runs.
    void uploadArenas(QRhiResourceUpdateBatch *updates);
    // buildArenaIndexBuffers: index buffers drawing the visible tiles' arena
    // members back to front; skipped when neither the tiles nor the arena
    // layout changed since the last build.
    void buildArenaIndexBuffers(QRhiResourceUpdateBatch *updates, const std::vector<const TileBatch *> &visibleTiles);
    // The frame's collection (drawCollection, drawList): whether the last one
    // still stands for this view, and the two walks that make a new one.
    bool drawCollectionStands(const QRectF &visible, double zoom) const;
    void collectVisibleTiles(const QRectF &visible);
    void collectDrawList(const QRectF &visible, double zoom);
    // arenaDrawIndices: the fill and stroke index lists that
    // buildArenaIndexBuffers uploads for these tiles (plus the oversized bucket).
    void arenaDrawIndices(const std::vector<const TileBatch *> &visibleTiles, std::vector<quint32> &fillIndices,
                          std::vector<quint32> &strokeIndices);
    // resetArenas: empties both arenas (scene reset, full tile rebuild): no
    // freed vertices, no index counts, no dirty range; a new generation.
    void resetArenas();
    // markFillArenaDirty / markStrokeArenaDirty: widen the range the next
    // arena upload sends to cover [offset, offset + count).
    void markFillArenaDirty(qint64 offset, qint64 count);
    void markStrokeArenaDirty(qint64 offset, qint64 count);

    // --- Screen tiles (Scene2DRendererTiles.cpp) ---
    // standardTileSize: 16 grid cells, clamped into [4096, 1e8] world units.
    [[nodiscard]] double standardTileSize() const;
    // batchOf: the batch r is baked into (oversized bucket or its tile); null
    // when r is not placed or its tile has no record.
    [[nodiscard]] TileBatch *batchOf(const Renderable2D *r);
    // markTileOfDirty: make r's tile (or the oversized bucket) due for baking.
    void markTileOfDirty(const Renderable2D *r) { returnToTile(r); }
    // tileList: every entry of tiles as (key, batch) in one array, in the map's
    // order, for the passes of every frame that walk all tiles: rebuilt when
    // tiles gained or lost an entry (code that does so sets tileListStale).
    [[nodiscard]] const std::vector<std::pair<qint64, TileBatch *>> &tileList();

    // --- Tile baking (Scene2DRendererBake.cpp) ---
    // bakeRenderable: appends r's opaque parts to the geometry and lists it
    // for the arenas or for individual drawing. Writes only r and geometry,
    // so different tiles bake on different threads.
    static void bakeRenderable(Renderable2D *r, TileGeometry &geometry, double devicePixelRatio);
    void placeInArena(Renderable2D *r, double devicePixelRatio);
    void placeArenaMembers(TileGeometry &geometry, double devicePixelRatio);
    // uploadTileGeometry: places the arena members, moves the geometry into
    // the (empty) tile and creates its GPU buffers when a QRhi is present.
    void uploadTileGeometry(QRhiResourceUpdateBatch *updates, TileGeometry &geometry, TileBatch &tile,
                            double devicePixelRatio);

    // --- Partial, in-place and lift tile updates (Scene2DRendererTileUpdate.cpp) ---
    void rebuildDirtyTiles(QRhiResourceUpdateBatch *updates, double devicePixelRatio);
    void patchMovedRenderables(QRhiResourceUpdateBatch *updates, double devicePixelRatio);
    void updateOversizedInPlace(QRhiResourceUpdateBatch *updates, double devicePixelRatio);
    void applyPreviewLift(QRhiResourceUpdateBatch *updates, double devicePixelRatio);
    void eraseFromTile(Renderable2D *r, QRhiResourceUpdateBatch *updates);
    [[nodiscard]] static bool isLiftBakeable(const Renderable2D *r);
    [[nodiscard]] bool patchStrokeArena(Renderable2D *r, const std::vector<StrokeBatchVertex> &vertices);
    // rewriteInPlace: regenerates r's vertices over its existing slices in
    // batch (or the arenas); false when some part no longer fits its slice.
    [[nodiscard]] bool rewriteInPlace(Renderable2D *r, TileBatch &batch, QRhiResourceUpdateBatch *updates,
                                      double devicePixelRatio);

    // --- Tile update and full rebuild (Scene2DRendererTileRebuild.cpp) ---
    // updateTiles: brings every tile up to date once per frame by the
    // cheapest correct path (in place, dirty tiles, or everything).
    void updateTiles(QRhiResourceUpdateBatch *updates, double devicePixelRatio, const QRectF &visibleRect);
    void rebuildTilesFull(QRhiResourceUpdateBatch *updates, double devicePixelRatio, const QRectF &visibleRect);

    // --- GPU resources and switches (Scene2DRendererGpu.cpp) ---
    // initResources: binds the QRhi and creates the pipelines for the render
    // target; every GPU object is then rebuilt lazily.
    void initResources(QRhi *newRhi, QRhiRenderPassDescriptor *renderPass, int sampleCount);
    // releaseResources: drops every GPU object; CPU state stays.
    void releaseResources();
    // readEnvironmentSwitches: the VORN_GPU_* / VORN_PROJ_* variables with
    // their defaults and clamps; ensureEnvironmentSwitches reads them once.
    void readEnvironmentSwitches();
    void ensureEnvironmentSwitches();
    // uploadRenderableBuffers / uploadTexture: r's own buffers and image
    // texture, queued into the frame's batch.
    void uploadRenderableBuffers(Renderable2D *r, QRhiResourceUpdateBatch *updates);
    void uploadTexture(Renderable2D *r, QRhiResourceUpdateBatch *updates);
    // uploadDepthTable: the whole depth table into the pipelines' texture when dirty.
    void uploadDepthTable(QRhiResourceUpdateBatch *updates);
    // releaseRenderableGpuResources: every record's buffers, texture and bindings.
    void releaseRenderableGpuResources();

    // --- Selection highlight mesh (Scene2DRendererHighlight.cpp) ---
    // rebuildSelectionHighlight: one stroke mesh for every selected outline,
    // rebuilt only when selectionDirty is set.
    void rebuildSelectionHighlight(QRhiResourceUpdateBatch *updates);
    void releaseSelectionHighlight();

    // --- Frame recording (Scene2DRendererFrame.cpp) ---
    // render: brings the GPU state up to date and records one render pass of
    // the scene at this camera, background shapes first and chrome last.
    // Records nothing without a QRhi, ready pipelines, cb or rt.
    void render(QRhiCommandBuffer *cb, QRhiRenderTarget *rt, const Camera2D &camera, const QColor &clearColor,
                const QSize &pixelSize, double devicePixelRatio, const QList<ChromeShape> &chrome,
                const QList<ChromeShape> &background);

    // --- Render diagnostics (Scene2DRendererDiagnostics.cpp) ---
    // tileDebugInfo: the tile grid with the marks of the last frame (the
    // marks are filled only while tileDebugEnabled is set).
    [[nodiscard]] TileDebugInfo tileDebugInfo() const;
    // buildProjDepthDebugScene: adds the seven boxes of the projection-depth
    // debug scene above every ordinary renderable; ensureProjDepthDebugScene
    // does so once per scene.
    void buildProjDepthDebugScene();
    void ensureProjDepthDebugScene();
    void addProjDepthDebugBox(const QPointF &centre, const QSizeF &size, double depth, const QColor &fill,
                              const QColor &edge);

    // --- Chrome and background shapes (ChromeShapes.cpp) ---
    // uploadChrome: per shape a record with its buffers and uniform slots.
    void uploadChrome(const QList<ChromeMesh> &meshes, QList<ChromeDraw> &draws, ChromeUploadContext &context);
    // drawChrome: fills by stencil-then-cover, then strokes, in list order.
    void drawChrome(const QList<ChromeDraw> &draws, DrawBucket bucket, FramePassState &pass);
    void releaseChromeBuffers();

    // ---- State, in declaration order ----
    QRhi *rhi = nullptr;
    CanvasPipelines pipelines;
    std::unordered_map<UniqueId, Renderable2D *> renderables;
    std::unordered_map<UniqueId, const void *> objectClaims;
    quint64 nextSequence = 1;
    SpatialGridIndex spatialGrid;
    qint32 bulkDepth = 0;
    std::vector<UniqueId> pendingGridIds;
    QList<Renderable2D *> drawList;
    // drawRevision: bumped by every change that can alter which records a
    // frame collects or how they sort (records, tile membership, lifts). A
    // frame whose camera, lift and revision match the last collection reuses
    // its tiles and its sorted draw list instead of walking every record of
    // every visible tile again: a steady frame touches only what it draws.
    quint64 drawRevision = 0;
    void touchDrawList() { ++drawRevision; }
    // DrawView: what besides the records decides a collection.
    struct DrawView
    {
        QRectF visible;
        double zoom = 0.0;
        bool liftApplied = false;
        QMatrix4x4 liftTransform; // the identity while no lift is applied
        bool noCull = false;
        bool noSort = false;
        bool operator==(const DrawView &other) const
        {
            return visible == other.visible && zoom == other.zoom && liftApplied == other.liftApplied
                && liftTransform == other.liftTransform && noCull == other.noCull && noSort == other.noSort;
        }
    };
    DrawView drawView(const QRectF &visible, double zoom) const;
    struct DrawCollection
    {
        bool valid = false;
        quint64 revision = 0;
        DrawView view;
        std::vector<const TileBatch *> keptTiles;
        bool drawOversized = false;
        qint32 recordsInView = 0;
        qint32 culled = 0;
        // Positions in drawList of the records a frame must visit: those with
        // a zoom callback, pending geometry, buffer or texture work, or
        // texture bindings. The others ask nothing of a frame until they
        // change, and a change bumps drawRevision.
        std::vector<qint32> active;
    };
    DrawCollection drawCollection;
    // DrawSortEntry: a collected record with its sort key and whether it has
    // per-frame work (see DrawCollection::active).
    struct DrawSortEntry
    {
        double z;
        quint64 sequence;
        Renderable2D *record;
        bool active;
    };
    QList<DrawSortEntry> sortScratch;
    QHash<ImageUniformKey, qint32> imageUniformSlots;
    QList<ChromeDraw> chromeDraws;
    QList<ChromeDraw> backgroundDraws;
    bool fullRebuild = true;
    std::set<Renderable2D *, ZOrderLess> zOrder;
    bool zOrderChanged = false;
    std::vector<float> depthTable;
    bool depthTableDirty = false;
    std::vector<qint32> freeSlots;
    qint32 nextSlot = 0;
    std::unordered_map<qint64, std::vector<Renderable2D *>> tileMembers;
    std::unordered_set<UniqueId> quickChangedIds;
    bool quickFullSync = true;
    bool quickMembershipChanged = false;
    std::unordered_set<UniqueId> viewerChangedIds;
    bool viewerFullSync = true;
    // The 3D view's change log: ids of records changed, moved or removed since
    // its last rebuild, and whether records were created or removed (or the
    // renderer cleared) since then. The 3D view empties both.
    std::unordered_set<UniqueId> view3DChangedIds;
    bool view3DStructureChanged = true;
    double tileSize = 0.0;
    std::unordered_map<qint64, TileBatch> tiles;
    TileBatch oversizedTile;
    // The shared GPU pages of the tiles' baked geometry (TileBatch ranges).
    TileBufferPool tilePool;
    std::vector<std::pair<qint64, TileBatch *>> tileListCache;
    bool tileListStale = true;
    bool tilesInvalid = true;
    std::unordered_set<qint64> dirtyTiles;
    bool oversizedChanged = false;
    std::vector<Renderable2D *> rebuildScratch;
    qint32 rankedCount = 0;
    std::unordered_set<UniqueId> selectedIds;
    QColor selectionColor;
    double selectionWidth = 2.0;
    // darkGround: the view shows its records over a dark ground (the design
    // canvas of the Dark theme), so providers show black and white inks swapped
    // (groundInk). Exports and sheets keep it false.
    bool darkGround = false;
    bool selectionDirty = false;
    QRhiBuffer *highlightVertexBuffer = nullptr;
    QRhiBuffer *highlightIndexBuffer = nullptr;
    qint32 highlightIndexCount = 0;
    QMatrix4x4 liftTransform;
    QRhiBuffer *inkFillVertexBuffer = nullptr;
    QRhiBuffer *inkFillIndexBuffer = nullptr;
    QRhiBuffer *inkStrokeVertexBuffer = nullptr;
    QRhiBuffer *inkStrokeIndexBuffer = nullptr;
    qint32 inkFillIndexCount = 0;
    qint32 inkStrokeIndexCount = 0;
    bool projectionDirty = true;
    std::unordered_set<UniqueId> changedProjectionIds;
    qint32 inkRenderableCount = 0;
    qint32 projectionCount = 0;
    double inkDevicePixelRatio = 0.0;
    bool projDepthDebugSceneBuilt = false;
    qint32 projDepthDebugBoxCount = 0; // boxes added by the current debug scene build
    float inkDepthLow = 0.0f;
    float inkDepthHigh = 1.0f;
    bool inkBuilt = false;
    QHash<UniqueId, InkEntry> inkEntries;
    bool renderSuppressed = false;
    // Set by the canvas view around bulk edits whose renderables it moves
    // itself: view providers then skip their rebuild on objectChanged.
    bool updatesSuppressed = false;
    std::vector<Renderable2D *> inPlaceMoved;
    std::vector<Renderable2D *> changedOversized;
    TileBatch liftedBatch;
    std::vector<Renderable2D *> liftedRenderables;
    bool liftApplied = false;
    bool liftPending = false;
    double bakedPixelRatio = 0.0;
    double devicePixelRatio = 1.0;
    // Batched vertex arenas.
    std::vector<FillBatchVertex> fillArena;
    std::vector<StrokeBatchVertex> strokeArena;
    qint64 freedFillCount = 0;
    qint64 freedStrokeCount = 0;
    qint64 fillDirtyBegin = -1;
    qint64 fillDirtyEnd = -1;
    qint64 strokeDirtyBegin = -1;
    qint64 strokeDirtyEnd = -1;
    QRhiBuffer *fillArenaBuffer = nullptr;
    QRhiBuffer *strokeArenaBuffer = nullptr;
    qint64 fillArenaCapacity = 0;
    qint64 strokeArenaCapacity = 0;
    QRhiBuffer *arenaFillIndexBuffer = nullptr;
    QRhiBuffer *arenaStrokeIndexBuffer = nullptr;
    qint64 arenaFillIndexCapacity = 0;
    qint64 arenaStrokeIndexCapacity = 0;
    qint32 arenaFillIndexCount = 0;
    qint32 arenaStrokeIndexCount = 0;
    quint64 arenaGeneration = 0;
    quint64 indexedGeneration = 0;
    std::vector<const void *> indexedTiles;
    std::vector<Renderable2D *> arenaMemberScratch;
    std::vector<quint32> arenaIndexScratch;
    FrameStats frameStats;
    bool tileDebugEnabled = false;
    std::unordered_set<qint64> drawnTileKeys;
    std::unordered_set<qint64> rebuiltTileKeys;
    bool oversizedDrawn = false;
    bool oversizedRebuilt = false;
    double lastZoom = -1.0;
    bool repaintRequested = false;
    bool tilesDeferred = false;
    // Environment switches, read once per renderer.
    bool switchesRead = false;
    bool noCull = false;
    bool noSort = false;
    bool noInPlace = false;
    bool projDepth = true;
    bool projDepthDebug = false;
    float projStrokeBias = 0.0f;
    float projTieStep = 0.0f;
    float projBandMin = 0.0f;
    qint32 projTieCycle = 8;
    float projZShade = 0.0f;
};

} // namespace Vorn
