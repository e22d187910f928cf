// MainWindow: the library side of the rigging and equipment tools. The tools
// only ask (a picker, a ghost); the window owns the library pickers, hands the
// choice to the asking tool, builds the fixture ghost from the library item
// (placing it is MainWindowDuplicate.cpp's, shared with duplicated fixtures)
// and arms the place-actor tool for an asset.

#include "app/MainWindow.h"

#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "app/DrawingImportWiring.h"
#include "app/MvrImportWiring.h"
#include "app/FixtureImportWiring.h"
#include "library/AssetFromSelection.h"
#include "library/CatalogPickerPopup.h"
#include "library/FixturePickerPopup.h"
#include "library/GlobalLibrarySource.h"
#include "library/LibrarySource.h"
#include "library/LibrarySourceRegistry.h"
#include "library/LibraryModelServices.h"
#include "library/UserLibraryStore.h"
#include "libraryui/LibraryPanel.h"
#include "view3d/assets/MeshSoupCache.h"
#include "view3d/assets/Model3DImporter.h"
#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/CanvasCommandServices.h"
#include "scene/data/Asset.h"
#include "scene/data/Attribute.h"
#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/SpeakerProfile.h"
#include "scene/data/TrussProfile.h"
#include "store/DocumentStore.h"
#include "tools/ToolSet.h"
#include "tools/rigging/DataTagsTool.h"
#include "tools/rigging/DataTagsToolNotifier.h"
#include "tools/rigging/LightingDeviceTool.h"
#include "tools/rigging/PlaceActorTool.h"
#include "tools/rigging/SpeakerArrayTool.h"
#include "tools/rigging/SpeakerTool.h"
#include "tools/rigging/TrussTool.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/panels/Workbench.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/Viewport3D.h"
#include "ui/kit/ConnectionList.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QTimer>

namespace Vorn {

namespace {

// The flybar that belongs to a cabinet family: the first "Speaker" item of the
// importing sources whose text reads as a flybar profile of exactly that
// family; none for an empty family.
std::optional<SpeakerProfile> mainWindowRiggingFlybar(const QList<LibrarySource *> &sources, const QString &family)
{
    if (family.isEmpty())
        return std::nullopt;
    for (const SourcedLibraryItem &found : importableItemsOfKind(sources, QStringLiteral("Speaker"))) {
        const std::optional<SpeakerProfile> profile = SpeakerProfile::fromJson(found.source->geometryJson(found.item.id));
        if (profile && profile->cabinetKind == SpeakerCabinetKind::Flybar && profile->family == family)
            return profile;
    }
    return std::nullopt;
}

} // namespace

void MainWindow::setupRiggingServices()
{
    librarySourceRegistry = new LibrarySourceRegistry(this);
    // A library that cannot be opened leaves the source empty: the pickers
    // then offer the other sources only.
    userLibraryStore = std::make_unique<UserLibraryStore>();
    if (!userLibraryStore->open(QString()))
        qWarning() << "MainWindow: user library not opened -" << userLibraryStore->lastError();
    userLibrarySource = new GlobalLibrarySource(this);
    userLibrarySource->setStore(userLibraryStore->isOpen() ? userLibraryStore.get() : nullptr);
    librarySourceRegistry->addSource(userLibrarySource);
    // The library's asset operations reach the model side through these: a
    // model set aside, removed or replaced must not be drawn from its old
    // triangle soup, and stored models get the model importer's MIME types.
    // The store never changes an asset's bytes under its id, so converted
    // models (kept per id) stay right, and projected art is keyed by content.
    LibraryModelServices &models = libraryModelServices();
    models.modelAssetChanged = [](const QString &assetId) { MeshSoupCache::instance()->invalidate(assetId); };
    models.storeModel = [](DocumentAssetStore *store, const QByteArray &bytes, const QString &extension,
                           const QString &name) { return Model3DImporter::storeModel(store, bytes, extension, name); };
    // GDTF fixtures: library rows and dropped fixture assets become lighting
    // devices through the fixture builder; parsed fixtures of the user
    // library are dropped whenever its rows may have changed.
    installFixtureServices();
    // Drawings: File > Import offers DWG and DXF once their apply is joined.
    installDrawingImportServices();
    // MVR scenes: File > Import and drops of .mvr files.
    installMvrImportServices();
    canvasCommandServices().placeFixtureFromResource = [](Document *document, Asset *asset, const QPointF &point,
                                                          DocumentAssetStore *store) -> DocumentObject * {
        return placeFixtureFromResource(document, asset, glm::dvec3(point.x(), point.y(), 0.0), store, nullptr,
                                        nullptr, -1);
    };
    // The 3D view's drag ghost of a fixture reads its models as they are
    // stored (a 3DS model is not converted for a preview).
    canvasCommandServices().loadFixtureGeometry = [](Asset *asset, DocumentAssetStore *store) {
        return loadFixtureForAsset(asset, store, false);
    };
    // The canvas's "Save as Asset" turns the selection into an asset with an
    // actor in its place, as one undo step.
    canvasCommandServices().createActorFromSelection = [](Document *document, const QList<SceneObject *> &objects) {
        return document ? saveSelectionAsAsset(*document, objects) : nullptr;
    };
    // A dragged id that names no asset object but a stored glTF model (a
    // model imported into the drawing) places that model where it is dropped,
    // on the canvas and in the 3D view alike.
    canvasCommandServices().storedModelExtension = [](DocumentAssetStore *store, const QString &id) {
        return Model3DImporter::storedModelExtension(store, id);
    };
    canvasCommandServices().placeStoredModel = [](Document *document, DocumentAssetStore *store, const QString &id,
                                                  const QString &extension, const QPointF &world,
                                                  const QString &label, double unitScale) {
        return Model3DImporter::placeStoredModel(document, store, id, extension, world, label, unitScale).ok;
    };
}

void MainWindow::connectEquipmentTool(Tool *tool)
{
    // The lighting tool's list was emptied and its ghost and placement wired
    // by onActiveToolChanged; the library half is added here.
    disconnectAll(trussToolConnections);
    disconnectAll(speakerToolConnections);

    if (auto *lighting = qobject_cast<LightingDeviceTool *>(tool)) {
        lightingToolConnections.append(connect(lighting, &LightingDeviceTool::fixturePickerRequested, this,
                                               [this, lighting] { openFixturePicker(lighting); }));
        lightingToolConnections.append(connect(lighting, &LightingDeviceTool::ghostRequested, this,
                                               [this, lighting] { armFixtureGhost(lighting); }));
        if (libraryPanel) {
            lightingToolConnections.append(
                connect(libraryPanel, &LibraryPanel::itemDownloadFinished, this,
                        [this, lighting](const QString &, const QString &itemId, bool ok) {
                            onFixtureDownloadFinished(lighting, itemId, ok);
                        }));
        }
        // Deferred, so that the activation still running (tool set, panels,
        // views) finishes before the picker opens.
        if (!lighting->hasFixture() && !lighting->duplicateMode) {
            QTimer::singleShot(0, this, [this, guarded = QPointer<LightingDeviceTool>(lighting)] {
                if (guarded && currentTool == guarded && !guarded->hasFixture() && !guarded->duplicateMode)
                    Q_EMIT guarded->fixturePickerRequested();
            });
        }
    }
    if (auto *truss = qobject_cast<TrussTool *>(tool)) {
        trussToolConnections.append(
            connect(truss, &TrussTool::trussPickerRequested, this, [this, truss] { openTrussPicker(truss); }));
        const auto wantsPicker = [](TrussTool *t) { return t->insertionMode == 0 && !t->hasProfile() && !t->payloadMode; };
        if (wantsPicker(truss)) {
            QTimer::singleShot(0, this, [this, wantsPicker, guarded = QPointer<TrussTool>(truss)] {
                if (guarded && currentTool == guarded && wantsPicker(guarded))
                    Q_EMIT guarded->trussPickerRequested();
            });
        }
    }
    if (auto *speaker = qobject_cast<SpeakerTool *>(tool)) {
        speakerToolConnections.append(connect(speaker, &SpeakerTool::speakerPickerRequested, this,
                                              [this, speaker] { openSpeakerPicker(speaker); }));
        if (!speaker->profile()) {
            QTimer::singleShot(0, this, [this, guarded = QPointer<SpeakerTool>(speaker)] {
                if (guarded && currentTool == guarded && !guarded->profile())
                    Q_EMIT guarded->speakerPickerRequested();
            });
        }
    }
}

// ---- Pickers

void MainWindow::openFixturePicker(LightingDeviceTool *tool)
{
    if (!fixturePicker) {
        fixturePicker = new FixturePickerPopup(this);
        connect(fixturePicker, &FixturePickerPopup::browseInLibraryRequested, this, &MainWindow::onBrowseInLibrary);
    }
    disconnect(fixturePicker, &FixturePickerPopup::fixtureChosen, nullptr, nullptr);
    connect(fixturePicker, &FixturePickerPopup::fixtureChosen, this,
            [this, guarded = QPointer<LightingDeviceTool>(tool)](const QString &sourceId, const QString &itemId,
                                                                 const QString &displayName) {
                if (!guarded)
                    return;
                const QString name = displayName.isEmpty() ? itemId : displayName;
                guarded->setFixture(sourceId, itemId, name);
                if (statusOverlayWidget)
                    statusOverlayWidget->postInfo(tr("Fixture: %1 \u2014 click to place").arg(name), 4000);
            });
    fixturePicker->showAt(librarySourceRegistry->sources(),
                          designCanvasPanel ? static_cast<QWidget *>(designCanvasPanel) : this);
}

void MainWindow::openTrussPicker(TrussTool *tool)
{
    if (!trussPicker) {
        trussPicker = new CatalogPickerPopup(
            {QStringLiteral("Straight Truss"), tr("Select Generic Truss"), tr("Search truss\u2026"),
             [](const QString &json) { return TrussProfile::fromJson(json).has_value(); }},
            this);
        connect(trussPicker, &CatalogPickerPopup::browseInLibraryRequested, this, &MainWindow::onBrowseInLibrary);
    }
    disconnect(trussPicker, &CatalogPickerPopup::itemChosen, nullptr, nullptr);
    connect(trussPicker, &CatalogPickerPopup::itemChosen, this,
            [this, guarded = QPointer<TrussTool>(tool)](const QString &sourceId, const QString &itemId,
                                                        const QString &json, const QString &displayName) {
                const std::optional<TrussProfile> profile = TrussProfile::fromJson(json);
                if (!guarded || !profile)
                    return;
                guarded->setProfile(sourceId, itemId, *profile);
                if (statusOverlayWidget)
                    statusOverlayWidget->postInfo(tr("Truss: %1 \u2014 click to place").arg(displayName), 4000);
            });
    trussPicker->showAt(librarySourceRegistry->sources(),
                        designCanvasPanel ? static_cast<QWidget *>(designCanvasPanel) : this);
}

void MainWindow::openSpeakerPicker(SpeakerTool *tool)
{
    if (!speakerPicker) {
        speakerPicker = new CatalogPickerPopup(
            {QStringLiteral("Speaker"), tr("Select Speaker"), tr("Search speakers\u2026"), {}}, this);
        connect(speakerPicker, &CatalogPickerPopup::browseInLibraryRequested, this, &MainWindow::onBrowseInLibrary);
    }
    const QPointer<SpeakerTool> guarded(tool);
    // Bound to the asking tool: the array tool takes fewer cabinets.
    speakerPicker->setFilter([guarded](const QString &json) {
        const std::optional<SpeakerProfile> profile = SpeakerProfile::fromJson(json);
        return profile && guarded && guarded->acceptsProfile(*profile);
    });
    disconnect(speakerPicker, &CatalogPickerPopup::itemChosen, nullptr, nullptr);
    connect(speakerPicker, &CatalogPickerPopup::itemChosen, this,
            [this, guarded](const QString &, const QString &, const QString &json, const QString &displayName) {
                const std::optional<SpeakerProfile> profile = SpeakerProfile::fromJson(json);
                if (!guarded || !profile)
                    return;
                if (auto *array = qobject_cast<SpeakerArrayTool *>(guarded.data()))
                    array->setFlybarProfile(mainWindowRiggingFlybar(librarySourceRegistry->sources(), profile->family));
                guarded->setProfile(*profile);
                if (statusOverlayWidget)
                    statusOverlayWidget->postInfo(tr("Speaker: %1 \u2014 click to place").arg(displayName), 4000);
            });
    speakerPicker->showAt(librarySourceRegistry->sources(),
                          designCanvasPanel ? static_cast<QWidget *>(designCanvasPanel) : this);
}

// ---- Fixture ghost and placement

QPointF MainWindow::fixturePlacementPoint(LightingDeviceTool *tool) const
{
    QPointF point;
    if (Canvas2DView *view = activeCanvasView(); view && view->cursorScenePos(&point))
        return point;
    return tool ? tool->currentPoint : QPointF();
}

void MainWindow::armFixtureGhost(LightingDeviceTool *tool)
{
    if (!tool || tool->fixtureItemId().isEmpty() || !libraryPanel || !currentDocument)
        return;
    const QString itemId = tool->fixtureItemId();
    if (itemId == unavailableGhostItemId)
        return;
    releaseFixtureGhost();
    // A catalog fixture is fetched first; its ghost follows when it arrives.
    if (libraryPanel->needsDownload(tool->fixtureSourceId(), itemId)) {
        if (pendingDownloadItemId != itemId) {
            pendingDownloadItemId = itemId;
            libraryPanel->startDownload(itemId);
            if (statusOverlayWidget)
                statusOverlayWidget->postInfo(tr("Downloading %1\u2026").arg(tool->fixtureName()), 4000);
        }
        return;
    }
    if (currentDocument->hasOpenTransaction())
        return;
    const bool diagnose = qEnvironmentVariableIntValue("VORN_PLACEMENT_DIAG") != 0;
    QElapsedTimer timer;
    if (diagnose)
        timer.start();

    // The ghost is ordinary document objects that no undo step records: added
    // inside a transaction that is then dropped, adopted when placed.
    QList<UniqueId> added;
    LightingDevice *fixture = nullptr;
    const auto collect = [&added, &fixture](DocumentObject *object) {
        added.append(object->id());
        if (!fixture)
            fixture = qobject_cast<LightingDevice *>(object);
    };
    const QMetaObject::Connection single = connect(currentDocument, &Document::objectAdded, this, collect);
    const QMetaObject::Connection bulk =
        connect(currentDocument, &Document::bulkObjectsAdded, this, [&collect](const QList<DocumentObject *> &objects) {
            for (DocumentObject *object : objects)
                collect(object);
        });
    const QPointF point = fixturePlacementPoint(tool);
    currentDocument->openTransaction(QStringLiteral("Fixture Preview"));
    userLibrarySource->assetStore = documentStore ? &documentStore->assetStore() : nullptr;
    (void)librarySourceRegistry->placeItemAt(tool->fixtureSourceId(), itemId, point, currentDocument);
    currentDocument->dropOpenTransaction();
    disconnect(single);
    disconnect(bulk);

    if (added.isEmpty()) {
        unavailableGhostItemId = itemId;
        return;
    }
    unavailableGhostItemId.clear();
    fixtureGhostTool = tool;
    fixtureGhostObjectIds = added;
    fixtureGhostObject = fixture;
    tool->setGhost(fixture, point);
    if (diagnose) {
        qInfo().noquote() << QStringLiteral("[placement-diag] stage=ghost-arm ms=%1 objects=%2")
                                 .arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 3)
                                 .arg(added.size());
    }
}

void MainWindow::onFixtureDownloadFinished(LightingDeviceTool *tool, const QString &itemId, bool ok)
{
    if (itemId.isEmpty() || itemId != pendingDownloadItemId)
        return;
    pendingDownloadItemId.clear();
    if (!tool || itemId != tool->fixtureItemId())
        return;
    if (ok) {
        armFixtureGhost(tool);
        return;
    }
    unavailableGhostItemId = itemId;
    if (statusOverlayWidget)
        statusOverlayWidget->postError(tr("Couldn't download %1.").arg(tool->fixtureName()), 5000);
}

// ---- Assets

void MainWindow::placeFixtureTypeInView(Asset *asset)
{
    Canvas2DView *design = designCanvasPanel ? designCanvasPanel->view() : nullptr;
    QPointF point;
    bool fromCamera3D = false;
    const bool designShown = designCanvasPanel && designCanvasPanel->isVisible();
    if (viewport3D && viewport3D->isVisible() && !designShown) {
        double yaw = 0.0;
        double pitch = 0.0;
        double distance = 0.0;
        glm::dvec3 target(0.0);
        bool ortho = false;
        if (viewport3D->currentCamera(&yaw, &pitch, &distance, &target, &ortho)) {
            point = QPointF(target.x, target.y);
            fromCamera3D = true;
        }
    }
    if (!fromCamera3D && design)
        point = design->camera.screenToWorld(QPointF(design->width() / 2.0, design->height() / 2.0));
    currentDocument->openTransaction(QStringLiteral("Place Fixture"));
    LightingDevice *device =
        placeFixtureFromResource(currentDocument, asset, glm::dvec3(point.x(), point.y(), 0.0),
                                 documentStore ? &documentStore->assetStore() : nullptr, nullptr, nullptr, -1);
    currentDocument->commitTransaction();
    if (device && design)
        design->reportObjectTypeFiltering(device);
}

void MainWindow::onActorDoubleClicked(Asset *asset)
{
    if (asset && asset->isDataTagStyleAttribute().get()) {
        DataTagsToolNotifier::setActiveStyleId(asset->id());
        const QList<ToolSet *> sets = activeWorkbench ? activeWorkbench->toolSets() : QList<ToolSet *>();
        bool activated = false;
        for (ToolSet *set : sets) {
            for (Tool *tool : set->tools()) {
                if (!activated && qobject_cast<DataTagsTool *>(tool)) {
                    onSearchedToolChosen(set, tool);
                    activated = true;
                }
            }
        }
        if (statusOverlayWidget) {
            statusOverlayWidget->postInfo(tr("Data tag style \"%1\" is active for the Data Tags tool.").arg(asset->name()),
                                          4000);
        }
        return;
    }
    // A fixture type from a fixture file is placed at once, as one step, where
    // the user is looking.
    const Attribute *archive = asset ? asset->attribute(QStringLiteral("GdtfArchiveId")) : nullptr;
    if (currentDocument && archive && !archive->value().toString().isEmpty()) {
        placeFixtureTypeInView(asset);
        return;
    }
    if (!placeActorTool)
        placeActorTool = new PlaceActorTool(this);
    placeActorTool->setAsset(asset);
    if (Canvas2DPanel *panel = activeCanvasPanel())
        panel->setActiveTool(placeActorTool);
}

} // namespace Vorn
