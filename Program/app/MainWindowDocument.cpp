// MainWindow: applying a document to every view and panel, the window's own
// connections to the bound document, the per-kind scene lists, and the steps
// that run after a project file was opened.

#include "app/MainWindow.h"

#include "app/AssetEditorWindow.h"
#include "diagnostics/Lifecycle.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/HoistObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/Scene.h"
#include "scene/data/SoftGoodsObject.h"
#include "scene/data/TextSizeScale.h"
#include "scene/data/Viewport.h"
#include "store/DocumentStore.h"
#include "ui/panels/UndoRedoPanel.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/host/Viewport3DSource.h"
#include "view3d/host/ViewportSplitHost.h"
#include "ui/kit/ConnectionList.h"

#include <QElapsedTimer>
#include <QSet>
#include <QVariantList>

#include <cstdio>

namespace Vorn {

namespace {

// VORN_PERF_APPLYDOC: one line per phase of an apply on standard output.
class MainWindowApplyTimer
{
public:
    MainWindowApplyTimer()
        : m_on(qEnvironmentVariableIntValue("VORN_PERF_APPLYDOC") != 0)
    {
        if (m_on)
            m_timer.start();
    }
    void mark(const char *phase)
    {
        if (!m_on)
            return;
        const qint64 now = m_timer.nsecsElapsed();
        std::printf("  applydoc %s %.1f ms\n", phase, double(now - m_last) / 1e6);
        std::fflush(stdout);
        m_last = now;
    }

private:
    bool m_on;
    QElapsedTimer m_timer;
    qint64 m_last = 0;
};

} // namespace

void MainWindow::applyDocument(std::unique_ptr<Document> &doc)
{
    MainWindowApplyTimer timer;
    // The asset editor works on the drawing being replaced.
    if (assetEditorWindow)
        assetEditorWindow->releaseDocument();
    designCanvasPanel->view()->setSelectedObjects({});
    paperCanvasPanel->view()->setSelectedObjects({});
    renderHostCanvas->setDocument(nullptr);
    renderHostBound = false;
    Q_EMIT sceneChanged(nullptr);
    delete scene;
    scene = new Scene(this);
    timer.mark("scene-teardown");

    const bool wasEmpty = doc->objects().empty();
    const bool wasModified = doc->isModified();
    if (!wasEmpty) {
        migratePaperworkFontSizes(doc.get());
        GeneralSceneDescription::clearSheetOrganisation(doc.get());
    }
    setDocument(nullptr);
    if (splitHost) {
        for (Canvas2DView *view : splitHost->canvasViews())
            view->setDocument(nullptr);
    }
    activeContainer = nullptr;
    activeDocument = std::move(doc);
    Document *document = activeDocument.get();
    setDocument(document);
    timer.mark("set-document");

    designCanvasPanel->view()->setDocumentStore(documentStore.get());
    paperCanvasPanel->view()->setDocumentStore(documentStore.get());
    for (Viewport3D *view : allViewports3D())
        view->setDocumentStore(documentStore.get());
    viewport3DSource->setDocumentStore(documentStore.get());
    for (const auto &object : document->objects())
        onDocumentObjectAdded(object.get());
    timer.mark("vp-create(registry)");

    // The design root: the model container, made (with every loose object in
    // it) for a document that has none.
    for (const auto &object : document->objects()) {
        auto *container = qobject_cast<GeneralSceneDescription *>(object.get());
        if (container && container->isModelSpace()) {
            activeContainer = container;
            break;
        }
    }
    if (!activeContainer) {
        // Filled before it joins the document: one change, not one per object
        // (the link index of a freshly loaded document is not built yet, so
        // membership is read from the containers themselves).
        QSet<UniqueId> contained;
        for (const auto &object : document->objects()) {
            if (auto *container = qobject_cast<GeneralSceneDescription *>(object.get())) {
                for (const UniqueId &id : container->objectsAttribute().idList())
                    contained.insert(id);
            }
        }
        auto created = std::make_unique<GeneralSceneDescription>();
        created->labelAttribute().set(QStringLiteral("Model"));
        created->paperTextScaleAttribute().set(1);
        QVariantList members;
        for (const auto &object : document->objects()) {
            DocumentObject *member = object.get();
            if (!contained.contains(member->id()) && created->acceptsChild(member))
                members.append(member->id().toString());
        }
        created->objectsAttribute().setValue(members);
        activeContainer = static_cast<GeneralSceneDescription *>(document->addObject(std::move(created)));
        // Set by id before it joined the document: its entries point at the
        // objects once resolved, and only then does the canvas draw them.
        activeContainer->objectsAttribute().resolveLinks(document);
    }
    if (!isPaperworkMode())
        document->setActiveContainer(activeContainer);
    designCanvasPanel->view()->setCanvas(activeContainer);
    if (splitHost)
        splitHost->reapplyFrameHooks();
    timer.mark("gsd-setup(design VPs)");

    if (wasEmpty) {
        document->addDesignLayer(QStringLiteral("None"));
        document->addObjectType(QStringLiteral("None"));
        document->addDepartment(QStringLiteral("None"));
    } else {
        if (!scene->designLayers().isEmpty())
            document->setActiveDesignLayer(scene->designLayers().first());
        if (!scene->objectTypes().isEmpty())
            document->setActiveObjectType(scene->objectTypes().first());
        if (!scene->departments().isEmpty())
            document->setActiveDepartment(scene->departments().first());
        else
            document->addDepartment(QStringLiteral("None"));
    }
    if (!PaperProperties::findFirst(document))
        document->addObject(std::make_unique<PaperProperties>());
    for (PaperProperties *sheet : PaperProperties::findAll(document))
        containerForSheet(sheet);
    if (PaperProperties *sheet = currentPaperSheet()) {
        GeneralSceneDescription *sheetContainer = containerForSheet(sheet);
        paperCanvasPanel->view()->setPaperProperties(sheet);
        paperCanvasPanel->view()->setCanvas(sheetContainer);
        if (isPaperworkMode())
            document->setActiveContainer(sheetContainer);
    }
    // The render host draws the model for the sheets' viewports: bound only
    // when the document has one (on a large drawing it costs as much memory as
    // the design view itself).
    for (const auto &object : document->objects()) {
        if (qobject_cast<Viewport *>(object.get())) {
            bindRenderHost();
            break;
        }
    }
    timer.mark("layer-sheet-setup(paper VPs)");

    Q_EMIT sceneChanged(scene);
    if (document->savedView2D.valid) {
        const SavedView2D &saved = document->savedView2D;
        designCanvasPanel->view()->setView(QPointF(saved.centerX, saved.centerY), saved.zoom, saved.rotation);
    }
    if (document->savedCamera3D.valid && viewport3D) {
        const SavedCamera3D &camera = document->savedCamera3D;
        viewport3D->restoreCamera(camera.yaw, camera.pitch, camera.dist,
                                  glm::dvec3(camera.targetX, camera.targetY, camera.targetZ), camera.ortho);
    }
    if (isPaperworkMode()) {
        pendingSplitRestore = true;
    } else {
        restoreSplitLayout();
        if (!document->savedView2D.valid || document->viewState(0).valid)
            applyViewState(unifiedViewport, 0);
        else if (unifiedViewport)
            unifiedViewport->showMode2D();
        if (UnifiedViewport *frame = splitHost ? splitHost->activeFrame() : unifiedViewport)
            frame->syncWorkPlane();
    }
    timer.mark("post-wiring");
    if (isPaperworkMode())
        applyPanelMode();
    // What the apply itself added (root container, organisation defaults, a
    // sheet) is no change of the user's.
    document->setModified(wasModified);
}

void MainWindow::setDocument(Document *doc)
{
    endTransientInteractions();
    disconnectAll(documentConnections);
    currentDocument = doc;
    connectDocument();
    Q_EMIT documentChanged(doc);
    if (paperCanvasPanel && doc)
        paperCanvasPanel->view()->setPaperProperties(PaperProperties::findFirst(doc));
    updateUndoRedoActions();
}

void MainWindow::connectDocument()
{
    Document *doc = currentDocument;
    if (!doc)
        return;
    documentConnections = {
        connect(doc, &Document::transactionCommitted, this, &MainWindow::updateUndoRedoActions),
        connect(doc, &Document::undone, this, &MainWindow::updateUndoRedoActions),
        connect(doc, &Document::redone, this, &MainWindow::updateUndoRedoActions),
        connect(doc, &Document::objectAdded, this, &MainWindow::onDocumentObjectAdded),
        connect(doc, &Document::bulkObjectsAdded, this,
                [this](const QList<DocumentObject *> &objects) {
                    for (DocumentObject *object : objects)
                        onDocumentObjectAdded(object);
                }),
        connect(doc, &Document::aboutToRemoveObject, this, &MainWindow::onDocumentObjectAboutToBeRemoved),
    };
}

void MainWindow::bindRenderHost()
{
    if (renderHostBound || !currentDocument || !activeContainer)
        return;
    renderHostBound = true;
    renderHostCanvas->setDocument(currentDocument);
    renderHostCanvas->setDocumentStore(documentStore.get());
    renderHostCanvas->setCanvas(activeContainer);
}

void MainWindow::onDocumentObjectAdded(DocumentObject *obj)
{
    if (scene)
        scene->addEntryFor(obj);
    if (!renderHostBound && qobject_cast<Viewport *>(obj))
        bindRenderHost();
}

void MainWindow::onDocumentObjectAboutToBeRemoved(DocumentObject *obj)
{
    if (scene)
        scene->removeEntryFor(obj);
}

void MainWindow::runPostOpenSteps(DocumentSession *session)
{
    if (!session || !session->postOpenPending)
        return;
    const bool active = activeSessionIndex >= 0 && activeSessionIndex < int(sessions.size())
        && sessions[size_t(activeSessionIndex)].get() == session;
    Document *doc = active ? activeDocument.get() : session->document.get();
    DocumentStore *store = active ? documentStore.get() : session->store.get();
    if (!doc || !store) {
        session->postOpenPending = false;
        return;
    }
    {
        LifecycleScope scope(QStringLiteral("post-open:link-deps"), QString());
        doc->rebuildLinkIndexIfDirty();
    }
    {
        LifecycleScope scope(QStringLiteral("post-open:rig-follow"), QString());
        // Re-placing what hangs is upkeep of the file's own state, no edit.
        const bool wasModified = doc->isModified();
        for (const auto &object : doc->objects()) {
            if (auto *hoist = qobject_cast<HoistObject *>(object.get()))
                hoist->followHost();
            else if (auto *drape = qobject_cast<SoftGoodsObject *>(object.get()))
                drape->followHosts();
        }
        doc->setModified(wasModified);
    }
    {
        LifecycleScope scope(QStringLiteral("post-open:undo-stacks"), QString());
        if (!store->loadUndoRedoStacks(doc))
            qWarning("MainWindow: undo history not read: %s", qPrintable(store->lastError()));
    }
    session->postOpenPending = false;
    if (active) {
        updateUndoRedoActions();
        undoRedoPanel->setDocument(doc);
    }
}

} // namespace Vorn
