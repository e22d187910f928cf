#pragma once

#include "app/DocumentSession.h"
#include "app/services/PanelPreset.h"
#include "app/services/AppSettings.h"
#include "scene/data/UniqueId.h"

#include <QByteArray>
#include <QPointF>
#include <QStringList>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTabBar;

namespace Vorn {

class Actor;
class Asset;
class Canvas2DPanel;
class Canvas2DView;
class CatalogPickerPopup;
class ContextStrokeFillBar;
class AssetEditorWindow;
class DesignWorkbench;
class DmxPatchPanel;
class LibraryPanel;
class DockManager;
class DockWidget;
class Document;
class DocumentControlsPanel;
class DocumentObject;
class DocumentStore;
class FileDropRouter;
class FixturePickerPopup;
class FramelessTitleBar;
class GeneralSceneDescription;
class Importer;
struct ImportContext;
struct ImportOutcome;
struct ImportReport;
class InputHintBar;
class GlobalLibrarySource;
class LibrarySourceRegistry;
class LightingDeviceTool;
class LinearMemberPlacementTool;
class PaperProperties;
class PaperworkWorkbench;
class PlaceActorTool;
class RescaleTool;
class UnifiedViewport;
class ViewportSplitHost;
class Viewport3D;
class Viewport3DSource;
class Scene;
class TitleBlockLayout;
class SceneObject;
class SelectionModel;
class SpeakerTool;
class StatusOverlay;
class StatusProgressBar;
class Tool;
class ToolboxPanel;
class ToolSearchPopup;
class ToolSelectionPanel;
class ToolSet;
class TrussTool;
class TrussContextActions;
class UndoRedoPanel;
class UpdateChecker;
class UserLibraryStore;
class WindowAgent;
class Workbench;

// MainWindow: the one top-level window of the interactive program. It holds
// the open documents as sessions behind a row of document tabs (one active,
// bound to every view and panel; the others parked with their own store),
// builds its caption bar with the menus, the status bar, the drafting views
// and the dock panels, switches between the Design and Paperwork modes and
// their tools, and runs the commands that reach beyond one panel: new, open,
// save, import, edit commands, panel presets and the saved dock layout.
// It routes files dropped from the operating system and offers scripting and
// the benches plain functions on the active document and views.
//
// Its work is split over files by role (MainWindowSessions.cpp,
// MainWindowFiles.cpp, MainWindowDocks.cpp, ...). Everything runs on the GUI
// thread.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // ---- Project files (MainWindowFiles.cpp)
    // Opens the project file in a session (switching to it when already open).
    // On failure, with showErrors, an "Open Failed" box says why; the open
    // documents are untouched. Whether the file is open afterwards.
    bool openFile(const QString &path, bool showErrors);
    // Saves the active document under a new name; false with the reason.
    [[nodiscard]] bool saveDocumentAs(const QString &path, QString *error);
    void newFromTemplate(const QString &templatePath, bool keepName);
    // Logs "<label>: ready (idle)" when the event queue drains and, with
    // waitForPaint, "<label>: ready (painted)" at the next painted frame.
    void armReadinessProbe(const QString &label, bool waitForPaint);

    // ---- Sessions (MainWindowSessions.cpp)
    void closeTab(int index);
    void switchSession(int index);
    int sessionCount() const { return int(sessions.size()); }
    int activeSession() const { return activeSessionIndex; }
    // The index of the session holding the file (-1 when none), skipping one.
    int findSessionByPath(const QString &path, int except) const;
    QTabBar *documentTabBar() const { return documentTabs; }

    // ---- Import (MainWindowImport.cpp, MainWindowImportResult.cpp)
    // Stores an image file as an image asset of the active document.
    void importImagePath(const QString &path);
    // Starts one import run of the file (placing at the drop point when there
    // is one, else at the design view's centre); the result is handled later,
    // or at once for importers that read on the GUI thread. Does nothing
    // without a document, an importer or a path.
    void runImportWithPath(std::unique_ptr<Importer> importer, const QString &path, std::optional<QPointF> dropPoint);
    // Starts an import run with the importer of the file's suffix; false when
    // there is no document or no importer (nothing is shown).
    bool importFile(const QString &path);

    // ---- Docks (MainWindowDocks.cpp, MainWindowLayout.cpp, MainWindowPresets.cpp)
    // Brings a panel up for the user: open, floating, current, sized within
    // two thirds of the screen, centred, raised and active.
    void showDock(DockWidget *dock);
    DockManager *dockManager() const { return dockManagerMember; }
    void applyDefaultDockLayout();
    void applyPanelMode();
    void loadPanelsPreset(const QString &name);
    // Asks before deleting (the question box).
    void deletePanelsPreset(const QString &name);
    void restoreDefaultPanels();
    // The presets of the preset folder (migrating the legacy settings array
    // when the folder holds none), and the folder rewritten with a list.
    static QList<PanelPreset> restorePanelPresets();
    static void writePanelPreset(const QList<PanelPreset> &presets);
    bool isPaperworkMode() const;

    // ---- Tools and modes (MainWindowTools.cpp)
    void setupModeSwitch(Workbench *workbench);
    Workbench *activeWorkbenchObject() const { return activeWorkbench; }
    DesignWorkbench *designWorkbenchObject() const { return designWorkbench; }
    PaperworkWorkbench *paperworkWorkbenchObject() const { return paperworkWorkbench; }
    Tool *activeTool() const { return currentTool; }
    // Adds a scripted tool to the Design workbench's set of that name (else
    // "Scripts"); null, leaving the tool with the caller, when there is none.
    QAction *addScriptTool(std::unique_ptr<Tool> &tool, const QString &toolSetName);
    void removeScriptTool(QAction *action);

    // ---- Services for scripting, MCP and the benches (MainWindowServices.cpp)
    Document *document() const { return currentDocument; }
    QString activeSessionTitle() const;
    QString activeSessionFilePath() const;
    QMenuBar *appMenuBar() const;
    Canvas2DPanel *activeCanvasPanel() const;
    Canvas2DView *activeCanvasView() const;
    Canvas2DPanel *designCanvas() const { return designCanvasPanel; }
    Canvas2DPanel *paperCanvas() const { return paperCanvasPanel; }
    // The primary 3D view of the design view, and the hidden one that sheet
    // viewports and headless renders use.
    Viewport3D *mainViewport3D() const { return viewport3D; }
    Viewport3D *sourceViewport3D() const;
    UnifiedViewport *designViewFrame() const { return unifiedViewport; }
    // The split design view: its frames, the primary one first.
    ViewportSplitHost *viewSplitHost() const { return splitHost; }
    // Every 3D view of the window, the primary one first.
    QList<Viewport3D *> allViewports3D() const;
    DocumentStore *activeDocumentStore() const { return documentStore.get(); }
    // The phase times of the active store's last load; null without a store.
    const DocumentStore::LoadTimings *loadTimingBreakdown() const;
    PaperProperties *currentPaperSheet() const;
    // The container that draws the sheet, created when missing.
    GeneralSceneDescription *containerForSheet(PaperProperties *sheet);
    // The hidden model-space view's picture of a world rectangle (null without
    // a document).
    QImage renderDesignView(const QRectF &world, const QSize &pixels, const QColor &background);
    // An off-screen picture of a sheet (its whole paper for an empty
    // rectangle); null without a document, store or sheet.
    QImage captureSheetImage(PaperProperties *sheet, const QRectF &world, const QSize &pixels,
                             const QColor &background);
    // Renders the paper view's pending sheet viewports, then lets events
    // other than user input through.
    void flushPaperView();
    void queueBeginTextEdit(const UniqueId &id);
    void queueFrameObjects(const QList<UniqueId> &ids);
    void frameObjectsNow(const QList<UniqueId> &ids);

    // ---- Pieces of the window
    FramelessTitleBar *titleBar() const { return titleBarWidget; }
    InputHintBar *inputHintBar() const { return hintBar; }
    StatusOverlay *statusOverlay() const;
    StatusProgressBar *progressBar() const { return statusProgressBar; }
    ToolSelectionPanel *basicTools() const { return basicToolsPanel; }
    ToolSelectionPanel *drawingTools() const { return drawingToolsPanel; }
    ToolboxPanel *toolbox() const { return toolboxPanel; }
    DmxPatchPanel *dmxPatch() const { return dmxPatchPanel; }
    LibraryPanel *library() const { return libraryPanel; }
    AssetEditorWindow *assetEditor() const { return assetEditorWindow; }
    // Shows the library with the document's item of that id selected.
    void onFindInLibrary(const QString &itemId);
    // Find in Library for the selection: the first selected actor's asset, or
    // else the first selected shape's fill texture.
    void onFindInLibraryShortcut();
    // Shows and raises the library dock with the keyboard in its search field.
    void onBrowseInLibrary();
    // Picks any item of the library's sources: a document asset is handled as
    // a double-click, an item of another source is imported (not placed).
    void onOpenAsset();
    // Points the actors at an asset picked from the document's library, as
    // one undo step.
    void onReplaceSymbolRequested(const QList<Vorn::Actor *> &actors);
    // Copies a document asset into the user library; empty on success, else
    // the reason.
    QString exportToUserLibrary(const QString &objectId);
    // Copies a title block layout, with its parts, into the user library;
    // empty on success, else the reason.
    QString exportLayoutToUserLibrary(TitleBlockLayout *layout);
    // The library's "Export to Library" of a title block layout; a failure
    // is shown in a message box.
    void onExportTitleBlockLayoutToLibrary(const QString &layoutId);
    DocumentControlsPanel *documentControls() const { return documentControlsPanel; }
    QAction *undoMenuAction() const { return undoAction; }
    QAction *redoMenuAction() const { return redoAction; }
    AppSettings &settings() { return appSettings; }

    // Reports the load of a window that is not shown yet (the splash uses it):
    // overall fraction 0..1 and a caption.
    std::function<void(double fraction, const QString &text)> loadProgressHook;
    // Sends the crash-reporting test event (set only while reporting is active).
    std::function<void()> crashTestHook;

Q_SIGNALS:
    void documentChanged(Vorn::Document *doc);
    void sceneChanged(Vorn::Scene *scene);
    // Once per window, on the first painted frame of the design canvas while
    // the window is visible.
    void ready();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private Q_SLOTS:
    void onNewDocument();
    void onOpenDocument();
    void onSaveDocument();
    void onSaveAsDocument();
    void onImportImage();
    void onImportFile();
    void onImportDwg();
    void onImportPdf();
    void onImportSvg();
    void onImportGdtf();
    void onImportMvr();
    void onImportModel3d();
    // File > Export > DXF: the active drawing's model space as a DXF file.
    void exportDxf();
    void onExportMvr();
    void onExportPdf();
    void onExportPng();
    void onExportJpeg();
    void rebuildWindowsMenu();
    void onUndo();
    void onRedo();
    void updateUndoRedoActions();
    void onCopy();
    void onCut();
    void onPaste();
    void onPasteInPlace();
    void updateClipboardActions();
    void onOpenRescaleDialog();
    void onOpenTransformDialog();
    void onToolSetSelected(Vorn::ToolSet *toolSet);
    void onActiveToolChanged(Vorn::Tool *tool);
    void onSelectToolRequested();
    void onToolSearchRequested();
    void onSearchedToolChosen(Vorn::ToolSet *ts, Vorn::Tool *tool);
    void onToolActivationRequested(Vorn::ToolSet *ts, Vorn::Tool *tool);
    void onStartDuplicate();
    void onToolActivated(Vorn::ToolSet *source, Vorn::Tool *tool);
    void onDocumentObjectAdded(Vorn::DocumentObject *obj);
    void onDocumentObjectAboutToBeRemoved(Vorn::DocumentObject *obj);
    void onSavePanelsPreset();
    void rebuildLoadPanelsMenu();
    void rebuildDeletePanelsMenu();
    void rebuildOpenRecentMenu();
    void showViewModeBlockMessage(const QString &message);
    void showToolErrorMessage(const QString &message);

private:
    // MainWindow.cpp
    void connectSignals();
    void setupStatusBar();
    void cleanUpStaleCursors();
    // MainWindowMenus.cpp
    void setupMenuBar();
    void setupDebugMenu(QMenuBar *menuBar);
    void setupHelpMenu(QMenuBar *menuBar);
    void recordMenuUsage(QAction *action);
    void rebuildTemplateMenu(QMenu *menu);
    // MainWindowSessions.cpp
    void setupDocumentTabs();
    void rebuildDocumentTabs();
    void updateTabTitle();
    void styleTabCloseButtons();
    void updateWindowTitle();
    void parkActiveSession();
    void assignUntitledName(DocumentSession &session);
    [[nodiscard]] bool isPristineUntitled() const;
    void saveSessionOnClose(DocumentStore *store, Document *doc, const QString &untitledPath);
    void captureViewStates();
    // The split design view (MainWindowSplitViews.cpp).
    void setupSplitHost();
    void setupCanvasView(Canvas2DView *view);
    void connectViewport3D(Viewport3D *view);
    void captureSplitViewStates();
    void applyViewState(UnifiedViewport *frame, int index);
    void restoreSplitLayout();
    // Where a document without a file is autosaved: the untitled path, else
    // the untitled path of the title, else of a new untitled name.
    static QString autosavePathFor(const QString &untitledPath, const QString &title);
    // With autosave on close off, a modified document is not closed without
    // asking: Save (through Save As for an untitled one), Discard or Cancel.
    // Whether closing may go on.
    [[nodiscard]] bool confirmCloseSession(int index);
    [[nodiscard]] bool confirmDiscardOnWindowClose();
    Document *sessionDocument(int index) const;
    // MainWindowDocument.cpp
    void applyDocument(std::unique_ptr<Document> &doc);
    void setDocument(Document *doc);
    void connectDocument();
    void runPostOpenSteps(DocumentSession *session);
    // Binds the render host to the bound document (once per document).
    void bindRenderHost();
    // MainWindowDocks.cpp
    void setupDockWidgets();
    void connectCanvasView(Canvas2DView *view);
    // MainWindowDmxPatch.cpp
    void setupDmxPatchPanel();
    void setupLibraryPanel();
    void showDmxPatchPanel();
    // MainWindowLayout.cpp
    void applyFallbackSplitterSizes();
    void recordPanelOpen(DockWidget *dock, bool open);
    // MainWindowTools.cpp
    void setCanvasViewsTool(Tool *tool);
    void setViewports3DTool(Tool *tool);
    void refreshInputHints();
    // MainWindowEdit.cpp
    void undoOrRedo(bool redo);
    // MainWindowDuplicate.cpp
    // Hands a copy of a lighting device or rig member to its placement tool;
    // false when the caller should duplicate the object the plain way.
    bool startDuplicateInteraction(Canvas2DView *view, SceneObject *object);
    void finishDuplicateInteraction();
    void discardFixtureGhost();
    void releaseFixtureGhost();
    // The ghost of the lighting device tool becomes a placed fixture at the
    // point, hung on the chord it snaps to; a library fixture's next ghost
    // follows.
    void placeFixtureGhost(LightingDeviceTool *tool, QPointF worldPos);
    // Before another document, a save or the close: no copy stays on the cursor.
    void endTransientInteractions();
    // MainWindowExport.cpp
    void setupExportMenu(QMenu *menu);
    // The sheet export dialog for a format (0 PDF, 1 PNG, 2 JPEG) over the
    // paper canvas, which follows the dialog's current sheet.
    void openSheetExport(int format);
    // countPhrase: "%1 %2", n with the singular noun for 1, else the plural.
    static QString countPhrase(int n, const QString &singular, const QString &plural);
    // MainWindowImport.cpp, MainWindowImportResult.cpp
    void setupImportMenu(QMenu *menu);
    // The suffixes of the import drop route that have an importer.
    QStringList importDropExtensions() const;
    ImportContext importContext(const std::optional<QPointF> &dropPoint) const;
    void showImportNeedsSavedDocument();
    // The per-format commands: file dialog, then the run.
    void runImportWithDialog(std::unique_ptr<Importer> importer);
    void handleImportResult(const std::shared_ptr<Importer> &importer, const QString &path,
                            const std::optional<QPointF> &dropPoint, const ImportReport &report);
    void finishImport(const QString &path, const ImportOutcome &outcome);
    // MainWindowContextBars.cpp
    void setupContextBars();
    // Feeds the selection to the bars and shows or hides them.
    void updateContextBars(const QList<DocumentObject *> &selection);
    void repositionContextBars();
    void scheduleContextBarsReposition();
    // The canvas view whose selection the bars follow.
    void trackCanvasView(Canvas2DView *view);
    // On a mode switch: the bars empty and hidden, following the view in focus.
    void resetContextBarsForMode();
    void onSelectConnected();
    // MainWindowFileDrop.cpp
    void setupFileDrop();
    void reportUnhandledFiles(const QStringList &files);

    // Settings, stores and documents.
    AppSettings appSettings;
    std::unique_ptr<DocumentStore> documentStore;
    std::unique_ptr<Document> activeDocument;
    std::vector<std::unique_ptr<DocumentSession>> sessions;
    int activeSessionIndex = -1;
    Document *currentDocument = nullptr;
    Scene *scene = nullptr;
    GeneralSceneDescription *activeContainer = nullptr;
    QList<QMetaObject::Connection> documentConnections;
    bool pendingSplitRestore = false;
    qint64 lastOpenStoreMs = -1;
    qint64 lastOpenViewMs = -1;
    qint64 lastOpenCommitUs = -1;
    qint64 lastOpenPaintUs = -1;
    qint64 lastOpenPostUs = -1;

    // Chrome.
    WindowAgent *windowAgent = nullptr;
    FramelessTitleBar *titleBarWidget = nullptr;
    InputHintBar *hintBar = nullptr;
    // Guarded: the import and drop reports fall back to message boxes without it.
    QPointer<StatusOverlay> statusOverlayWidget;
    StatusProgressBar *statusProgressBar = nullptr;
    QTabBar *documentTabs = nullptr;
    UpdateChecker *updateChecker = nullptr;
    QAction *saveAction = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *copyAction = nullptr;
    QAction *cutAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *pasteInPlaceAction = nullptr;
    QMenu *openRecentMenu = nullptr;
    QMenu *loadPanelsPresetMenu = nullptr;
    QMenu *deletePanelsPresetMenu = nullptr;
    QMenu *panelsListMenu = nullptr;
    bool readyEmitted = false;

    // Views and docks.
    DockManager *dockManagerMember = nullptr;
    Canvas2DPanel *designCanvasPanel = nullptr;
    Canvas2DPanel *paperCanvasPanel = nullptr;
    // The hidden model-space view that renders the sheet viewports; no parent.
    std::unique_ptr<Canvas2DView> renderHostCanvas;
    bool renderHostBound = false;
    SelectionModel *selectionModel = nullptr;
    DockWidget *unifiedViewDock = nullptr;
    Viewport3D *viewport3D = nullptr;
    Viewport3DSource *viewport3DSource = nullptr;
    UnifiedViewport *unifiedViewport = nullptr;
    ViewportSplitHost *splitHost = nullptr;
    bool warmupStarted = false;
    DockWidget *paperDock = nullptr;
    DocumentControlsPanel *documentControlsPanel = nullptr;
    ToolSelectionPanel *basicToolsPanel = nullptr;
    ToolSelectionPanel *drawingToolsPanel = nullptr;
    ToolboxPanel *toolboxPanel = nullptr;
    UndoRedoPanel *undoRedoPanel = nullptr;
    DmxPatchPanel *dmxPatchPanel = nullptr;
    LibraryPanel *libraryPanel = nullptr;
    QByteArray initialDockState;
    bool pendingDefaultLayout = false;
    quint64 toolWarningToken = 0;
    quint64 objectTypeNoticeToken = 0;

    // Modes and tools.
    DesignWorkbench *designWorkbench = nullptr;
    PaperworkWorkbench *paperworkWorkbench = nullptr;
    Workbench *activeWorkbench = nullptr;
    // The Rescale command's tool, outside every tool set.
    RescaleTool *rescaleTool = nullptr;
    ToolSet *generalToolSet = nullptr;
    ToolSet *drawingToolSet = nullptr;
    ToolSet *categoryToolSet = nullptr;
    QMetaObject::Connection categoryToolSetConnection;
    QList<QAction *> toolShortcutActions;
    QList<QMetaObject::Connection> workbenchConnections;
    Tool *currentTool = nullptr;
    Tool *activeEditTool = nullptr;
    QMetaObject::Connection currentToolModeConnection;
    ToolSearchPopup *toolSearchPopup = nullptr;
    quint64 viewModeMessageToken = 0;
    quint64 toolErrorMessageToken = 0;

    FileDropRouter *fileDropRouter = nullptr;

    // The context bars over the selection.
    ContextStrokeFillBar *contextStrokeFillBar = nullptr;
    TrussContextActions *trussContextActions = nullptr;
    QPointer<Canvas2DView> trackedCanvasView;
    QList<QMetaObject::Connection> trackedViewConnections;
    QList<QMetaObject::Connection> contextBarConnections;
    bool contextBarsRepositionPending = false;

    // The duplicate interaction and the fixture ghost.
    QPointer<Tool> duplicateTool;
    QPointer<LinearMemberPlacementTool> duplicateMemberTool;
    QPointer<ToolSet> restoreToolSet;
    QPointer<Tool> restoreTool;
    QMetaObject::Connection memberPayloadConnection;
    QPointer<LightingDeviceTool> fixtureGhostTool;
    QList<UniqueId> fixtureGhostObjectIds;
    QPointer<SceneObject> fixtureGhostObject;
    QList<QMetaObject::Connection> lightingToolConnections;

    // ---- Rigging and equipment tools (MainWindowRigging.cpp): the library
    // pickers, the library fixture ghost and the place-actor tool.
public:
    // The library sources the pickers list and placements import from.
    LibrarySourceRegistry *librarySources() const { return librarySourceRegistry; }

public Q_SLOTS:
    // An asset chosen to be placed: a data tag style arms the Data Tags tool,
    // a fixture type from a fixture file is placed in the view at once,
    // anything else arms the place-actor tool on the canvas in focus.
    void onActorDoubleClicked(Vorn::Asset *asset);
    // Opens the asset in the asset editor window (made on first use).
    void onEditAssetRequested(Vorn::Asset *asset);
    // Edit Asset in Window: the asset of the first selected actor.
    void onPopOutAssetEditor();
    // An empty title block part, one step, opened in the asset editor.
    void onNewTitleBlockPart();

private:
    void setupRiggingServices();
    // Wires the pickers and the library ghost of the tool that just became
    // active (null: none); the connections of the tool before are dropped.
    void connectEquipmentTool(Tool *tool);
    void openFixturePicker(LightingDeviceTool *tool);
    void openTrussPicker(TrussTool *tool);
    void openSpeakerPicker(SpeakerTool *tool);
    QPointF fixturePlacementPoint(LightingDeviceTool *tool) const;
    // Places a device of the fixture type as one step: at the 3D camera's
    // target when only the 3D view shows, else at the centre of the design view.
    void placeFixtureTypeInView(Asset *asset);
    // Makes the ghost of the tool's library fixture at the placement point; a
    // catalog fixture without a local copy is downloaded first.
    void armFixtureGhost(LightingDeviceTool *tool);
    // The end of a fixture download started for the tool.
    void onFixtureDownloadFinished(LightingDeviceTool *tool, const QString &itemId, bool ok);

    LibrarySourceRegistry *librarySourceRegistry = nullptr;
    // The user's library database, opened at start-up, and its source, the
    // first of the registry's.
    std::unique_ptr<UserLibraryStore> userLibraryStore;
    GlobalLibrarySource *userLibrarySource = nullptr;
    FixturePickerPopup *fixturePicker = nullptr;
    CatalogPickerPopup *trussPicker = nullptr;
    CatalogPickerPopup *speakerPicker = nullptr;
    PlaceActorTool *placeActorTool = nullptr;
    // Made on first use, kept (hidden when closed) for the window's life.
    AssetEditorWindow *assetEditorWindow = nullptr;
    QList<QMetaObject::Connection> trussToolConnections;
    QList<QMetaObject::Connection> speakerToolConnections;
    QString unavailableGhostItemId;
    // The catalog item whose download the window waits for; forgotten at
    // every tool change.
    QString pendingDownloadItemId;
};

} // namespace Vorn
