// Viewport3D: construction, the scene contract, the attachments, the small
// properties and invokables, the coordinate conversions, scene hot reload
// and destruction.

#include "view3d/host/Viewport3D.h"

#include "app/services/GridSettings.h"
#include "diagnostics/Lifecycle.h"
#include "render2d/canvas/AlignDistributePreview.h"
#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/DuplicateArrayPreview.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SceneUnits.h"
#include "tools/Boolean2DTool.h"
#include "tools/Boolean3DTool.h"
#include "tools/HoverHighlightProvider.h"
#include "tools/PushPullTool.h"
#include "tools/TransformTool.h"
#include "ui/kit/InputHintHub.h"
#include "ui/kit/ThemeManager.h"
#include "view3d/assets/BalsamCache.h"
#include "view3d/assets/ModelBounds.h"
#include "view3d/scene/RenderFrameGuard.h"
#include "view3d/scene/AssetInstanceTable.h"
#include "view3d/scene/Environment3D.h"
#include "view3d/scene/MeshModelList.h"
#include "view3d/scene/SceneGeometry3D.h"
#include "view3d/scene/TextAtlas.h"
#include "view3d/scene/Viewport3DBakeCache.h"
#include "view3d/scene/Viewport3DQmlTypes.h"
#include "render2d/ProjectedArt.h"
#include "view3d/assets/MeshSoupCache.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWidget>
#include <QStyleHints>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

int viewport3DEnvironmentCount(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariable(name).trimmed().toInt(&ok);
    return ok && value >= 1 ? value : fallback;
}

const char *const kViewport3DWatchedFiles[] = {"Viewport3DScene.qml", "TransformGizmo.qml", "outline_effect.frag",
                                               "ssao_effect.frag", "hl_silhouette.frag", "selmask_depth.frag"};

// viewport3DDocumentIsLight: at most 24 objects that carry a model asset.
bool viewport3DDocumentIsLight(const Document *document)
{
    int count = 0;
    for (const auto &owned : document->objects()) {
        const DocumentObject *object = owned.get();
        bool model = false;
        if (auto *mesh = qobject_cast<const SceneObject3D *>(object))
            model = !mesh->meshAssetIdAttribute().get().isEmpty();
        else if (auto *equipment = qobject_cast<const EquipmentObject *>(object))
            model = !equipment->model3DAssetIdAttribute().get().isEmpty();
        if (model && ++count > 24)
            return false;
    }
    return true;
}

} // namespace

Viewport3D::Viewport3D(QWidget *parent)
    : QWidget(parent)
    , bakeCache(std::make_unique<Viewport3DBakeCache>())
{
    buildInputBindings();

    registerViewport3DQmlTypes();
    connect(AlignDistributePreview::instance(), &AlignDistributePreview::changed, this,
            &Viewport3D::rebuildTransformPreview);
    connect(DuplicateArrayPreview::instance(), &DuplicateArrayPreview::changed, this,
            &Viewport3D::rebuildTransformPreview);
    meshModels = new MeshModelList(this);
    qWarning("[Viewport3D] BUILD MARKER R4 — mesh-model channel active");

    const QString instancing = qEnvironmentVariable("VORN_3D_INSTANCING").trimmed().toLower();
    instancingEnabled = !(instancing == QLatin1String("0") || instancing == QLatin1String("off")
                          || instancing == QLatin1String("false"));
    minPlacements = viewport3DEnvironmentCount("VORN_3D_INSTANCE_MIN", 4);
    maxGroups = viewport3DEnvironmentCount("VORN_3D_INSTANCE_MAXGROUPS", 32);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    quickView = new QQuickView;
    quickView->setResizeMode(QQuickView::SizeRootObjectToView);
    quickView->setColor(backgroundColor());
    quickView->rootContext()->setContextProperty(QStringLiteral("viewport"), this);
    frameGuard = new RenderFrameGuard(quickView, this);

    const QString folder = qEnvironmentVariable("VORN_QUICK3D_SRC").trimmed();
    const bool fromFolder = !folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/Viewport3DScene.qml"));
    sceneUrl = fromFolder ? QUrl::fromLocalFile(QDir(folder).absoluteFilePath(QStringLiteral("Viewport3DScene.qml")))
                          : QUrl(QStringLiteral("qrc:/vorn_quick3d/Viewport3DScene.qml"));
    quickView->setSource(sceneUrl);
    resolveSceneItems();

    if (fromFolder) {
        reloadWatcher = new QFileSystemWatcher(this);
        for (const char *name : kViewport3DWatchedFiles) {
            const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(name));
            if (QFileInfo::exists(path))
                reloadWatcher->addPath(path);
        }
        connect(reloadWatcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
            QTimer::singleShot(150, this, [this, path] {
                if (reloadWatcher && QFileInfo::exists(path) && !reloadWatcher->files().contains(path))
                    reloadWatcher->addPath(path);
                reloadScene();
            });
        });
        qWarning().noquote() << "[Viewport3D] QML hot-reload ON — watching" << QStringLiteral("\"%1\"").arg(folder);
    }

    viewContainer = QWidget::createWindowContainer(quickView, this);
    viewContainer->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(viewContainer, 1);

    rebuildTimer = new QTimer(this);
    rebuildTimer->setSingleShot(true);
    rebuildTimer->setInterval(150);
    connect(rebuildTimer, &QTimer::timeout, this, &Viewport3D::rebuildNow);
    textDrainTimer = new QTimer(this);
    textDrainTimer->setSingleShot(true);
    textDrainTimer->setInterval(0);
    connect(textDrainTimer, &QTimer::timeout, this, &Viewport3D::textDrainSlice);
    flyTimer = new QTimer(this);
    flyTimer->setInterval(16);
    connect(flyTimer, &QTimer::timeout, this, &Viewport3D::flyTick);

    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &Viewport3D::backgroundColorChanged);
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &Viewport3D::onThemeChanged);
    connect(Environment3D::instance(), &Environment3D::changed, this, &Viewport3D::environmentChanged);
    connect(BalsamCache::instance(), &BalsamCache::assetConverted, this, &Viewport3D::scheduleRebuild);
    connect(MeshSoupCache::instance(), &MeshSoupCache::soupReady, this, &Viewport3D::scheduleRebuild);

    quickView->installEventFilter(this);
    viewContainer->installEventFilter(this);
    connect(quickView, &QQuickWindow::sceneGraphInvalidated, this, [this] {
        sceneGraphLost = true;
        scheduleRebuild();
    });

    connect(GridSettings::instance(), &GridSettings::changed, this, &Viewport3D::updateGrid);
    connect(&SceneUnits::instance(), &SceneUnits::changed, this, &Viewport3D::updateGrid);
    connect(Environment3D::instance(), &Environment3D::changed, this, &Viewport3D::updateGrid);
    connect(this, &Viewport3D::sceneMetricsChanged, this, &Viewport3D::updateGrid);
}

Viewport3D::~Viewport3D()
{
    lifecycleLog(QStringLiteral("shutdown: ~Viewport3D"), QString());
    finishTextEdit(true);
    delete textEditor;
    textEditor = nullptr;
    InputHintHub::instance()->clearSource(this);
    if (keyFilterInstalled || flyActive) {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    delete headlessWidget;
    headlessWidget = nullptr;
    for (const QMetaObject::Connection &c : std::as_const(documentConnections))
        disconnect(c);
    for (const QMetaObject::Connection &c : std::as_const(canvasConnections))
        disconnect(c);
    for (const QMetaObject::Connection &c : toolConnections)
        disconnect(c);
    if (quickView) {
        quickView->removeEventFilter(this);
        // The scene still evaluates bindings while it is torn down.
        quickView->rootContext()->setContextProperty(QStringLiteral("viewport"), nullptr);
    }
}

void Viewport3D::resolveSceneItems()
{
    QObject *root = quickView ? quickView->rootObject() : nullptr;
    if (!root) {
        QStringList errors;
        if (quickView) {
            for (const QQmlError &error : quickView->errors())
                errors.append(error.toString());
        }
        qWarning().nospace() << "[Viewport3D] Viewport3DScene.qml not Ready, status="
                             << (quickView ? int(quickView->status()) : -1) << " errors=" << errors;
        return;
    }
    const auto find = [root](const QString &name) { return root->findChild<SceneGeometry3D *>(name); };
    for (int k = 0; k < kChunkCount; ++k) {
        geomFillsOpaque[size_t(k)] = find(QStringLiteral("geomFillsOpaque%1").arg(k));
        geomFillsBlend[size_t(k)] = find(QStringLiteral("geomFillsBlend%1").arg(k));
        geomEdges[size_t(k)] = find(QStringLiteral("geomEdges%1").arg(k));
        geomEdgeQuads[size_t(k)] = find(QStringLiteral("geomEdgeQuads%1").arg(k));
    }
    geomSelection = find(QStringLiteral("geomSelection"));
    geomSelMaskFill = find(QStringLiteral("geomSelMaskFill"));
    geomSelMaskLine = find(QStringLiteral("geomSelMaskLine"));
    geomGrid = find(QStringLiteral("geomGrid"));
    geomPreview = find(QStringLiteral("geomPreview"));
    geomFaceHighlight = find(QStringLiteral("geomFaceHighlight"));
    geomFaceOutline = find(QStringLiteral("geomFaceOutline"));
    geomHoverHighlight = find(QStringLiteral("geomHoverHighlight"));
    geomHoverOutline = find(QStringLiteral("geomHoverOutline"));
    geomDragGhostFill = find(QStringLiteral("geomDragGhostFill"));
    geomDragGhost = find(QStringLiteral("geomDragGhost"));
    geomAlignPreviewFill = find(QStringLiteral("geomAlignPreviewFill"));
    geomAlignPreview = find(QStringLiteral("geomAlignPreview"));
    geomNumberingPreview = find(QStringLiteral("geomNumberingPreview"));
    rebuildTransformPreview();
    rigBraceInstanceTableItem = root->findChild<AssetInstanceTable *>(QStringLiteral("rigBraceInstanceTable"));
    if (!geomFillsOpaque[0] || !geomEdges[0])
        qWarning("[Viewport3D] scene geometry items not found — 3D view will be empty");
}

void Viewport3D::reloadScene()
{
    geomFillsOpaque.fill(nullptr);
    geomFillsBlend.fill(nullptr);
    geomEdges.fill(nullptr);
    geomEdgeQuads.fill(nullptr);
    for (SceneGeometry3D **slot :
         {&geomSelection, &geomSelMaskFill, &geomSelMaskLine, &geomGrid, &geomPreview, &geomFaceHighlight,
          &geomFaceOutline, &geomHoverHighlight, &geomHoverOutline, &geomDragGhostFill, &geomDragGhost,
          &geomAlignPreviewFill, &geomAlignPreview, &geomNumberingPreview})
        *slot = nullptr;
    rigBraceInstanceTableItem = nullptr;
    quickView->engine()->clearComponentCache();
    quickView->setSource(QUrl());
    quickView->setSource(sceneUrl);
    resolveSceneItems();
    renderOriginSet = false;
    // Every chunk must reach the new items, changed or not.
    for (auto &members : bakeCache->chunkMembers)
        members.clear();
    forceRebuildNow();
    updateGrid();
    rebuildSelection();
    qWarning("[Viewport3D] hot-reloaded 3D scene");
}

void Viewport3D::onThemeChanged()
{
    if (quickView && !captureModeValue)
        quickView->setColor(backgroundColor());
}

QObject *Viewport3D::sceneRoot() const
{
    return quickView ? quickView->rootObject() : nullptr;
}

SceneGeometry3D *Viewport3D::chunkItem(int bucket, int chunk) const
{
    if (chunk < 0 || chunk >= kChunkCount)
        return nullptr;
    switch (bucket) {
    case 0:
        return geomFillsOpaque[size_t(chunk)];
    case 1:
        return geomFillsBlend[size_t(chunk)];
    case 2:
        return geomEdges[size_t(chunk)];
    case 3:
        return geomEdgeQuads[size_t(chunk)];
    default:
        return nullptr;
    }
}

SceneGeometry3D *Viewport3D::namedItem(const QString &objectName) const
{
    QObject *root = sceneRoot();
    return root ? root->findChild<SceneGeometry3D *>(objectName) : nullptr;
}

// ---- Attachments

void Viewport3D::setDocument(Document *newDocument)
{
    finishTextEdit(false);
    cancelInteractiveEdits();
    clearFaceHover();
    pendingPlacementId = UniqueId();
    // A ghost names an asset of the document it was made for.
    if (dragGhost.active)
        clearDragGhost();
    clearAcquiredPoints();
    releaseKeyFilter();
    axisLock = -1;
    if (flyActive)
        setFlyActive(false, 0.0);

    for (const QMetaObject::Connection &c : std::as_const(documentConnections))
        disconnect(c);
    documentConnections.clear();
    document = newDocument;
    objectIndexValue.stale = true;
    objectDirtKnown = false;

    int wantedMode = 1;
    renderOriginSet = false;
    pendingCamera.armed = false;
    if (document) {
        // Objects come and go: the index of the object passes is made again.
        // Every object's changes are heard, so that the object passes look
        // again only at what changed.
        for (const auto &owned : document->objects())
            watchObject(owned.get());
        documentConnections.append(connect(document, &Document::objectAdded, this, [this](DocumentObject *object) {
            objectIndexValue.stale = true;
            watchObject(object);
        }));
        documentConnections.append(connect(document, &Document::bulkObjectsAdded, this,
                                           [this](const QList<DocumentObject *> &objects) {
                                               objectIndexValue.stale = true;
                                               for (DocumentObject *object : objects)
                                                   watchObject(object);
                                           }));
        const auto indexStale = [this] { objectIndexValue.stale = true; };
        documentConnections.append(connect(document, &Document::aboutToRemoveObject, this, indexStale));
        documentConnections.append(connect(document, &Document::objectAdded, this, &Viewport3D::queueRebuild));
        documentConnections.append(connect(document, &Document::objectRemoved, this, &Viewport3D::queueRebuild));
        documentConnections.append(
            connect(document, &Document::transactionCommitted, this, &Viewport3D::scheduleRebuild));
        // An undo during a drag closes the drag's open step and takes it back
        // whole; the drag then ends where the document stands, its tool
        // holding nothing of the objects it moved (they may go with the next
        // undo).
        documentConnections.append(connect(document, &Document::undone, this, [this] {
            if (gizmoDragState.active() && !document->hasOpenTransaction())
                finishGizmoDrag();
            // Likewise a push: it was taken back whole, so it ends with nothing
            // left to roll back.
            if (faceDragActiveValue && qobject_cast<PushPullTool *>(activeTool) && !document->hasOpenTransaction())
                faceCancel();
            if (reshapeGesture.stepOpen && !document->hasOpenTransaction())
                reshapeCancel();
        }));
        documentConnections.append(connect(document, &Document::undone, this, &Viewport3D::scheduleRebuild));
        documentConnections.append(connect(document, &Document::redone, this, &Viewport3D::scheduleRebuild));
        // Inference points of objects an undo or redo moved mean nothing.
        documentConnections.append(connect(document, &Document::undone, this, &Viewport3D::clearAcquiredPoints));
        documentConnections.append(connect(document, &Document::redone, this, &Viewport3D::clearAcquiredPoints));
        const SavedCamera3D &saved = document->savedCamera3D;
        if (saved.valid) {
            pendingCamera.yaw = saved.yaw;
            pendingCamera.pitch = saved.pitch;
            pendingCamera.dist = saved.dist;
            pendingCamera.target = glm::dvec3(saved.targetX, saved.targetY, saved.targetZ);
            pendingCamera.ortho = saved.ortho;
            pendingCamera.armed = true;
        }
        wantedMode = document->renderMode3D;
    }
    if (wantedMode != renderMode) {
        renderMode = wantedMode;
        invalidateBakeCache();
        Q_EMIT renderModeChanged();
        queueRebuild();
    }

    documentStore = nullptr;
    partMeshUrls.clear();
    reportedModelBounds.clear();
    meshBoxCache.clear();
    bakeCache->clearEntries();
    scheduleRebuild();

    if (!warmupPending && document && !testAttribute(Qt::WA_DontShowOnScreen) && viewport3DDocumentIsLight(document)) {
        warmupPending = true;
        QTimer::singleShot(600, this, &Viewport3D::warmUpRebuild);
    }
}

void Viewport3D::warmUpRebuild()
{
    warmupPending = false;
    if (isVisible() && canvasView && geomFillsOpaque[0])
        rebuildNow();
}

void Viewport3D::setDocumentStore(DocumentStore *store)
{
    if (store == documentStore)
        return;
    documentStore = store;
    reportedModelBounds.clear();
    partMeshUrls.clear();
    MeshSoupCache::instance()->clear();
    scheduleRebuild();
}

void Viewport3D::setCanvasView(Canvas2DView *view)
{
    if (view == canvasView)
        return;
    for (const QMetaObject::Connection &c : std::as_const(canvasConnections))
        disconnect(c);
    canvasConnections.clear();
    canvasView = view;
    if (view) {
        canvasConnections.append(connect(view, &QObject::destroyed, this, [this] {
            canvasView = nullptr;
            canvasConnections.clear();
        }));
        canvasConnections.append(connect(view, &Canvas2DView::contentChanged, this, &Viewport3D::scheduleRebuild));
        canvasConnections.append(
            connect(view, &Canvas2DView::selectionChanged, this, &Viewport3D::onCanvasSelectionChanged));
        canvasConnections.append(
            connect(view, &Canvas2DView::numberingPreviewChanged, this, &Viewport3D::rebuildNumberingPreview));
        canvasConnections.append(connect(view, &Canvas2DView::containerEditModeChanged, this, [this] {
            bakeCache->clearEntries();
            scheduleRebuild();
            Q_EMIT containerEditChanged();
        }));
    }
    scheduleRebuild();
}

void Viewport3D::onCanvasSelectionChanged(const QList<DocumentObject *> &selection)
{
    if (auto *transform = qobject_cast<TransformTool *>(activeTool))
        transform->selectionChanged(selection);
    rebuildSelection();
    refreshGizmo();
}

void Viewport3D::queueRebuild()
{
    if (!isVisible()) {
        rebuildPending = true;
        return;
    }
    if (rebuildPending)
        return;
    rebuildPending = true;
    QTimer::singleShot(0, this, &Viewport3D::rebuildNow);
}

void Viewport3D::setActiveTool(Tool *tool)
{
    if (tool == activeTool)
        return;
    if (reshapeGesture.armed())
        reshapeCancel();
    if (gizmoDragState.active())
        gizmoDragState.cancel(document);
    if (faceDragActiveValue)
        faceCancel();
    clearFaceHover();
    flushPendingPlacement(true);
    releaseKeyFilter();
    for (QMetaObject::Connection &c : toolConnections) {
        disconnect(c);
        c = {};
    }
    axisLock = -1;
    clearAcquiredPoints();
    gestureArmed = false;
    pressPending = false;
    hoverPreviewShown = false;
    activeTool = tool;
    if (!gizmoActiveHandleValue.isEmpty())
        gizmoActiveHandleValue.clear();
    clearReadout();
    if (tool) {
        if (auto *transform = qobject_cast<TransformTool *>(tool); transform && canvasView)
            transform->selectionChanged(canvasView->selectedObjects());
        toolConnections[0] = connect(tool, &Tool::inputHintsChanged, this, &Viewport3D::publishInputHints);
        toolConnections[1] = connect(tool, &Tool::previewChanged, this, [this] {
            if (gizmoDragState.active())
                refreshGizmo();
            if (drawToolActive()) {
                flushPendingPlacement(false);
                rebuildDrawPreview();
            }
            if (dynamic_cast<HoverHighlightProvider *>(activeTool))
                bakeToolHoverHighlight();
        });
        toolConnections[7] = connect(tool, &Tool::objectInserted, this, &Viewport3D::placeOnWorkPlane);
        if (auto *boolean2D = qobject_cast<Boolean2DTool *>(tool)) {
            const auto readout = [this, boolean2D] {
                if (activeTool != boolean2D)
                    return;
                bakeToolHoverHighlight();
                setReadout(boolean2D->operationLabel(), QPointF(width() / 2.0, 44.0));
            };
            toolConnections[2] = connect(boolean2D, &Tool::insertionModeChanged, this, readout);
            if (canvasView)
                toolConnections[3] = connect(canvasView, &Canvas2DView::selectionChanged, this, readout);
            QTimer::singleShot(0, this, readout);
        }
        if (auto *boolean3D = qobject_cast<Boolean3DTool *>(tool)) {
            const auto readout = [this, boolean3D] {
                if (activeTool == boolean3D)
                    bakeBoolean3DGhost();
            };
            toolConnections[4] = connect(boolean3D, &Tool::insertionModeChanged, this, readout);
            if (canvasView)
                toolConnections[5] = connect(canvasView, &Canvas2DView::selectionChanged, this, readout);
            QTimer::singleShot(0, this, readout);
        }
    }
    refreshGizmo();
    rebuildDrawPreview();
    bakeToolHoverHighlight();
    Q_EMIT originStateChanged();
    rebuildReshapeHandles();
    publishInputHints();
}

// ---- Render mode and knobs

void Viewport3D::setRenderMode(int mode)
{
    if (mode == renderMode)
        return;
    renderMode = mode;
    invalidateBakeCache();
    Q_EMIT renderModeChanged();
    queueRebuild();
}

void Viewport3D::invalidateBakeCache()
{
    bakeCache->clearEntries();
    bakeCache->sharedArts.clear();
}

void Viewport3D::setCreaseFadeStart(double degrees)
{
    creaseFadeStart = degrees;
    invalidateBakeCache();
}

void Viewport3D::setContourThreshold(double degrees)
{
    contourThreshold = degrees;
    invalidateBakeCache();
}

void Viewport3D::setEndpointFade(double fade)
{
    endpointFade = fade;
    invalidateBakeCache();
}

void Viewport3D::setStrokeBias(double bias)
{
    strokeBias = bias;
    invalidateBakeCache();
}

void Viewport3D::setSilhouetteEdgeThreshold(double value)
{
    if (qFuzzyCompare(silhouetteEdgeThresholdValue, value))
        return;
    silhouetteEdgeThresholdValue = value;
    Q_EMIT silhouetteChanged();
}

void Viewport3D::setEdgeWidthPx(double value)
{
    if (qFuzzyCompare(edgeWidthPxValue, value))
        return;
    edgeWidthPxValue = value;
    Q_EMIT silhouetteChanged();
}

void Viewport3D::setEffectsEnabled(bool on)
{
    if (effectsEnabledValue == on)
        return;
    effectsEnabledValue = on;
    invalidateBakeCache();
    Q_EMIT effectsEnabledChanged();
    queueRebuild();
}

void Viewport3D::setGridVisible(bool on)
{
    if (gridVisible == on)
        return;
    gridVisible = on;
    updateGrid();
}

void Viewport3D::setCaptureMode(bool on)
{
    if (captureModeValue == on)
        return;
    captureModeValue = on;
    Q_EMIT captureModeChanged();
    if (quickView)
        quickView->setColor(on ? QColor(Qt::transparent) : backgroundColor());
}

void Viewport3D::setCameraEditMode(bool on)
{
    if (cameraEditModeValue == on)
        return;
    cameraEditModeValue = on;
    if (!on) {
        clearReadout();
        if (viewContainer)
            viewContainer->setFocusPolicy(Qt::ClickFocus);
    }
    Q_EMIT cameraEditModeChanged();
}

void Viewport3D::setSynchronousConversion(bool on)
{
    BalsamCache::instance()->setSynchronous(on);
}

void Viewport3D::reportCameraEditState(double yawDeg, double pitchDeg, double dist, const QVector3D &target,
                                       bool ortho)
{
    if (cameraEditModeValue)
        Q_EMIT cameraEdited(yawDeg, pitchDeg, dist, target, ortho);
}

void Viewport3D::requestCameraEditDone()
{
    if (cameraEditModeValue)
        Q_EMIT cameraEditDoneRequested();
}

void Viewport3D::requestCameraEditEscape()
{
    if (cameraEditModeValue)
        Q_EMIT cameraEditEscapeRequested();
}

// ---- Lighting

void Viewport3D::setSunEnabled(bool on)
{
    Environment3D::instance()->setSunEnabled(on);
}

void Viewport3D::setAmbientEnabled(bool on)
{
    Environment3D::instance()->setAmbientEnabled(on);
}

void Viewport3D::setAoEnabled(bool on)
{
    Environment3D::instance()->setAoEnabled(on);
}

void Viewport3D::setSunAngles(double azimuthDeg, double altitudeDeg)
{
    Environment3D::instance()->setSunAzimuth(azimuthDeg);
    Environment3D::instance()->setSunAltitude(altitudeDeg);
}

void Viewport3D::setAmbientBrightness(double value)
{
    Environment3D::instance()->setAmbientBrightness(value);
}

void Viewport3D::setAoStrength(double value)
{
    Environment3D::instance()->setAoStrength(value);
}

QColor Viewport3D::backgroundColor() const
{
    return ThemeManager::instance()->palette.windowBackground;
}

bool Viewport3D::lightingEnabled() const
{
    const Environment3D *e = Environment3D::instance();
    return e->sunEnabled || e->ambientEnabled || e->aoEnabled;
}

bool Viewport3D::sunEnabled() const
{
    return Environment3D::instance()->sunEnabled;
}

bool Viewport3D::ambientEnabled() const
{
    return Environment3D::instance()->ambientEnabled;
}

double Viewport3D::sunAzimuth() const
{
    return Environment3D::instance()->sunAzimuth;
}

double Viewport3D::sunAltitude() const
{
    return Environment3D::instance()->sunAltitude;
}

double Viewport3D::sunIntensity() const
{
    return Environment3D::instance()->sunIntensity;
}

double Viewport3D::ambientBrightness() const
{
    return Environment3D::instance()->ambientBrightness;
}

bool Viewport3D::aoEnabled() const
{
    return Environment3D::instance()->aoEnabled;
}

double Viewport3D::aoStrength() const
{
    return Environment3D::instance()->aoStrength;
}

bool Viewport3D::workingPlaneVisible() const
{
    return Environment3D::instance()->workingPlaneVisible;
}

double Viewport3D::workingPlaneY() const
{
    return Environment3D::instance()->workingPlaneY;
}

int Viewport3D::workingPlaneAxis() const
{
    return Environment3D::instance()->workingPlaneAxis;
}

QObject *Viewport3D::rigBraceInstanceTableObject() const
{
    return rigBraceInstanceTableItem;
}

QAbstractItemModel *Viewport3D::meshModelsModel() const
{
    return meshModels;
}

bool Viewport3D::transformToolActive() const
{
    return qobject_cast<TransformTool *>(activeTool) != nullptr;
}

bool Viewport3D::toolHoverHighlightActive() const
{
    return dynamic_cast<HoverHighlightProvider *>(activeTool) != nullptr;
}

bool Viewport3D::gizmoDuplicate() const
{
    auto *transform = qobject_cast<TransformTool *>(activeTool);
    return transform && transform->showsCopyCursor();
}

bool Viewport3D::containerEditActive() const
{
    return canvasView && !canvasView->containerEditStack.isEmpty();
}

QString Viewport3D::containerEditBreadcrumb() const
{
    return canvasView ? canvasView->updateEditBanner() : QString();
}

int Viewport3D::dragThresholdPx() const
{
    return QGuiApplication::styleHints()->startDragDistance();
}

void Viewport3D::setReadout(const QString &text, const QPointF &position)
{
    // An unchanged empty text stays hidden wherever it is asked to be.
    const auto same = [](double a, double b) {
        if (a == 0.0 || b == 0.0)
            return std::abs(a - b) <= 1e-12;
        return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
    };
    if (text == readoutTextValue
        && (text.isEmpty() || (same(position.x(), readoutPosValue.x()) && same(position.y(), readoutPosValue.y()))))
        return;
    readoutTextValue = text;
    readoutPosValue = position;
    Q_EMIT readoutChanged();
}

void Viewport3D::clearReadout()
{
    if (readoutTextValue.isEmpty() && !readoutEmphasisValue)
        return;
    readoutTextValue.clear();
    readoutEmphasisValue = false;
    Q_EMIT readoutChanged();
}

void Viewport3D::setReadoutEmphasis(bool on)
{
    if (readoutEmphasisValue == on)
        return;
    readoutEmphasisValue = on;
    Q_EMIT readoutChanged();
}

// ---- Coordinates

QVector3D Viewport3D::toRender(const glm::dvec3 &world) const
{
    return QVector3D(float(world.x - renderOrigin.x), float(world.z), float(world.y - renderOrigin.y));
}

glm::dvec3 Viewport3D::toWorld(const QVector3D &render) const
{
    return toWorldXYZ(render.x(), render.y(), render.z());
}

glm::dvec3 Viewport3D::toWorldXYZ(double rx, double ry, double rz) const
{
    return glm::dvec3(rx + renderOrigin.x, rz + renderOrigin.y, ry);
}

glm::dvec3 Viewport3D::dirToWorld(const QVector3D &direction)
{
    return dirToWorldXYZ(direction.x(), direction.y(), direction.z());
}

glm::dvec3 Viewport3D::dirToWorldXYZ(double dx, double dy, double dz)
{
    return glm::dvec3(dx, dz, dy);
}

Viewport3DBakeSettings Viewport3D::bakeSettings() const
{
    Viewport3DBakeSettings settings;
    settings.origin = renderOrigin;
    settings.creaseFadeStart = creaseFadeStart;
    settings.contourThreshold = contourThreshold;
    settings.endpointFade = endpointFade;
    settings.effectsEnabled = effectsEnabledValue;
    settings.renderMode = renderMode;
    settings.closedMeshes = const_cast<QHash<quint64, ClosedMeshFlags> *>(&closedMeshes);
    settings.instancedChildren = instancedChords.isEmpty() ? nullptr : &instancedChords;
    return settings;
}

bool Viewport3D::isExcluded(const DocumentObject *object) const
{
    if (!excludedObjectIds || excludedObjectIds->isEmpty() || !object)
        return false;
    const DocumentObject *current = object;
    for (int i = 0; i < 64 && current; ++i) {
        if (excludedObjectIds->contains(current->id()))
            return true;
        auto *scene = qobject_cast<const SceneObject *>(current);
        current = scene ? scene->parentGroupLink().target() : nullptr;
    }
    return false;
}

void Viewport3D::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (rebuildPending)
        rebuildTimer->start();
}

} // namespace Vorn
