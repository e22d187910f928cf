#pragma once

#include "render2d/Camera2D.h"
#include "render2d/ChromeShape.h"
#include "render2d/InputBindingMap.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/ContainerEditEntry.h"
#include "render2d/canvas/RulerGuide.h"
#include "render2d/canvas/SnapEngine.h"
#include "render2d/canvas/SnapResult.h"
#include "render2d/SymbolOutline.h"
#include "render2d/canvas/PreviewGhosts.h"
#include "render2d/TextViewProvider.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/TextObject.h"
#include "scene/data/Viewport.h"
#include "app/services/SnapSettings.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneTransform.h"
#include "scene/data/UniqueId.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QWheelEvent;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QPushButton;
class QRhiCommandBuffer;
class QTimer;

namespace Vorn {

class Actor;
class Asset;
class CanvasRenderWindow;
class CanvasTextEditor;
class ChromeHoverForwarder;
class DataTagInstance;
struct FillGradient;
class TextObject;
class Document;
class DocumentObject;
class DocumentStore;
class GeneralSceneDescription;
class InlineTextEditor;
class PaperProperties;
class SceneGroup;
class SceneObject;
class SceneObject2D;
class SelectionModel;
class TextViewProvider;
class Tool;
class ViewProvider;
class Viewport;
class ViewportRender;
class ViewportViewProvider;
class Viewport3DRenderSource;

// Canvas2DView: the drafting view. A widget that shows one canvas of one
// document (model space, or the scene of one sheet) through its own 2D GPU
// renderer and camera, and is the host of the selection, the stacking and
// grouping commands, container editing, snapping, the chrome, and the
// pointer, wheel and keyboard handling of the canvas.
//
// Qt 6.4 has no QRhiWidget: the view embeds a CanvasRenderWindow that renders
// through the view's initialize / render / releaseResources and passes its
// input events on to the view's handlers. Every view runs on the GUI thread.
// Operations are split over files by concern (Canvas2DViewSelection.cpp,
// Canvas2DViewMouse.cpp, ...). The view's state is public because the panels
// around it, the tools' host code and the main window read parts of it.
class Canvas2DView : public QWidget
{
    Q_OBJECT

public:
    // The ids of the canvas action table.
    enum CanvasAction : qint32 {
        ActionSelect = 1,
        ActionBoxSelect = 2,
        ActionMove = 3,
        ActionAddToSelection = 4,
        ActionRemoveFromSelection = 5,
        ActionContextMenu = 6,
        ActionDeselect = 7,
        ActionDelete = 8,
        ActionPan = 9,
        ActionZoom = 10,
    };

    explicit Canvas2DView(QWidget *parent = nullptr);
    ~Canvas2DView() override;

    // ---- What the view shows (core)
    virtual void setDocument(Document *doc);
    void setDocumentStore(DocumentStore *store);
    void setCanvas(GeneralSceneDescription *canvas);
    void setPaperProperties(PaperProperties *paper);
    void setSheetMode(bool on);
    void setSelectionModel(SelectionModel *model);
    [[nodiscard]] QRectF paperRect() const;
    void requestRefresh();
    void scheduleContentChanged();
    void scheduleRepaint();
    void updatePaperRenderable();
    void syncCameraViewport();
    // recordInteractTiming: one sample of a traced activity (label at most
    // seven characters); one line per 30 samples.
    void recordInteractTiming(int &count, double &totalMs, double &maxMs, const QString &label, double ms);
    [[nodiscard]] CanvasRenderWindow *renderWindow() const { return renderSurface; }
    [[nodiscard]] QWidget *renderContainer() const { return renderWidget; }

    // ---- Selection and picking
    [[nodiscard]] QList<DocumentObject *> selectedObjects() const;
    [[nodiscard]] QList<DocumentObject *> directlySelectedObjects() const;
    void setSelectedObjects(const QList<DocumentObject *> &objects);
    void collectLeafIds(DocumentObject *object, QList<UniqueId> &ids) const;
    [[nodiscard]] QRectF selectionBounds() const;
    [[nodiscard]] QRectF selectedObjectsBounds() const;
    [[nodiscard]] UniqueId pickObjectAt(const QPointF &world, UniqueId *blocked = nullptr) const;
    [[nodiscard]] DocumentObject *pickTarget(DocumentObject *object) const;
    [[nodiscard]] SceneObject *objectUnderCursor(QPointF *world = nullptr) const;
    [[nodiscard]] bool cursorScenePos(QPointF *world) const;
    [[nodiscard]] bool isSelectionBlocked(const UniqueId &id) const;
    [[nodiscard]] bool belongsToView(DocumentObject *object) const;
    [[nodiscard]] QImage renderObjectThumbnail(DocumentObject *object, int size);

    // ---- Camera, zoom and rulers
    void zoomToRect(const QRectF &rect, double margin);
    void setView(const QPointF &centre, double zoom, double rotation);
    [[nodiscard]] QRectF contentBounds() const;
    bool zoomToExtents();
    bool zoomToSelection();
    bool zoomToPaper();
    [[nodiscard]] QList<QPointF> densestCells(int n) const;
    void setTileDebugEnabled(bool on);
    void beginGuideDrag(int orientation);
    void updateGuideDrag(const QPoint &globalPos);
    void endGuideDrag(const QPoint &globalPos);

    // ---- Chrome
    [[nodiscard]] ChromeShapeList buildOverlayShapes();
    [[nodiscard]] ChromeShapeList buildGridShapes() const;
    void setGuidesVisible(bool visible);
    // dataTagTargetBounds: the world rectangle that stands for an object as a
    // data tag target (seen through the viewport when one is given), grown by
    // 3 pixels; null when the object has none.
    [[nodiscard]] QRectF dataTagTargetBounds(DocumentObject *object, Viewport *viewport) const;
    // updateTileFlashes: once per frame while tile debug is on.
    void updateTileFlashes();
    void appendInferenceLine(ChromeShapeList &shapes, const std::pair<qint32, qint32> &line, const QPointF &origin) const;
    void appendInferenceMarker(ChromeShapeList &shapes, const QPointF &at) const;
    void appendGuideLine(ChromeShapeList &shapes, const RulerGuide &guide) const;
    // pixels: n screen pixels in world units at the current zoom.
    [[nodiscard]] double pixels(double n) const;

    // ---- Snapping
    QPointF resolveSnap(const QPointF &point, bool updateMarker, SnapEngine::SnapStats *stats = nullptr,
                        const QSet<UniqueId> *excludedIds = nullptr);
    QPointF resolveAxisSnap(const QPointF &point, bool updateMarker);
    // snapThroughViewport: the snap of a sheet point in the model a sheet
    // viewport shows, mapped back onto the sheet; false when it gives none.
    bool snapThroughViewport(Viewport *viewport, const QPointF &point, SnapEngine::SnapStats *stats,
                             SnapResult *result);
    // snapThroughViewport3D: the nearest projected corner of an object a 3D
    // viewport shows, within 12 pixels of the point.
    bool snapThroughViewport3D(Viewport *viewport, const QPointF &point, SnapResult *result) const;
    QPointF constrainToAxis(const QPointF &point, bool updateMarker);
    void trackHoverDwell(const QPoint &pixel, const SnapResult &snap);
    void cancelHoverDwell();
    void clearAcquiredPoints();
    void dropAcquiredPointsOf(const UniqueId &id);
    void syncAcquiredPointConnections();

    // ---- Commands
    void restackSelection(const QString &undoText, int which);
    bool deleteSelection();
    // renderRegionToImage: the canvas's picture of a world rectangle at the
    // pixel size; only the hidden render view (chromeSuppressed) renders.
    [[nodiscard]] QImage renderRegionToImage(const QRectF &world, const QSize &pixels, const QColor &background);
    // flattenPixelSize: the flatten resolution for world bounds, at most 4096 a side.
    [[nodiscard]] static QSize flattenPixelSize(const QSizeF &bounds);
    void duplicateSelection(SceneObject *object);
    void updateMoveDrag(const QPointF &world);
    void clearMoveDrag();
    void abortPendingDrag();
    void linkGroupChildren(const QList<SceneGroup *> &groups);

    // ---- View providers
    void rebuildViewProviders();
    [[nodiscard]] virtual bool filterObject(DocumentObject *object) const;
    [[nodiscard]] ViewProvider *viewProviderFor(DocumentObject *object) const;
    [[nodiscard]] bool hasViewProvider(DocumentObject *object) const;
    void refreshCategoryView();

    // ---- Overlay widgets
    // setSnapSettingsOverlay: the snapping panel's floating window over this
    // canvas (made by the panels); hover over it keeps reaching the canvas, and
    // showToolOptions receives the transform tool whose steps it shows.
    void setSnapSettingsOverlay(QWidget *overlay, std::function<void(Tool *)> showToolOptions);
    void setChromeHoverCallback(std::function<bool(QPoint)> predicate);
    void positionSnapSettingsOverlay();
    void setOverlayHost(QWidget *host);
    void clearDragGhostIfShown();
    struct HoverFrameTiming
    {
        qint64 snapNs = 0;
        qint64 overlayNs = 0;
        SnapEngine::SnapStats snapStats;
    };
    // measureHoverFrame: the cost of one hover at a world point: its snap
    // search and the overlay build (the hover bench).
    HoverFrameTiming measureHoverFrame(const QPointF &world);

    // ---- Drag and drop
    void buildSymbolDragGhost(const QString &symbolId, const QPointF &cursor);
    void buildPayloadDragGhost(const QByteArray &payload, const QPointF &cursor);
    void clearDragGhost();
    // fillableShapeAt: the topmost visible closed 2D shape under the point (a
    // texture drop's target), or null.
    [[nodiscard]] SceneObject2D *fillableShapeAt(const QPointF &world) const;
    void placeDroppedFixture(const QPointer<Asset> &asset, const QPointer<Document> &doc, const QPointF &world,
                             const QString &id);

    // ---- Category view modes
    void reportObjectTypeFiltering(DocumentObject *object);
    void reportSelectionBlocked(const UniqueId &blocked);
    // forceSelect: makes the object's faded organisation items active and
    // selects it (the context menu's "Force Select").
    void forceSelect(const UniqueId &id);

    // ---- Container editing
    void pushContainerEdit(const ContainerEditEntry &entry);
    void enterGroupEdit(SceneGroup *group);
    void exitContainerEdit();
    void exitAllContainerEdits();
    void finishEditing();
    void computeEditScopeIds();
    void refreshEditScopeEmphasis();
    [[nodiscard]] DocumentObject *containerToEnter(DocumentObject *object) const;
    [[nodiscard]] bool canEnterContainer(DocumentObject *object) const;
    bool openContainerOnDoubleClick(DocumentObject *object);
    void enterNestedEdit(DocumentObject *object);
    void openContainer(DocumentObject *object);
    [[nodiscard]] QString updateEditBanner() const;
    void updateEditModeChrome();
    void enterAssetEdit(Asset *asset, Actor *instance);
    void enterAssetEditForSelection(Asset *asset);
    [[nodiscard]] Actor *actorForAsset(Asset *asset) const;
    [[nodiscard]] Asset *editedAsset() const;
    // showEditedAssetParts: providers for the edited asset's parts, drawn
    // through the edit's placement while the level is open.
    void showEditedAssetParts();
    void addSelectionToContainer(const QList<DocumentObject *> &objects, bool joinLastStep);
    void addSelectionToContainer(DocumentObject *object, bool joinLastStep);
    // redirectToTagFieldEdit: text inside a data tag instance is edited in the
    // tag field editor instead of in place (announced by tagFieldEditRequested).
    bool redirectToTagFieldEdit(TextViewProvider *provider);
    // openTagFieldEditor: the tag field popup for the fields of the text's
    // tokens, at the pointer; it replaces an earlier one. Nothing when the text
    // has no field or no popup can be made (see CanvasTextFieldServices).
    void openTagFieldEditor(DataTagInstance *tag, TextObject *text);
    void editTextObject(DocumentObject *object);

    // ---- Sheet viewports: the render host renders the viewports of sheet views
    void setViewportRenderHost(Canvas2DView *host);
    // setViewport3DSource: the source of 3D sheet viewports; the render host
    // is given the same source, since it renders for this view.
    void setViewport3DSource(Viewport3DRenderSource *source);
    void registerViewportProvider(ViewportViewProvider *provider);
    void unregisterViewportProvider(ViewportViewProvider *provider);
    void invalidateViewportRenders(bool dropStored);
    int flushViewportRenders(bool force);
    void adoptStoredViewportRenders();
    void notifyViewportSourceChanged(const UniqueId &id);
    void dropCachedViewportRender(const UniqueId &viewportId);
    void storeViewportRender(const UniqueId &viewportId, const ViewportRender &entry);
    void storeSheetPreview(const UniqueId &sheetId, const QImage &image);
    [[nodiscard]] QImage storedSheetPreview(const UniqueId &sheetId) const;
    [[nodiscard]] QImage renderSheetThumbnail(int maxEdge);

    // ---- Sheet viewports and their view editing
    [[nodiscard]] bool viewportCropEditActive() const;
    [[nodiscard]] bool viewportCameraEditActive() const;
    [[nodiscard]] Viewport *cropEditViewport() const;
    // beginViewportCameraEdit: edits what the viewport shows: its crop for a 2D
    // viewport, the camera of a 3D one in an interactive 3D view laid over it
    // (false when the 3D source has no view to make one from).
    bool beginViewportCameraEdit(Viewport *viewport);
    bool beginViewportCropEdit(Viewport *viewport);
    void finishViewportCropEdit(bool commit);
    void cancelViewportCropEdit();
    void finishViewportCameraEdit(bool commit);
    // applyEditedCamera: the camera the editor reports (target in model
    // coordinates), written into the edited viewport inside the edit's step.
    void applyEditedCamera(double yawDeg, double pitchDeg, double dist, const glm::dvec3 &target, bool ortho);
    // placeViewportCameraEditor: keeps the camera editor exactly over the
    // edited viewport's visible shape.
    void placeViewportCameraEditor();
    [[nodiscard]] QWidget *viewportCameraEditor() const { return cameraEditor; }
    void switchViewportEditKind();
    void selectEditedViewport();
    void updateViewportEditHint();
    void placeViewportEditHint();
    // The gradient handles of the single selected object's gradient fill in
    // world points (start or centre, end or radius); false when it has none.
    bool gradientHandles(SceneObject2D **object, FillGradient *gradient, QPointF *start, QPointF *end) const;
    [[nodiscard]] int gradientHandleAt(const QPointF &world) const;
    void dragGradientHandle(int index, const QPointF &world);
    // objectSeenThroughViewport: the outermost object the viewport shows at a
    // sheet point, or null.
    [[nodiscard]] UniqueId objectSeenThroughViewport(Viewport *viewport, const QPointF &world) const;
    void placeEditOverlays();

    // ---- Tool hosting
    // setActiveTool: the tool that receives the canvas's events (null for
    // none). The view never owns it; a 3D-only tool leaves the canvas without one.
    void setActiveTool(Tool *tool);
    void cancelActiveTool();
    [[nodiscard]] QTransform activeToolPreviewTransform() const;
    void updateMoveReadout();
    void setNumberingPreview(const QList<DocumentObject *> &objects);
    // confirmPointFromKeyboard: replays the pointer to a drawing tool that has
    // placed its first point (after an axis key or a snap settings change).
    void confirmPointFromKeyboard();
    // pickObjectForTool: the object a tool means at a world point: seen through
    // a sheet viewport there, else the pick target; never a paperwork object.
    [[nodiscard]] DocumentObject *pickObjectForTool(const QPointF &world);
    void updateToolWarning();
    [[nodiscard]] Viewport *viewportAt(const QPointF &world);
    // Brings the list of the document's viewports up to date when it is stale.
    void refreshViewportIdCache();
    [[nodiscard]] Viewport *selectedViewportAt(const QPointF &world) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // ---- Input
    [[nodiscard]] bool isSelectToolActive() const;
    bool buildContextMenu(const QPoint &globalPos, const UniqueId &blocked);
    [[nodiscard]] DataTagInstance *enclosingDataTagInstance(DocumentObject *object) const;
    void selectDetachedTags();
    void publishInputHints();
    [[nodiscard]] InputHints currentInputHints() const;

    // ---- State (see the class comment)
    Scene2DRenderer renderer;
    Camera2D camera;
    QColor backgroundColour{30, 30, 30};
    Document *document = nullptr;
    DocumentStore *documentStore = nullptr;
    GeneralSceneDescription *canvas = nullptr;
    PaperProperties *paper = nullptr;
    QMetaObject::Connection paperConnection;
    bool sheetMode = false;
    bool initialFitDone = false;
    bool chromeSuppressed = false;
    bool contentChangedPending = false;
    UniqueId paperRenderableId = UniqueId::create();
    InputBindingMap inputBindings;
    bool traceInteract = false;
    int snapTraceCount = 0;
    double snapTraceTotalMs = 0.0;
    double snapTraceMaxMs = 0.0;
    int overlayTraceCount = 0;
    double overlayTraceTotalMs = 0.0;
    double overlayTraceMaxMs = 0.0;
    int msaaSamples = 4;

    // Providers and object connections.
    QHash<UniqueId, ViewProvider *> providers;
    QHash<UniqueId, QMetaObject::Connection> objectConnections;
    bool rebuildingProviders = false;
    bool previewLiftActive = false;
    QList<UniqueId> previewLiftIds;

    // Selection.
    QSet<UniqueId> selectedIds;
    QSet<UniqueId> viewportPickedIds;
    UniqueId pickViewportId;
    UniqueId highlightedViewportId;
    SelectionModel *sharedSelection = nullptr;
    bool sharedSelectionBusy = false;
    bool sharedSyncPending = false;
    bool selectionPublishPending = false;
    QList<UniqueId> viewportIdCache;
    bool viewportIdCacheDirty = true;

    // Snapping.
    SnapSettings snapSettings;
    SnapResult currentSnap;
    bool snapMarkerVisible = false;
    int axisLock = -1;
    QTimer *acquireDwellTimer = nullptr;
    SnapResult acquireCandidate;
    QPoint acquireCandidatePixel{0, 0};
    QHash<UniqueId, QMetaObject::Connection> acquiredConnections;
    // gridVisible: the grid switch (GridSettings of the application once it
    // is installed); it also makes the origin and its axes snap targets.
    bool gridVisible = true;

    // Pointer state.
    bool viewPanActive = false;
    QPoint viewPanLastPixel{0, 0};
    bool marqueeActive = false;
    bool marqueeAdd = false;
    bool marqueeRemove = false;
    QPointF marqueeStart{0.0, 0.0};
    QPointF marqueeEnd{0.0, 0.0};
    QPointF lastCursorPixel{0.0, 0.0};
    bool cursorInside = false;
    int gradientHandleIndex = -1;
    int draggedGuideIndex = -1;

    // Move drag of a fresh duplicate.
    bool moveDragActive = false;
    QList<QPointer<SceneObject>> moveDragObjects;
    QList<UniqueId> moveDragIds;
    QList<SceneTransform> moveDragSnapshots;
    QPointF moveDragOrigin{0.0, 0.0};

    // Drag ghost: the outline of a dragged symbol, merged by style.
    bool dragGhostActive = false;
    QList<SymbolOutlineShape> dragGhostShapes;
    QPointF dragGhostPosition{0.0, 0.0};
    QString dragGhostKey;

    // Guides and tile debug.
    QList<RulerGuide> guides;
    bool guideDragActive = false;
    int guideDragOrientation = 1;
    double guideDragPosition = 0.0;
    bool guidesVisible = true;
    bool tileDebugEnabled = false;
    // A tile re-baked in a frame flashes for 18 frames (red full, orange partial).
    struct TileFlash
    {
        int framesLeft = 0;
        bool fullRebuild = false;
    };
    QHash<qint64, TileFlash> tileFlashes;
    TileFlash oversizedFlash;
    bool tileFlashPending = false;
    // The data tags tool's target rectangles: built for one style over a
    // rectangle twice the view's size each way, reused for 750 ms while the
    // view stays inside it, rebuilt at once when an object joins or leaves.
    struct DataTagTargetCache
    {
        QPainterPath path;
        UniqueId styleId;
        QRectF covered;
        bool dirty = true;
        QElapsedTimer age;
        int count = 0;
    };
    DataTagTargetCache dataTagTargetCache;

    // Container editing.
    QList<ContainerEditEntry> containerEditStack;
    QSet<UniqueId> editScopeIds;
    QWidget *editBanner = nullptr;
    QLabel *editBreadcrumb = nullptr;
    QPushButton *editModeToggle = nullptr;
    QWidget *overlayHost = nullptr;
    InputHints publishedHints;

    // Overlay widgets.
    QPointer<QWidget> snapSettingsOverlay;
    std::function<void(Tool *)> snapOverlayToolSetter;
    // Owned by the overlay it serves; guarded, since the overlay can go first.
    QPointer<ChromeHoverForwarder> hoverForwarder;

    // In-place text editing (created with the view, lives as long).
    CanvasTextEditor *textEditor = nullptr;
    QPointer<QWidget> tagFieldPopup;

    // Tool hosting.
    Tool *activeTool = nullptr;
    QList<QMetaObject::Connection> toolConnections;
    QLabel *moveReadout = nullptr;
    QList<UniqueId> numberingPreviewIds;
    QString toolWarning;
    // The offset of the select tool's drag anchor (snap reference of its drag).
    QPointF selectAnchorOffset{0.0, 0.0};

    // Sheet viewports.
    Canvas2DView *viewportRenderHost = nullptr;
    // The source that 3D sheet viewports render with (installed by the
    // application; not owned). See setViewport3DSource.
    Viewport3DRenderSource *viewport3DSource = nullptr;
    QSet<ViewportViewProvider *> registeredViewportProviders;
    QSet<ViewportViewProvider *> viewportPassRendered;
    QTimer *viewportIdleTimer = nullptr;
    QTimer *viewportPumpTimer = nullptr;
    bool viewportRetryPending = false;
    int viewportRetryCount = 0;
    bool bulkViewportInvalidated = false;

    // Viewport, gradient and guide pointer edits.
    struct PendingViewportClick
    {
        bool armed = false;
        UniqueId viewport;
        UniqueId object;
        QPoint pixel{0, 0};
    };
    bool viewportSourcePanActive = false;
    UniqueId viewportSourcePanId;
    QPointF viewportSourcePanAnchor{0.0, 0.0};
    bool viewportSourcePanInCameraEdit = false;
    PendingViewportClick pendingViewportClick;
    UniqueId attachmentRepairTarget;
    qint32 attachmentRepairEnd = 0;

    // Viewport view editing.
    UniqueId cropEditViewportId;
    bool cropEditSnapshotValid = false;
    double cropEditSourceScale = 0.0;
    glm::dvec3 cropEditSourceCenter{0.0, 0.0, 0.0};
    QList<QMetaObject::Connection> cropEditConnections;
    UniqueId cameraEditViewportId;
    bool cameraEditTransactionOpen = false;
    QPointer<QWidget> cameraEditor;
    QList<QMetaObject::Connection> cameraEditConnections;
    QLabel *viewportEditHintLabel = nullptr;

Q_SIGNALS:
    void viewTransformChanged();
    void selectionPreviewChanged();
    void overlayChanged();
    void contentChanged();
    void viewportRenderLanded(Vorn::DocumentObject *viewport);
    void framePainted(qlonglong elapsedNs);
    void objectSelected(Vorn::DocumentObject *obj);
    void selectionChanged(const QList<Vorn::DocumentObject *> &objects);
    void editAssetRequested(Vorn::Asset *asset);
    void editDone();
    void libraryItemPlaceRequested(const QString &sourceId, const QString &itemId, const QPointF &world);
    void titleBlockLayoutDropRequested(const QString &sourceId, const QString &itemId);
    void dropFailed(const QString &message);
    void containerEditModeChanged();
    void selectToolRequested();
    void newObjectFilteredByObjectType(const QString &message);
    void selectionBlockedByViewMode(const QString &message);
    void toolErrorRaised(const QString &message);
    // inputHintsPublished: the hints of the view and its tool changed; the
    // input hint hub of the UI kit shows them.
    void inputHintsPublished(const Vorn::InputHints &hints);
    // contextMenuAboutToShow: the menu is built and about to run (tests and
    // the main window's menu tracking read it).
    void contextMenuAboutToShow(QMenu *menu);
    void textEditingStarted(Vorn::TextViewProvider *provider);
    void tagFieldEditRequested(Vorn::DataTagInstance *tag, Vorn::TextObject *text);
    void viewportSetupRequested(Vorn::Viewport *viewport);
    void titleBlockPartCreated(Vorn::DocumentObject *part, Vorn::DocumentObject *actor);
    void findInLibraryRequested(const QString &itemId);
    void replaceSymbolRequested(const QList<Vorn::Actor *> &actors);
    void createViewportRequested(const QPainterPath &crop, const QList<Vorn::SceneObject *> &objects);
    void numberingPreviewChanged();
    void toolWarningChanged(const QString &text);

public Q_SLOTS:
    virtual void onObjectAdded(Vorn::DocumentObject *obj);
    void onBulkObjectsAdded(const QList<Vorn::DocumentObject *> &objects);
    void onObjectAboutToBeRemoved(Vorn::DocumentObject *obj);
    void onSelectionChanged();
    void onSharedSelectionChanged();
    void syncSharedSelectionNow();
    void pushSelectionHighlight();
    void groupSelection();
    void ungroupSelection();
    void stackBringToFront();
    void stackBringForward();
    void stackSendBackward();
    void stackSendToBack();
    void clipSelectionToTopShape();
    void releaseClipOnSelection();
    // flattenSelectionToImage: replaces one selected 2D object by a rectangle
    // filled with a PNG of how it looks ("Flatten to Image").
    void flattenSelectionToImage();
    void onAcquireDwellTimeout();
    void onObjectRemoved(const Vorn::UniqueId &id);
    void onPreviewChanged();
    void onToolObjectInserted(Vorn::DocumentObject *obj);
    void onToolSelectionReplaced(const QList<Vorn::DocumentObject *> &objects);
    void onBulkRenderSuppress(bool on);
    void onBulkRenderTransform(const QTransform &worldMatrix, const QList<Vorn::UniqueId> &ids);
    void onPreviewLiftBegan(const QList<Vorn::UniqueId> &ids);
    void onPreviewLiftEnded();
    void updateToolCursor();
    void scheduleViewportRenders();
    void renderNextViewport();

protected:
    friend class CanvasRenderWindow;

    // The render loop, driven by the canvas window.
    virtual void initialize(QRhiCommandBuffer *cb);
    virtual void render(QRhiCommandBuffer *cb);
    virtual void releaseResources();
    [[nodiscard]] bool wantsAnotherFrame() const;

    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void fillInputBindings();
    static void installViewportPickServices();
    void connectDocument();
    void deleteProviders();
    void applyStoreToProviders();
    void applyPaperModeToProviders();
    // updateInkGround: the design canvas of the Dark theme is a dark ground,
    // sheets, the Light theme and the hidden render views a light one; true
    // when that changed.
    bool updateInkGround();
    // restyleForGround: the providers of these records (or their owners)
    // re-styled over a dark or a light ground. Pictures that are kept or
    // leave the program (flattened images, thumbnails) are drawn in the
    // objects' own colours, whatever the screen shows.
    void restyleForGround(const std::unordered_set<UniqueId> &ids, bool dark);
    void onObjectChangedInView(const UniqueId &id);
    void setProviderSelected(const UniqueId &id, bool selected);
    void clearGroupProviderChildren(const QList<UniqueId> &ids);
    void applyEditScopeOpacity();
    ViewProvider *makeProvider(DocumentObject *object);
    // Provided by the text editing (Canvas2DViewText.cpp).
    [[nodiscard]] InlineTextEditor *textEditorForProviders();
    void finishTextEditingOf(const UniqueId &id);
    void notifyToolObjectAboutToBeRemoved(DocumentObject *object);
    void notifyToolObjectRemoved(const UniqueId &id);
    [[nodiscard]] bool isStackableObject(SceneObject *object) const;
    void notifyToolSelection();
    [[nodiscard]] double objectCategoryOpacity(SceneObject *object) const;
    void finishBoxSelection();
    void selectionPress(QMouseEvent *event, const QPointF &world);
    void pushToSharedSelection();
    // clearSharedSelection: empties the shared selection without hearing its own change.
    void clearSharedSelection();
    // toggleSelected: the selection without the target (remove, or when it is
    // selected), else with it appended.
    void toggleSelected(DocumentObject *target, bool remove);
    [[nodiscard]] static ContainerEditEntry groupEditEntry(SceneGroup *group);
    bool acceptDragOver(QDropEvent *event, bool moving);
    // viewportSourceEditTarget: the selected viewport whose model a middle drag
    // or a wheel turn at the point pans or zooms, or null for the view itself.
    Viewport *viewportSourceEditTarget(Qt::KeyboardModifiers modifiers, const QPointF &world, bool *inCameraEdit);
    [[nodiscard]] bool hitRenderable(const Renderable2D *r, const QPointF &world, double zoom) const;
    void appendSnapMarker(ChromeShapeList &shapes) const;
    void appendKeyPointGrips(ChromeShapeList &shapes) const;
    // The tool-dependent parts of the chrome (Canvas2DViewTools.cpp).
    void appendToolChrome(ChromeShapeList &shapes);
    void appendCropChrome(ChromeShapeList &shapes) const;
    void appendToolTargetChrome(ChromeShapeList &shapes);
    void appendChordSnap(ChromeShapeList &shapes) const;
    // appendDataTagTargets: under the data tags tool with an active style,
    // every object of the view the style can tag, and the target being
    // hovered or tagged; the rectangles are cached (dataTagTargetCache).
    void appendDataTagTargets(ChromeShapeList &shapes);
    void rebuildDataTagTargets(const Asset *style, const QRectF &visible);
    void appendGradientHandles(ChromeShapeList &shapes) const;
    void appendNumberingRoute(ChromeShapeList &shapes) const;
    void appendTileDebug(ChromeShapeList &shapes) const;
    void appendTransformPreviews(ChromeShapeList &shapes) const;
    void appendAlignPreview(ChromeShapeList &shapes) const;
    void appendDuplicateArrayPreview(ChromeShapeList &shapes) const;
    void appendPreviewGhosts(ChromeShapeList &shapes, const QList<PreviewSource> &sources, const QTransform &transform,
                             double opacity) const;
    [[nodiscard]] bool toolAnchor(QPointF *anchor) const;
    [[nodiscard]] bool toolDrawsGrips() const;
    // The tool hand-off (Canvas2DViewToolInput.cpp).
    enum ToolMouseKind { ToolMousePress, ToolMouseDoubleClick, ToolMouseMove, ToolMouseRelease };
    void prepareToolForEvent(const QPointF &world);
    void prepareToolForSnap(const QPointF &point);
    [[nodiscard]] QPointF toolPoint(const QPointF &world, bool updateMarker);
    bool handMouseToTool(ToolMouseKind kind, QMouseEvent *event, const QPointF &point);
    bool transformToolPreselect(QMouseEvent *event, const QPointF &world);
    bool updateSnapReference();
    // What the canvas asks of particular tools (Canvas2DViewSelectTool.cpp).
    [[nodiscard]] bool canvasToolIsSelect() const;
    // canvasToolIsPlainTransform: a transform tool other than the select,
    // rescale and mirror tools (preselection by press, step options).
    [[nodiscard]] bool canvasToolIsPlainTransform() const;
    [[nodiscard]] bool canvasToolIsVertexEdit() const;
    [[nodiscard]] bool selectToolBusy() const;
    bool selectToolAnchor(QPointF *anchor, bool *pair);
    QPointF selectToolMovePoint(QMouseEvent *event, const QPointF &world, bool pair);
    bool selectToolModalPress(QMouseEvent *event, const QPointF &world);
    bool selectToolGripPress(QMouseEvent *event, const QPointF &world);
    bool vertexEditToolClaims(const QPointF &world, DocumentObject *target, bool inScope, bool selected);
    bool textToolPress(QMouseEvent *event, const QPointF &world);
    [[nodiscard]] bool redirectsTextToTagEditor(DocumentObject *object);
    [[nodiscard]] ContainerEditEntry assetEditEntry(Asset *asset, Actor *instance) const;
    void placeAssetPart(const UniqueId &id, const QTransform &placement);
    void adoptToolObjectAsCrop(DocumentObject *object);
    void removeToolObject(DocumentObject *object);
    void handSnapOverlayTool();
    void refreshViewportProvider(Viewport *viewport);
    [[nodiscard]] bool viewportOutOfDate(DocumentObject *viewport) const;
    [[nodiscard]] QStringList storedViewportRenderKeys() const;
    // The special pointer edits (Canvas2DViewPointerEdits.cpp).
    [[nodiscard]] bool attachmentRepairArmed() const;
    void attachmentRepairClick(const QPointF &world);
    bool beginViewportSourcePan(QMouseEvent *event, const QPointF &world);
    bool viewportSourcePanStep(QMouseEvent *event, const QPointF &world);
    void endViewportSourcePan();
    bool beginGradientHandleDrag(const QPointF &world);
    void updateGradientHandleDrag(const QPointF &world);
    void endGradientHandleDrag(const QPointF &world);
    bool zoomViewportSource(QWheelEvent *event, const QPointF &world, double steps);
    PendingViewportClick takePendingViewportClick();
    bool armViewportClickThrough(QMouseEvent *event, DocumentObject *target);
    void selectThroughViewport(const PendingViewportClick &click);
    // takeSnap: a search result as the marker (with updateMarker) and the point.
    QPointF takeSnap(const SnapResult &result, const QPointF &point, bool updateMarker);
    [[nodiscard]] bool hasActiveTool() const;
    bool toolMousePress(QMouseEvent *event, const QPointF &world);
    void toolMouseMove(QMouseEvent *event, const QPointF &world);
    bool toolMouseRelease(QMouseEvent *event, const QPointF &world);
    bool toolMouseDoubleClick(QMouseEvent *event, const QPointF &world);
    void beginSelectToolMove(QMouseEvent *event, const QPointF &world);
    void finishTextEditing(bool commit);
    bool beginTextEditAt(DocumentObject *object, const QPointF &world);
    bool toolKeyPress(QKeyEvent *event);
    bool toolKeyRelease(QKeyEvent *event);
    bool forwardWheelToTool(QWheelEvent *event);
    void ensureEditBanner();

    CanvasRenderWindow *renderSurface = nullptr;
    QWidget *renderWidget = nullptr;
};

// providerBuildProgressHook: called with (done, total) while a canvas builds
// its providers in bulk; the file-open road of the main window installs it.
std::function<void(int, int)> &providerBuildProgressHook();

// renderableIntersectsRect: the crossing test of a box selection.
[[nodiscard]] bool renderableIntersectsRect(const Renderable2D *r, const QRectF &rect, double zoom);
// rectContainsRect: b lies inside a, edges included (both normalised).
[[nodiscard]] bool rectContainsRect(const QRectF &a, const QRectF &b);

} // namespace Vorn
