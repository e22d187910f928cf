#include "render2d/canvas/Canvas2DView.h"

#include "diagnostics/Lifecycle.h"
#include "render2d/CategoryFilterSettings.h"
#include "render2d/canvas/AlignDistributePreview.h"
#include "render2d/canvas/CanvasPalette.h"
#include "render2d/canvas/DuplicateArrayPreview.h"
#include "render2d/canvas/CanvasRenderWindow.h"
#include "render2d/canvas/CanvasTextEditor.h"
#include "tools/Tool.h"
#include "tools/ViewportPicking.h"
#include "render2d/canvas/SelectionModel.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/SceneUnits.h"
#include "app/services/GridSettings.h"
#include "ui/kit/InputHintHub.h"
#include "ui/kit/ThemeManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRectF>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QtGui/private/qrhi_p.h>

#include <cmath>

namespace Vorn {

namespace {

// canvasEnvironmentFlag: an environment variable read as an integer; unset,
// empty or non-numeric text counts as 0.
bool canvasEnvironmentFlag(const char *name)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value != 0;
}

} // namespace

Canvas2DView::Canvas2DView(QWidget *parent)
    : QWidget(parent)
{
    msaaSamples = canvasEnvironmentFlag("VORN_GPU_NO_MSAA") ? 1 : 4;
    traceInteract = canvasEnvironmentFlag("VORN_TRACE_INTERACT");

    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    renderSurface = new CanvasRenderWindow(this);
    renderSurface->setRequestedSampleCount(msaaSamples);
    renderWidget = QWidget::createWindowContainer(renderSurface, this);
    renderWidget->setObjectName(QStringLiteral("vorn-canvas-surface"));
    // The chrome widgets over the canvas are native windows, and a native
    // widget makes its siblings native: the container is one from the start, so
    // that the GPU window lives inside it instead of under it.
    renderWidget->setAttribute(Qt::WA_NativeWindow);
    renderWidget->setFocusPolicy(Qt::NoFocus);
    renderWidget->setMouseTracking(true);
    renderWidget->setAcceptDrops(false);
    renderWidget->setGeometry(rect());

    camera.viewportWidth = std::max(1, width());
    camera.viewportHeight = std::max(1, height());

    backgroundColour = canvasPaletteRole(1);
    updateInkGround();
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, [this] {
        backgroundColour = canvasPaletteRole(1);
        if (updateInkGround()) {
            applyPaperModeToProviders();
            requestRefresh();
        }
        scheduleRepaint();
    });
    gridVisible = GridSettings::instance()->visible();
    connect(GridSettings::instance(), &GridSettings::changed, this, [this] {
        gridVisible = GridSettings::instance()->visible();
        scheduleRepaint();
    });
    connect(&SceneUnits::instance(), &SceneUnits::changed, this, &Canvas2DView::scheduleRepaint);
    connect(CategoryFilterSettings::instance(), &CategoryFilterSettings::changed, this,
            &Canvas2DView::refreshCategoryView);
    qApp->installEventFilter(this);

    acquireDwellTimer = new QTimer(this);
    acquireDwellTimer->setSingleShot(true);
    acquireDwellTimer->setInterval(450);
    connect(acquireDwellTimer, &QTimer::timeout, this, &Canvas2DView::onAcquireDwellTimeout);

    viewportIdleTimer = new QTimer(this);
    viewportIdleTimer->setSingleShot(true);
    viewportIdleTimer->setInterval(20000);
    connect(viewportIdleTimer, &QTimer::timeout, this, &Canvas2DView::scheduleViewportRenders);
    viewportPumpTimer = new QTimer(this);
    viewportPumpTimer->setSingleShot(true);
    viewportPumpTimer->setInterval(20);
    viewportPumpTimer->setTimerType(Qt::CoarseTimer);
    connect(viewportPumpTimer, &QTimer::timeout, this, &Canvas2DView::renderNextViewport);

    connect(AlignDistributePreview::instance(), &AlignDistributePreview::changed, this,
            &Canvas2DView::scheduleRepaint);
    connect(DuplicateArrayPreview::instance(), &DuplicateArrayPreview::changed, this, &Canvas2DView::scheduleRepaint);
    installViewportPickServices();
    textEditor = new CanvasTextEditor(this);
    connect(this, &Canvas2DView::viewTransformChanged, textEditor, &CanvasTextEditor::updateEditorGeometry);
    connect(this, &Canvas2DView::viewTransformChanged, this, &Canvas2DView::updateToolWarning);
    connect(this, &Canvas2DView::tagFieldEditRequested, this, &Canvas2DView::openTagFieldEditor);

    fillInputBindings();
}

Canvas2DView::~Canvas2DView()
{
    InputHintHub::instance()->clearSource(this);
    // The canvas window releases its GPU resources through this view, so it
    // goes first, while the view is whole.
    delete renderWidget;
    renderWidget = nullptr;
    renderSurface = nullptr;
    LifecycleScope scope(QStringLiteral("shutdown canvas teardown"), QString::number(providers.size()));
    renderer.clear();
    deleteProviders();
}

void Canvas2DView::fillInputBindings()
{
    using G = InputBinding::Gesture;
    InputBinding add = InputBinding::mouse(Qt::LeftButton, G::Click, Qt::ShiftModifier);
    add.allowExtraModifiers = true;
    InputBinding remove = InputBinding::mouse(Qt::LeftButton, G::Click, Qt::ControlModifier);
    remove.allowExtraModifiers = true;
    inputBindings
        .setAction(ActionSelect, tr("Select"), {InputBinding::mouseAnyModifiers(Qt::LeftButton, G::Click)})
        .setAction(ActionBoxSelect, tr("Box select"), {InputBinding::mouse(Qt::LeftButton, G::Drag, 0)})
        .setAction(ActionMove, tr("Move"), {InputBinding::mouse(Qt::LeftButton, G::Drag, 0)})
        .setAction(ActionAddToSelection, tr("Add to selection"), {add})
        .setAction(ActionRemoveFromSelection, tr("Remove from selection"), {remove})
        .setAction(ActionContextMenu, tr("Context menu"), {InputBinding::mouseAnyModifiers(Qt::RightButton, G::Press)})
        .setAction(ActionDeselect, tr("Deselect"), {InputBinding::keyAnyModifiers(Qt::Key_Escape)})
        .setAction(ActionDelete, tr("Delete"), {InputBinding::keyAnyModifiers(Qt::Key_Delete)})
        .setAction(ActionPan, tr("Pan"), {InputBinding::mouseAnyModifiers(Qt::MiddleButton, G::Drag)})
        .setAction(ActionZoom, tr("Zoom"), {InputBinding::wheelModifiers(0)});
}

// installViewportPickServices: the tools measure through sheet viewports with
// the viewport's own mapping; installed by the first canvas unless the
// application installed its own.
void Canvas2DView::installViewportPickServices()
{
    if (viewportPickServices().sheetToModel)
        return;
    ViewportPickServices services = viewportPickServices();
    services.sheetToModel = [](const Viewport *viewport, QPointF sheet) -> std::optional<QPointF> {
        if (!viewport || !viewport->hasActiveIndex())
            return std::nullopt;
        return viewport->sheetToModel(sheet);
    };
    services.scaleValue = [](const Viewport *viewport) { return viewport->sourceScaleAttribute().get(); };
    services.shows3D = [](const Viewport *viewport) { return viewport->isThreeD(); };
    setViewportPickServices(services);
}

// ---- Render cycle

void Canvas2DView::initialize(QRhiCommandBuffer *)
{
    syncCameraViewport();
    if (!renderSurface)
        return;
    renderer.initResources(renderSurface->rhi(), renderSurface->renderPassDescriptor(), renderSurface->sampleCount());
}

void Canvas2DView::render(QRhiCommandBuffer *cb)
{
    QElapsedTimer timer;
    timer.start();
    ChromeShapeList overlay;
    ChromeShapeList grid;
    if (tileDebugEnabled)
        updateTileFlashes();
    if (!chromeSuppressed) {
        overlay = buildOverlayShapes();
        grid = buildGridShapes();
    }
    QRhiRenderTarget *rt = renderSurface->currentRenderTarget();
    renderer.render(cb, rt, camera, backgroundColour, rt->pixelSize(), renderSurface->devicePixelRatio(), overlay,
                    grid);
    emit framePainted(timer.nsecsElapsed());
}

bool Canvas2DView::wantsAnotherFrame() const
{
    return renderer.repaintRequested || renderer.tilesDeferred || (tileDebugEnabled && tileFlashPending);
}

void Canvas2DView::releaseResources()
{
    renderer.releaseResources();
}

void Canvas2DView::scheduleRepaint()
{
    update();
    if (renderSurface)
        renderSurface->requestUpdate();
}

void Canvas2DView::syncCameraViewport()
{
    camera.viewportWidth = std::max(1, width());
    camera.viewportHeight = std::max(1, height());
    placeViewportCameraEditor();
}

void Canvas2DView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (renderWidget)
        renderWidget->setGeometry(rect());
    syncCameraViewport();
    updateEditModeChrome();
    placeEditOverlays();
    positionSnapSettingsOverlay();
    emit viewTransformChanged();
    scheduleRepaint();
}

void Canvas2DView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (initialFitDone)
        return;
    initialFitDone = true;
    syncCameraViewport();
    const QRectF paperArea = paperRect();
    if (paper && sheetMode && paperArea.width() > 0.0 && paperArea.height() > 0.0)
        camera.fitRect(paperArea, 0.06);
    else
        camera.fitRect(QRectF(-100000.0, -100000.0, 200000.0, 200000.0), 0.02);
    emit viewTransformChanged();
    scheduleRepaint();
}

bool Canvas2DView::focusNextPrevChild(bool)
{
    return false;
}

bool Canvas2DView::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Enter:
    case QEvent::Wheel:
        publishInputHints();
        break;
    default:
        break;
    }
    return result;
}

// ---- What the view shows

void Canvas2DView::setDocument(Document *doc)
{
    finishTextEditing(false);
    finishViewportCameraEdit(false);
    finishViewportCropEdit(false);
    if (activeTool)
        activeTool->selectionChanged({});
    abortPendingDrag();
    exitAllContainerEdits();
    if (document)
        disconnect(document, nullptr, this, nullptr);
    for (const QMetaObject::Connection &c : std::as_const(objectConnections))
        disconnect(c);
    objectConnections.clear();
    viewportIdCache.clear();
    viewportIdCacheDirty = true;
    dataTagTargetCache.dirty = true;
    renderer.clear();
    deleteProviders();
    selectedIds.clear();
    viewportPickedIds.clear();
    pickViewportId = UniqueId();
    clearSharedSelection();
    guides.clear();
    snapMarkerVisible = false;
    clearAcquiredPoints();
    canvas = nullptr;
    documentStore = nullptr;
    document = doc;
    if (doc) {
        for (const auto &object : doc->objects())
            onObjectAdded(object.get());
        connectDocument();
    }
    scheduleRepaint();
}

void Canvas2DView::setDocumentStore(DocumentStore *store)
{
    if (store == documentStore)
        return;
    documentStore = store;
    applyStoreToProviders();
    scheduleRepaint();
}

void Canvas2DView::setCanvas(GeneralSceneDescription *c)
{
    PaperProperties *newPaper = c ? qobject_cast<PaperProperties *>(c->paperSetupAttribute().target()) : nullptr;
    if (newPaper != paper)
        setPaperProperties(newPaper);
    if (c != canvas) {
        canvas = c;
        rebuildViewProviders();
    }
}

void Canvas2DView::setPaperProperties(PaperProperties *p)
{
    if (p == paper)
        return;
    disconnect(paperConnection);
    paper = p;
    if (p)
        paperConnection = connect(p, &DocumentObject::objectChanged, this, &Canvas2DView::updatePaperRenderable);
    updatePaperRenderable();
}

QRectF Canvas2DView::paperRect() const
{
    if (!paper)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    return QRectF(0.0, 0.0, paper->widthMillimetres() * 10.0, paper->heightMillimetres() * 10.0);
}

void Canvas2DView::updatePaperRenderable()
{
    const QRectF area = paperRect();
    if (paper && sheetMode && area.width() > 0.0 && area.height() > 0.0) {
        Renderable2D *r = renderer.getRenderable(paperRenderableId, true);
        QPainterPath path;
        path.addRect(area);
        r->setPath(path);
        r->fillMode = 1;
        r->fillColor = QColor(248, 248, 248);
        r->fillOpacity = 1.0;
        r->strokeEnabled = true;
        r->strokeColor = QColor(80, 80, 80);
        r->strokeWidth = 1.0;
        r->opacity = 1.0;
        r->z = -1e15;
        r->visible = true;
        r->noPick = true;
        r->noSnap = true;
        renderer.renderableChanged(paperRenderableId);
    } else if (renderer.getRenderable(paperRenderableId, false)) {
        const UniqueId id = paperRenderableId; // removeRenderable must not read the record's own id
        renderer.removeRenderable(id);
    }
    scheduleRepaint();
}

void Canvas2DView::setSheetMode(bool on)
{
    if (on == sheetMode)
        return;
    sheetMode = on;
    finishViewportCameraEdit(false);
    if (!on)
        finishViewportCropEdit(false);
    if (on)
        exitAllContainerEdits();
    updatePaperRenderable();
    updateInkGround();
    applyPaperModeToProviders();
}

bool Canvas2DView::updateInkGround()
{
    const bool dark = !sheetMode && !chromeSuppressed && ThemeManager::instance()->palette.name == QLatin1String("Dark");
    if (dark == renderer.darkGround)
        return false;
    renderer.darkGround = dark;
    return true;
}

void Canvas2DView::restyleForGround(const std::unordered_set<UniqueId> &ids, bool dark)
{
    renderer.darkGround = dark;
    QSet<ViewProvider *> done;
    for (const UniqueId &id : ids) {
        const auto found = renderer.renderables.find(id);
        const UniqueId owner = found != renderer.renderables.end() && found->second && !found->second->ownerId.isNull()
                                   ? found->second->ownerId
                                   : id;
        ViewProvider *provider = providers.value(owner, nullptr);
        if (provider && !done.contains(provider)) {
            done.insert(provider);
            provider->update2DRepresentation();
        }
    }
}

void Canvas2DView::setSelectionModel(SelectionModel *model)
{
    if (model == sharedSelection)
        return;
    if (sharedSelection)
        disconnect(sharedSelection, nullptr, this, nullptr);
    sharedSelection = model;
    if (model)
        connect(model, &SelectionModel::changed, this, &Canvas2DView::onSharedSelectionChanged);
}

void Canvas2DView::requestRefresh()
{
    scheduleRepaint();
    scheduleContentChanged();
}

void Canvas2DView::scheduleContentChanged()
{
    if (contentChangedPending)
        return;
    contentChangedPending = true;
    QTimer::singleShot(0, this, [this] {
        contentChangedPending = false;
        // A sheet's content change lets its viewports render sooner.
        if (viewportRenderHost)
            viewportRenderHost->scheduleViewportRenders();
        emit contentChanged();
    });
}

void Canvas2DView::recordInteractTiming(int &count, double &totalMs, double &maxMs, const QString &label, double ms)
{
    ++count;
    totalMs += ms;
    maxMs = std::max(maxMs, ms);
    if (count < 30)
        return;
    qInfo("[interact] %-7s avg %6.2f ms  max %6.2f ms  (%d samples, %d renderables)", qPrintable(label),
          totalMs / count, maxMs, count, int(renderer.frameStats.renderables));
    count = 0;
    totalMs = 0.0;
    maxMs = 0.0;
}

} // namespace Vorn
