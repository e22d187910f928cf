// MainWindow: the split design view: how the extra frames are built and fed
// (their canvas views, 3D views and paperwork pages), how each frame's view
// state moves between the document and the frame, and the split layout that
// is saved with the document.

#include "app/MainWindow.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/PaperProperties.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/panels/DocumentControlsPanel.h"
#include "ui/panels/SnapControlsWidget.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/host/ViewportSplitHost.h"

#include <QPointer>
#include <QTimer>

namespace Vorn {

void MainWindow::setupSplitHost()
{
    splitHost->canvasViewHook = [this](Canvas2DView *view) { setupCanvasView(view); };
    splitHost->frameCreatedHook = [this](UnifiedViewport *frame, int index) { applyViewState(frame, index); };
    splitHost->setView3DFactory([this](UnifiedViewport *frame) -> Viewport3D * {
        Canvas2DPanel *panel = frame ? frame->canvasPanel() : nullptr;
        if (!panel || !panel->canvasView())
            return nullptr;
        auto *view = new Viewport3D(frame);
        view->setDocument(currentDocument);
        view->setDocumentStore(documentStore.get());
        view->setCanvasView(panel->canvasView());
        if (viewport3D) {
            view->setRenderMode(viewport3D->currentRenderMode());
            view->setActiveTool(viewport3D->activeToolObject());
        }
        connect(this, &MainWindow::documentChanged, view, &Viewport3D::setDocument);
        connectViewport3D(view);
        return view;
    });
    splitHost->setPaperworkFactory([this](UnifiedViewport *frame) -> QWidget * {
        auto *page = new Canvas2DPanel(frame);
        Canvas2DView *view = page->canvasView();
        view->setSheetMode(true);
        view->setViewportRenderHost(renderHostCanvas.get());
        view->setDocument(currentDocument);
        view->setDocumentStore(documentStore.get());
        if (currentDocument)
            view->setPaperProperties(currentPaperSheet());
        connect(this, &MainWindow::documentChanged, page, &Canvas2DPanel::setDocument);
        connectCanvasView(view);
        return page;
    });
    connectViewport3D(viewport3D);
    connect(splitHost, &ViewportSplitHost::activeFrameChanged, this, [this] {
        if (UnifiedViewport *frame = splitHost->activeFrame())
            frame->syncWorkPlane();
        if (documentControlsPanel) {
            if (Canvas2DPanel *panel = activeCanvasPanel())
                documentControlsPanel->snapControls()->setSettings(panel->snapSettings());
        }
    });
}

void MainWindow::connectViewport3D(Viewport3D *view)
{
    if (!view)
        return;
    connect(view, &Viewport3D::dropFailed, this, [this](const QString &message) {
        if (statusOverlayWidget)
            statusOverlayWidget->postError(message, 12000, -1, QStringLiteral("asset-placement-failed"));
    });
}

void MainWindow::setupCanvasView(Canvas2DView *view)
{
    if (!view)
        return;
    view->setDocument(currentDocument);
    view->setDocumentStore(documentStore.get());
    if (currentDocument && activeContainer)
        view->setCanvas(activeContainer);
    view->setSelectionModel(selectionModel);
    if (designCanvasPanel) {
        const Canvas2DView *main = designCanvasPanel->canvasView();
        view->setView(main->camera.center, main->camera.zoom, main->camera.rotation);
        view->snapSettings = main->snapSettings;
    }
    connectCanvasView(view);
}

void MainWindow::captureSplitViewStates()
{
    if (!currentDocument || !splitHost)
        return;
    currentDocument->splitLayout = qint32(splitHost->splitMode());
    const QList<UnifiedViewport *> frames = splitHost->frames();
    for (int i = 0; i < frames.size() && i < 4; ++i)
        currentDocument->setViewState(i, frames.at(i)->captureViewState(currentDocument->viewState(i)));
}

void MainWindow::applyViewState(UnifiedViewport *frame, int index)
{
    if (!frame || !currentDocument)
        return;
    const bool stored = currentDocument->viewState(index).valid;
    ViewState state = stored ? currentDocument->viewState(index) : ViewState::preset(index);
    if (!stored && index > 0 && splitHost) {
        // A new frame beside the active one shows the other kind of view.
        UnifiedViewport *active = splitHost->activeFrame();
        const bool active3D = active && active->mode() == UnifiedViewport::Mode::View3D;
        if (active && active != frame && active3D == state.is3D) {
            state.is3D = !state.is3D;
            if (state.is3D) {
                const ViewState front = ViewState::preset(1);
                state.yaw = front.yaw;
                state.pitch = front.pitch;
                state.dist = front.dist;
                state.ortho = front.ortho;
                state.tx = front.tx;
                state.ty = front.ty;
                state.tz = front.tz;
                state.hasCam = front.hasCam;
            }
        }
    }
    frame->applyViewState(state);
    if (stored)
        return;
    QPointer<UnifiedViewport> guard(frame);
    QTimer::singleShot(0, this, [guard] {
        if (guard && guard->canvasPanel())
            guard->canvasPanel()->zoomToExtents();
    });
    QTimer::singleShot(0, this, [guard] {
        if (guard && guard->view3D())
            guard->view3D()->frameScene();
    });
}

void MainWindow::restoreSplitLayout()
{
    if (!splitHost || !currentDocument)
        return;
    const int stored = currentDocument->splitLayout;
    splitHost->setSplitMode(stored >= 1 && stored <= 3 ? ViewportSplitHost::Layout(stored)
                                                       : ViewportSplitHost::Layout::Single);
    if (documentControlsPanel)
        documentControlsPanel->selectSplitModeButton(stored);
}

} // namespace Vorn
