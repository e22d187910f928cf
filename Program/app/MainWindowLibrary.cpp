// MainWindow: the library dock. The window hands it the user library and
// the active document with its stores, lends its sources to the placement
// tools' pickers, and carries out what the dock asks: placing dropped items,
// arming the placement tool for an asset, telling of failures. It also runs
// the commands that reach the library from elsewhere: Find in Library, Open
// Asset and replacing the asset of placed actors.

#include "app/MainWindow.h"

#include "library/AssetOperations.h"
#include "library/DocumentSource.h"
#include "library/GlobalLibrarySource.h"
#include "library/LibraryAssetJson.h"
#include "library/LibraryPickerDialog.h"
#include "library/LibrarySourceRegistry.h"
#include "library/UserLibraryStore.h"
#include "libraryui/LibraryPanel.h"
#include "render2d/SymbolPainting.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/TitleBlockLayout.h"
#include "store/DocumentStore.h"
#include "ui/kit/DockManager.h"
#include "ui/kit/StatusOverlay.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/Viewport3D.h"

#include <QBuffer>
#include <QMessageBox>

namespace Vorn {

namespace {

// Writes one row of the user library (replacing a row of the same id) with
// the thumbnail as PNG (none when nothing rendered), then has the library
// drop its cached previews; empty on success, else the store's reason.
QString mainWindowLibraryWriteRow(UserLibraryStore *store, LibraryPanel *panel, const UniqueId &id,
                                  const QString &name, const QString &json, const QPixmap &thumbnail,
                                  const QString &kind)
{
    if (!store || !store->isOpen())
        return store ? store->lastError() : QString();
    QByteArray png;
    if (!thumbnail.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        thumbnail.save(&buffer, "PNG");
    }
    if (!store->exportAsset(QLatin1Char('{') + id.toString() + QLatin1Char('}'), name, json, png, kind, QString(), {},
                            {}))
        return store->lastError();
    if (panel)
        panel->invalidateUserLibraryCache();
    return QString();
}

} // namespace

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
    connect(libraryPanel, &LibraryPanel::actorEditRequested, this, &MainWindow::onEditAssetRequested);
    connect(libraryPanel, &LibraryPanel::placementFailed, this, [this](const QString &message) {
        if (statusOverlayWidget)
            statusOverlayWidget->postError(message, 12000, -1, QStringLiteral("asset-placement-failed"));
    });
    connect(libraryPanel, &LibraryPanel::actorExportToLibraryRequested, this, [this](Asset *asset) {
        if (!asset)
            return;
        const QString error = exportToUserLibrary(asset->id().toString());
        if (!error.isEmpty())
            QMessageBox::warning(this, tr("Export Failed"), tr("Could not export asset to library:\n%1").arg(error));
    });
    connect(libraryPanel, &LibraryPanel::titleBlockLayoutExportRequested, this,
            &MainWindow::onExportTitleBlockLayoutToLibrary);
    for (Canvas2DPanel *panel : {designCanvasPanel, paperCanvasPanel}) {
        connect(panel->view(), &Canvas2DView::libraryItemPlaceRequested, libraryPanel,
                [this](const QString &sourceId, const QString &itemId, const QPointF &world) {
                    libraryPanel->placeItemAt(sourceId, itemId, world);
                });
        connect(panel->view(), &Canvas2DView::findInLibraryRequested, this, &MainWindow::onFindInLibrary);
        connect(panel->view(), &Canvas2DView::replaceSymbolRequested, this, &MainWindow::onReplaceSymbolRequested);
        connect(panel->view(), &Canvas2DView::editAssetRequested, this, &MainWindow::onEditAssetRequested);
    }
    // The 3D view hands on the plan point under the drop.
    if (viewport3D) {
        connect(viewport3D, &Viewport3D::libraryItemPlaceRequested, libraryPanel,
                [this](const QString &sourceId, const QString &itemId, const QPointF &world) {
                    libraryPanel->placeItemAt(sourceId, itemId, world);
                });
    }
    // Where the built-in arrangements put it ("dock-library"); without one it
    // stands on the right.
    dockManagerMember->addDockWidget(DockManager::RightDockWidgetArea, libraryPanel);
}

void MainWindow::onBrowseInLibrary()
{
    if (!libraryPanel)
        return;
    if (libraryPanel->isClosed())
        showDock(libraryPanel);
    else
        libraryPanel->toggleView(true);
    libraryPanel->raise();
    libraryPanel->focusSearch();
}

void MainWindow::onFindInLibraryShortcut()
{
    QString id;
    if (Canvas2DView *view = activeCanvasView()) {
        for (DocumentObject *object : view->selectedObjects()) {
            if (auto *actor = qobject_cast<Actor *>(object)) {
                const UniqueId asset = actor->assetDefLink().targetId();
                if (!asset.isNull()) {
                    id = QLatin1Char('{') + asset.toString() + QLatin1Char('}');
                    break;
                }
            }
            if (auto *shape = qobject_cast<SceneObject2D *>(object);
                shape && !shape->strokeFill().fillTextureId.get().isEmpty()) {
                id = shape->strokeFill().fillTextureId.get();
                break;
            }
        }
    }
    if (!id.isEmpty())
        onFindInLibrary(id);
    else if (statusOverlayWidget)
        statusOverlayWidget->postInfo(tr("Select a placed asset or textured shape to find it in the Library."), 4000);
}

void MainWindow::onOpenAsset()
{
    if (!libraryPanel || !currentDocument)
        return;
    LibraryPickerDialog dialog(libraryPanel->sources(), QString(), tr("Open Asset"), this);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedItemId().isEmpty())
        return;
    const QString sourceId = dialog.selectedSourceId();
    const QString itemId = dialog.selectedItemId();
    DocumentSource *documentSource = libraryPanel->documentSource();
    if (sourceId == QLatin1String("document") && documentSource) {
        if (Asset *asset = documentSource->findAsset(itemId))
            onActorDoubleClicked(asset);
        else
            libraryPanel->revealItem(sourceId, itemId);
        return;
    }
    for (LibrarySource *source : libraryPanel->sources()) {
        if (source->id() != sourceId || !source->requiresImport())
            continue;
        if (source->importItem(itemId, currentDocument) && documentSource)
            documentSource->refresh();
        return;
    }
}

void MainWindow::onReplaceSymbolRequested(const QList<Actor *> &actors)
{
    DocumentSource *documentSource = libraryPanel ? libraryPanel->documentSource() : nullptr;
    if (!currentDocument || !documentSource || actors.isEmpty())
        return;
    const QString title =
        actors.size() > 1 ? tr("Replace %1 Instances With").arg(actors.size()) : tr("Replace Instance With");
    LibraryPickerDialog dialog({documentSource}, QStringLiteral("asset"), title, this);
    if (actors.size() == 1) {
        const UniqueId current = actors.first()->assetDefLink().targetId();
        if (!current.isNull())
            dialog.setExcludedItemId(current.toString());
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The actors may have gone while the dialog was open.
    QList<Actor *> alive;
    for (Actor *actor : actors) {
        if (currentDocument->findObject(actor->id()) == actor)
            alive.append(actor);
    }
    if (Asset *replacement = documentSource->findAsset(dialog.selectedItemId())) {
        Ops::replaceSymbol(currentDocument, alive, replacement);
        documentSource->refresh();
    }
}

void MainWindow::onFindInLibrary(const QString &itemId)
{
    if (!libraryPanel || itemId.isEmpty())
        return;
    if (libraryPanel->isClosed())
        showDock(libraryPanel);
    else
        libraryPanel->toggleView(true);
    libraryPanel->raise();
    // Ids may come in braces (an actor's asset link); the source knows them without.
    const QString id = UniqueId::fromString(itemId).isNull() ? itemId : UniqueId::fromString(itemId).toString();
    if (!libraryPanel->revealItem(QStringLiteral("document"), id) && statusOverlayWidget)
        statusOverlayWidget->postInfo(tr("That asset is no longer in the Library."), 4000);
}

QString MainWindow::exportToUserLibrary(const QString &objectId)
{
    DocumentObject *object = currentDocument ? currentDocument->findObject(UniqueId::fromString(objectId)) : nullptr;
    if (auto *layout = qobject_cast<TitleBlockLayout *>(object))
        return exportLayoutToUserLibrary(layout);
    auto *asset = qobject_cast<Asset *>(object);
    if (!asset)
        return tr("Not an asset or title block layout.");
    return mainWindowLibraryWriteRow(userLibraryStore.get(), libraryPanel, asset->id(), asset->name(),
                                     serializeLibraryAsset(asset), renderSymbolThumbnail(asset, 128),
                                     assetContentKind(asset));
}

QString MainWindow::exportLayoutToUserLibrary(TitleBlockLayout *layout)
{
    if (!layout || !currentDocument)
        return tr("Not an asset or title block layout.");
    return mainWindowLibraryWriteRow(userLibraryStore.get(), libraryPanel, layout->id(), layout->nameAttribute().get(),
                                     serializeTitleBlockLayout(currentDocument, layout),
                                     renderLayoutPartThumbnail(currentDocument, layout, 128),
                                     QStringLiteral("title-block"));
}

void MainWindow::onExportTitleBlockLayoutToLibrary(const QString &layoutId)
{
    auto *layout = currentDocument
                       ? qobject_cast<TitleBlockLayout *>(currentDocument->findObject(UniqueId::fromString(layoutId)))
                       : nullptr;
    if (!layout)
        return;
    const QString error = exportLayoutToUserLibrary(layout);
    if (!error.isEmpty())
        QMessageBox::warning(this, tr("Export Failed"), tr("Could not export title block to library:\n%1").arg(error));
}

} // namespace Vorn
