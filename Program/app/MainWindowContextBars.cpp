// MainWindow: the two small bars that follow the selection of the 2D canvas:
// the stroke/fill bar beside the selected shapes, and below it the truss bar
// that offers "Select Connected" for joined rig members. The window feeds
// them the selection of the tracked canvas view, shows or hides them and
// places them; placing again is coalesced to once per event-loop turn.

#include "app/MainWindow.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/RigMemberObject.h"
#include "store/DocumentStore.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/panels/ContextStrokeFillBar.h"
#include "ui/panels/TrussContextActions.h"
#include "view3d/Canvas2DPanel.h"
#include "ui/kit/ConnectionList.h"

#include <QSet>
#include <QTimer>

namespace Vorn {

namespace {

// Beyond this many selected objects no per-object connection is made; the
// bars still follow every committed transaction.
constexpr int kContextBarObjectLimit = 1000;

QList<QObject *> contextBarObjects(const QList<DocumentObject *> &selection)
{
    return QList<QObject *>(selection.cbegin(), selection.cend());
}

} // namespace

void MainWindow::setupContextBars()
{
    contextStrokeFillBar = new ContextStrokeFillBar(this);
    trussContextActions = new TrussContextActions(this);
    // Fill is offered whatever the shapes are only over a 3D view; the 2D
    // canvas offers it for closed shapes, text and groups.
    contextStrokeFillBar->setAlwaysOfferFill(false);
    connect(contextStrokeFillBar, &ContextStrokeFillBar::infoRequested, this, [this](const QString &message) {
        if (statusOverlayWidget)
            statusOverlayWidget->postInfo(message, 4000);
    });
    connect(contextStrokeFillBar, &ContextStrokeFillBar::errorRequested, this, [this](const QString &message) {
        if (statusOverlayWidget)
            statusOverlayWidget->postError(message, 5000);
    });
    connect(this, &MainWindow::documentChanged, contextStrokeFillBar, [this](Document *doc) {
        contextStrokeFillBar->trackDocument(doc);
        contextStrokeFillBar->setDocument(documentStore ? &documentStore->assetStore() : nullptr);
    });
    connect(trussContextActions, &TrussContextActions::selectConnectedRequested, this, &MainWindow::onSelectConnected);
    for (Canvas2DPanel *panel : {designCanvasPanel, paperCanvasPanel}) {
        Canvas2DView *view = panel ? panel->view() : nullptr;
        if (!view)
            continue;
        const bool paper = panel == paperCanvasPanel;
        connect(view, &Canvas2DView::selectionChanged, this,
                [this, view, paper](const QList<DocumentObject *> &selection) {
                    Canvas2DPanel *focus = activeCanvasPanel();
                    trackCanvasView(paper || !focus ? view : focus->view());
                    updateContextBars(selection);
                });
    }
}

void MainWindow::trackCanvasView(Canvas2DView *view)
{
    if (view == trackedCanvasView)
        return;
    disconnectAll(trackedViewConnections);
    trackedCanvasView = view;
    if (!view)
        return;
    const auto follow = [this] {
        if (contextStrokeFillBar && contextStrokeFillBar->hasSelection())
            repositionContextBars();
    };
    trackedViewConnections = {
        connect(view, &Canvas2DView::viewTransformChanged, this, follow),
        connect(view, &Canvas2DView::selectionPreviewChanged, this, follow),
    };
}

void MainWindow::resetContextBarsForMode()
{
    if (!contextStrokeFillBar)
        return;
    contextStrokeFillBar->setSelection({});
    contextStrokeFillBar->hide();
    if (trussContextActions)
        trussContextActions->hide();
    // Only the reference moves: the view connections follow the next selection.
    Canvas2DPanel *focus = activeCanvasPanel();
    trackedCanvasView = focus ? focus->view() : nullptr;
}

void MainWindow::updateContextBars(const QList<DocumentObject *> &selection)
{
    if (!contextStrokeFillBar)
        return;
    disconnectAll(contextBarConnections);
    // A drawing tool at work edits what it draws, not the selection.
    const QList<QObject *> objects = activeEditTool ? QList<QObject *>() : contextBarObjects(selection);
    contextStrokeFillBar->setSelection(objects);
    if (!contextStrokeFillBar->hasSelection()) {
        contextStrokeFillBar->hide();
        if (trussContextActions)
            trussContextActions->hide();
        return;
    }
    if (!activeEditTool) {
        if (selection.size() <= kContextBarObjectLimit) {
            for (DocumentObject *object : selection)
                contextBarConnections.append(connect(object, &DocumentObject::objectChanged, this,
                                                     &MainWindow::scheduleContextBarsReposition));
        }
        if (currentDocument)
            contextBarConnections.append(connect(currentDocument, &Document::transactionCommitted, this,
                                                 &MainWindow::scheduleContextBarsReposition));
    }
    contextStrokeFillBar->show();
    if (trussContextActions) {
        trussContextActions->setDocument(currentDocument);
        trussContextActions->setSelection(objects);
        trussContextActions->setVisible(trussContextActions->hasConnectedMembers());
    }
    repositionContextBars();
}

void MainWindow::repositionContextBars()
{
    if (!contextStrokeFillBar || !contextStrokeFillBar->hasSelection())
        return;
    // The 3D view places the bar over its own selection once it exists; the
    // 2D canvas is the only view the bars follow so far.
    if (trackedCanvasView)
        contextStrokeFillBar->repositionOver(trackedCanvasView);
    if (trussContextActions && trussContextActions->isVisible() && contextStrokeFillBar->isVisible()) {
        const QPoint at = contextStrokeFillBar->pos();
        trussContextActions->move(at.x(), at.y() + contextStrokeFillBar->height() + 4);
    }
}

void MainWindow::scheduleContextBarsReposition()
{
    if (contextBarsRepositionPending)
        return;
    contextBarsRepositionPending = true;
    QTimer::singleShot(0, this, [this] {
        contextBarsRepositionPending = false;
        if (contextStrokeFillBar && contextStrokeFillBar->hasSelection())
            repositionContextBars();
    });
}

void MainWindow::onSelectConnected()
{
    Canvas2DView *view = activeCanvasView();
    if (!view || !currentDocument)
        return;
    QSet<UniqueId> seen;
    QList<DocumentObject *> members;
    for (DocumentObject *object : view->selectedObjects()) {
        auto *member = qobject_cast<RigMemberObject *>(object);
        if (!member)
            continue;
        for (const UniqueId &id : collectRigMembers(currentDocument, member->id(), true)) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            if (DocumentObject *found = currentDocument->findObject(id))
                members.append(found);
        }
    }
    if (!members.isEmpty())
        view->setSelectedObjects(members);
}

} // namespace Vorn
