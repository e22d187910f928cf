// MainWindow: the library dock. The window hands it the user library and
// the active document with its stores, lends its sources to the placement
// tools' pickers, and carries out what the dock asks: placing dropped items,
// arming the placement tool for an asset, telling of failures.

#include "app/MainWindow.h"

#include "library/DocumentSource.h"
#include "library/GlobalLibrarySource.h"
#include "library/LibrarySourceRegistry.h"
#include "library/UserLibraryStore.h"
#include "libraryui/LibraryPanel.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"
#include "ui/kit/DockManager.h"
#include "ui/kit/StatusOverlay.h"
#include "view3d/Canvas2DPanel.h"

namespace Vorn {

void MainWindow::setupLibraryPanel()
{
    libraryPanel = new LibraryPanel(this);
    const bool libraryOpen = userLibraryStore && userLibraryStore->isOpen();
    libraryPanel->setUserLibraryStore(libraryOpen ? userLibraryStore.get() : nullptr);
    if (!libraryOpen && userLibraryStore && statusOverlayWidget) {
        // A damaged or locked library file is left as it is; the dock shows
        // the other sources.
        statusOverlayWidget->postWarning(tr("The user library could not be opened (%1); its items are not listed.")
                                             .arg(userLibraryStore->lastError()),
                                         20000, -1, QStringLiteral("user-library-unavailable"));
    }
    // The pickers list what the dock lists: its user-library source takes the
    // place of the one the window made at start-up, followed by the catalog
    // and the folders of project files.
    if (GlobalLibrarySource *panelSource = libraryPanel->userLibrarySource()) {
        librarySourceRegistry->removeSource(userLibrarySource);
        delete userLibrarySource;
        userLibrarySource = panelSource;
    }
    for (LibrarySource *source : libraryPanel->sources()) {
        if (source != libraryPanel->documentSource())
            librarySourceRegistry->addSource(source);
    }
    libraryPanel->placementPointProvider = [this] {
        Canvas2DView *view = designCanvasPanel ? designCanvasPanel->view() : nullptr;
        return view ? view->camera.screenToWorld(QPointF(view->width() / 2.0, view->height() / 2.0)) : QPointF();
    };
    connect(this, &MainWindow::documentChanged, libraryPanel, [this](Document *document) {
        DocumentStore *store = document ? documentStore.get() : nullptr;
        libraryPanel->setDocument(document);
        libraryPanel->setAssetStore(store ? &store->assetStore() : nullptr);
        libraryPanel->setOrganisation(store ? &store->organisation() : nullptr);
        libraryPanel->refreshDocumentSource();
    });
    connect(libraryPanel, &LibraryPanel::actorDoubleClicked, this, &MainWindow::onActorDoubleClicked);
    connect(libraryPanel, &LibraryPanel::placementFailed, this, [this](const QString &message) {
        if (statusOverlayWidget)
            statusOverlayWidget->postError(message, 12000, -1, QStringLiteral("asset-placement-failed"));
    });
    for (Canvas2DPanel *panel : {designCanvasPanel, paperCanvasPanel}) {
        connect(panel->view(), &Canvas2DView::libraryItemPlaceRequested, libraryPanel,
                [this](const QString &sourceId, const QString &itemId, const QPointF &world) {
                    libraryPanel->placeItemAt(sourceId, itemId, world);
                });
    }
    // Where the built-in arrangements put it ("dock-library"); without one it
    // stands on the right.
    dockManagerMember->addDockWidget(DockManager::RightDockWidgetArea, libraryPanel);
}

} // namespace Vorn
