// MainWindow: the plain functions through which scripting, the MCP service
// and the benches reach the active document and the views, and the window's
// own shared helpers (the canvas in focus, the container of a sheet).

#include "app/MainWindow.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/SceneObject.h"
#include "store/DocumentStore.h"
#include "ui/kit/FramelessTitleBar.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/host/Viewport3DSource.h"
#include "view3d/host/ViewportSplitHost.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace Vorn {

QString MainWindow::activeSessionTitle() const
{
    if (activeSessionIndex < 0 || activeSessionIndex >= int(sessions.size()))
        return QString();
    return sessions[size_t(activeSessionIndex)]->title;
}

QString MainWindow::activeSessionFilePath() const
{
    if (activeSessionIndex < 0 || activeSessionIndex >= int(sessions.size()))
        return QString();
    return sessions[size_t(activeSessionIndex)]->filePath;
}

QMenuBar *MainWindow::appMenuBar() const
{
    return titleBarWidget ? titleBarWidget->menuBar() : nullptr;
}

Canvas2DPanel *MainWindow::activeCanvasPanel() const
{
    if (isPaperworkMode() && paperCanvasPanel)
        return paperCanvasPanel;
    if (splitHost) {
        if (Canvas2DPanel *panel = splitHost->activeCanvasPanel())
            return panel;
    }
    return designCanvasPanel;
}

Viewport3D *MainWindow::sourceViewport3D() const
{
    return viewport3DSource ? viewport3DSource->hiddenView() : nullptr;
}

QList<Viewport3D *> MainWindow::allViewports3D() const
{
    QList<Viewport3D *> views;
    if (viewport3D)
        views.append(viewport3D);
    if (splitHost)
        views.append(splitHost->view3Ds());
    return views;
}

Canvas2DView *MainWindow::activeCanvasView() const
{
    Canvas2DPanel *panel = activeCanvasPanel();
    return panel ? panel->view() : nullptr;
}

const DocumentStore::LoadTimings *MainWindow::loadTimingBreakdown() const
{
    return documentStore ? &documentStore->loadTimings : nullptr;
}

PaperProperties *MainWindow::currentPaperSheet() const
{
    if (!currentDocument)
        return nullptr;
    if (paperCanvasPanel && paperCanvasPanel->view()->paper)
        return paperCanvasPanel->view()->paper;
    return PaperProperties::findFirst(currentDocument);
}

GeneralSceneDescription *MainWindow::containerForSheet(PaperProperties *sheet)
{
    if (!sheet || !currentDocument)
        return nullptr;
    for (const auto &object : currentDocument->objects()) {
        auto *container = qobject_cast<GeneralSceneDescription *>(object.get());
        if (container && container->paperSetupAttribute().target() == sheet)
            return container;
    }
    auto created = std::make_unique<GeneralSceneDescription>();
    created->labelAttribute().set(sheet->labelAttribute().get());
    auto *container = static_cast<GeneralSceneDescription *>(currentDocument->addObject(std::move(created)));
    container->paperSetupAttribute().set(sheet);
    return container;
}

QImage MainWindow::renderDesignView(const QRectF &world, const QSize &pixels, const QColor &background)
{
    if (!currentDocument || !renderHostCanvas)
        return QImage();
    bindRenderHost();
    return renderHostCanvas->renderRegionToImage(world, pixels, background);
}

QImage MainWindow::captureSheetImage(PaperProperties *sheet, const QRectF &world, const QSize &pixels,
                                     const QColor &background)
{
    GeneralSceneDescription *container = containerForSheet(sheet);
    if (!currentDocument || !documentStore || !renderHostCanvas || !container)
        return QImage();
    bindRenderHost();
    // A temporary off-screen sheet view, as the paper view would draw it.
    Canvas2DView capture;
    capture.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    capture.chromeSuppressed = true;
    capture.setAttribute(Qt::WA_DontShowOnScreen);
    capture.setAttribute(Qt::WA_ShowWithoutActivating);
    capture.setAttribute(Qt::WA_QuitOnClose, false);
    capture.setSheetMode(true);
    capture.setViewportRenderHost(renderHostCanvas.get());
    capture.setDocument(currentDocument);
    capture.setDocumentStore(documentStore.get());
    capture.setCanvas(container);
    capture.flushViewportRenders(false);
    const QRectF rect = world.width() == 0 && world.height() == 0 ? capture.paperRect() : world;
    const QImage image = capture.renderRegionToImage(rect, pixels, background);
    capture.setViewportRenderHost(nullptr);
    capture.setDocument(nullptr);
    return image;
}

void MainWindow::flushPaperView()
{
    if (paperCanvasPanel)
        paperCanvasPanel->view()->flushViewportRenders(false);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::queueBeginTextEdit(const UniqueId &id)
{
    QMetaObject::invokeMethod(
        this,
        [window = QPointer<MainWindow>(this), id] {
            if (!window || !window->currentDocument)
                return;
            Canvas2DView *view = window->activeCanvasView();
            if (DocumentObject *object = window->currentDocument->findObject(id); object && view)
                view->editTextObject(object);
        },
        Qt::QueuedConnection);
}

void MainWindow::queueFrameObjects(const QList<UniqueId> &ids)
{
    if (ids.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [window = QPointer<MainWindow>(this), ids] {
            if (window)
                window->frameObjectsNow(ids);
        },
        Qt::QueuedConnection);
}

void MainWindow::frameObjectsNow(const QList<UniqueId> &ids)
{
    Canvas2DView *view = activeCanvasView();
    if (!currentDocument || !view)
        return;
    QRectF bounds;
    for (const UniqueId &id : ids) {
        auto *object = qobject_cast<SceneObject *>(currentDocument->findObject(id));
        if (!object || !view->viewProviderFor(object))
            continue;
        const QRectF box = object->boundingRect();
        if (box.width() <= 0 && box.height() <= 0)
            continue;
        bounds = bounds.width() == 0 && bounds.height() == 0 ? box : bounds.united(box);
    }
    if (bounds.width() == 0 && bounds.height() == 0)
        return;
    // Objects that already fit with a margin only bring the view to their centre.
    const QRectF visible = view->camera.visibleWorldRect();
    const double margin = 0.06 * std::max(bounds.width(), bounds.height());
    if (visible.width() >= bounds.width() + 2 * margin && visible.height() >= bounds.height() + 2 * margin)
        view->setView(bounds.center(), view->camera.zoom, view->camera.rotation);
    else
        view->zoomToRect(bounds, 0.12);
}

} // namespace Vorn
