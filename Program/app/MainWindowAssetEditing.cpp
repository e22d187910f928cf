// MainWindow: editing an asset in the asset editor window, from the library,
// the canvas, Tools > Edit Asset in Window and Tools > New Title Block Part.

#include "app/MainWindow.h"

#include "app/AssetEditorWindow.h"
#include "libraryui/LibraryPanel.h"
#include "ops/TitleBlockParts.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"
#include "ui/kit/StatusOverlay.h"

namespace Vorn {

void MainWindow::onEditAssetRequested(Asset *asset)
{
    Document *document = currentDocument;
    if (!asset || !document || !documentStore)
        return;
    if (!assetEditorWindow) {
        assetEditorWindow = new AssetEditorWindow(this);
        connect(assetEditorWindow, &AssetEditorWindow::assetsChanged, this, [this] {
            if (libraryPanel)
                libraryPanel->refreshDocumentSource();
        });
    }
    assetEditorWindow->editAsset(asset, document, documentStore.get());
}

void MainWindow::onPopOutAssetEditor()
{
    if (!currentDocument)
        return;
    if (Canvas2DView *view = activeCanvasView()) {
        for (DocumentObject *object : view->selectedObjects()) {
            const auto *actor = qobject_cast<Actor *>(object);
            auto *asset =
                actor ? qobject_cast<Asset *>(currentDocument->findObject(actor->assetDefLink().targetId())) : nullptr;
            if (asset) {
                onEditAssetRequested(asset);
                return;
            }
        }
    }
    if (statusOverlayWidget)
        statusOverlayWidget->postWarning(tr("Select a placed asset (Actor) to edit it in a window."), 4000);
}

void MainWindow::onNewTitleBlockPart()
{
    Asset *part = Ops::newTitleBlockPart(currentDocument);
    if (!part)
        return;
    if (libraryPanel)
        libraryPanel->refreshDocumentSource();
    onEditAssetRequested(part);
}

} // namespace Vorn
