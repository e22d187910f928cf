// MainWindow: the edit commands: Undo and Redo with their changing texts,
// Copy, Cut, Paste and Paste in Place on the canvas in focus; Rescale and
// Transform of the model on the design canvas.

#include "app/MainWindow.h"

#include "ops/Clipboard.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "tools/rigging/RescaleTool.h"
#include "ui/panels/RescaleDialog.h"
#include "ui/panels/TransformDialog.h"
#include "view3d/Canvas2DPanel.h"

#include <QAction>
#include <QCursor>

namespace Vorn {

namespace {

QList<DocumentObject *> mainWindowEditAsObjects(const QList<SceneObject *> &objects)
{
    QList<DocumentObject *> list;
    list.reserve(objects.size());
    for (SceneObject *object : objects)
        list.append(object);
    return list;
}

} // namespace

void MainWindow::onUndo()
{
    undoOrRedo(false);
}

void MainWindow::onRedo()
{
    undoOrRedo(true);
}

void MainWindow::undoOrRedo(bool redo)
{
    Document *doc = activeDocument.get();
    if (!doc)
        return;
    // An open transaction is an interaction in progress: it ends first.
    if (doc->hasOpenTransaction()) {
        if (Canvas2DView *view = activeCanvasView())
            view->cancelActiveTool();
    }
    if (redo ? !doc->canRedo() : !doc->canUndo())
        return;
    if (redo)
        doc->redo();
    else
        doc->undo();
    updateUndoRedoActions();
}

void MainWindow::updateUndoRedoActions()
{
    if (!undoAction || !redoAction)
        return;
    Document *doc = currentDocument;
    if (!doc) {
        undoAction->setEnabled(false);
        redoAction->setEnabled(false);
        undoAction->setText(tr("Undo"));
        redoAction->setText(tr("Redo"));
        return;
    }
    undoAction->setEnabled(doc->canUndo());
    redoAction->setEnabled(doc->canRedo());
    undoAction->setText(doc->canUndo() ? tr("Undo %1").arg(doc->undoText()) : tr("Undo"));
    redoAction->setText(doc->canRedo() ? tr("Redo %1").arg(doc->redoText()) : tr("Redo"));
}

void MainWindow::updateClipboardActions()
{
    if (!copyAction)
        return;
    Canvas2DView *view = activeCanvasView();
    const bool selection = view && !view->selectedObjects().isEmpty();
    copyAction->setEnabled(selection);
    cutAction->setEnabled(selection);
    const bool objects = Clipboard::hasObjects();
    pasteAction->setEnabled(objects);
    pasteInPlaceAction->setEnabled(objects);
}

void MainWindow::onCopy()
{
    Canvas2DView *view = activeCanvasView();
    if (!view)
        return;
    Clipboard::copyObjects(view->selectedObjects());
    updateClipboardActions();
}

void MainWindow::onCut()
{
    Canvas2DView *view = activeCanvasView();
    if (!view)
        return;
    const QList<DocumentObject *> selection = view->selectedObjects();
    if (selection.isEmpty())
        return;
    Clipboard::copyObjects(selection);
    view->deleteSelection();
    updateUndoRedoActions();
    updateClipboardActions();
}

void MainWindow::onPaste()
{
    Canvas2DView *view = activeCanvasView();
    if (!view || !currentDocument)
        return;
    // At the cursor when it is over the canvas, else offset from the sources.
    const QPoint local = view->mapFromGlobal(QCursor::pos());
    QList<SceneObject *> pasted;
    if (view->rect().contains(local)) {
        const QPointF world = view->camera.screenToWorld(QPointF(local));
        pasted = Clipboard::paste(currentDocument, Clipboard::PasteMode::AtPoint, world);
    } else {
        pasted = Clipboard::paste(currentDocument, Clipboard::PasteMode::Offset, QPointF());
    }
    if (!pasted.isEmpty()) {
        const QList<DocumentObject *> objects = mainWindowEditAsObjects(pasted);
        view->addSelectionToContainer(objects, true);
        view->setSelectedObjects(objects);
    }
    updateUndoRedoActions();
    updateClipboardActions();
}

void MainWindow::onPasteInPlace()
{
    Canvas2DView *view = activeCanvasView();
    if (!view || !currentDocument)
        return;
    bool fromOtherDocument = false;
    const QList<SceneObject *> pasted =
        Clipboard::paste(currentDocument, Clipboard::PasteMode::InPlace, QPointF(), &fromOtherDocument);
    if (!pasted.isEmpty()) {
        const QList<DocumentObject *> objects = mainWindowEditAsObjects(pasted);
        view->addSelectionToContainer(objects, true);
        view->setSelectedObjects(objects);
        if (fromOtherDocument)
            view->zoomToSelection();
    }
    updateUndoRedoActions();
    updateClipboardActions();
}

void MainWindow::onOpenRescaleDialog()
{
    if (!currentDocument || !designCanvasPanel)
        return;
    Canvas2DView *view = designCanvasPanel->view();
    const QList<DocumentObject *> selection = view->selectedObjects();
    RescaleDialog dialog(0.0, !selection.isEmpty(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The whole document scales about the origin, a selection about its centre.
    QPointF pivot;
    if (!dialog.isEntireDocument()) {
        const QRectF bounds = view->selectionBounds();
        if (bounds.width() != 0.0 || bounds.height() != 0.0)
            pivot = bounds.center();
    }
    rescaleTool->selectionChanged(selection);
    rescaleTool->applyRescale(dialog.scaleFactor(), dialog.isEntireDocument() ? 1 : 0, dialog.scaleTextSize(),
                              currentDocument, pivot);
}

void MainWindow::onOpenTransformDialog()
{
    if (!currentDocument || !designCanvasPanel)
        return;
    const QList<DocumentObject *> selection = designCanvasPanel->view()->selectedObjects();
    if (selection.isEmpty())
        return;
    TransformDialog dialog(int(selection.size()), this);
    if (dialog.exec() == QDialog::Accepted)
        TransformTool::applyTransformDialog(selection, dialog.mode(), dialog.values(), dialog.isWorld(),
                                            currentDocument);
}

} // namespace Vorn
