#include "app/MainWindow.h"

#include "app/AssetEditorWindow.h"
#include "app/FileDropRouter.h"
#include "diagnostics/Lifecycle.h"
#include "library/UserLibraryStore.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/ProjectInfo.h"
#include "scene/data/SceneUnits.h"
#include "store/DocumentStore.h"
#include "tools/rigging/RescaleTool.h"
#include "ui/kit/DockManager.h"
#include "ui/kit/InputHintBar.h"
#include "ui/kit/InputHintHub.h"
#include "ui/kit/ModeSwitchWidget.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/kit/StatusProgressBar.h"
#include "ui/kit/ToolSearchPopup.h"
#include "ui/kit/WindowAgent.h"
#include "ui/panels/DesignWorkbench.h"
#include "ui/panels/DocumentControlsPanel.h"
#include "ui/panels/MessageDetailDialog.h"
#include "ui/panels/PaperworkWorkbench.h"
#include "ui/panels/SnapControlsWidget.h"
#include "ui/panels/ToolDemoController.h"
#include "ui/panels/UndoRedoPanel.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/host/Viewport3DSource.h"
#include "ui/kit/ConnectionList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

namespace Vorn {

namespace {

const QString mainWindowStateKey = QStringLiteral("mainWindow/state-v3");
const QString mainWindowGeometryKey = QStringLiteral("mainWindow/geometry");

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , documentStore(std::make_unique<DocumentStore>())
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // No system frame: our own title bar carries the icon, menus, title and
    // caption buttons, and the agent gives it the frame's behaviour.
    windowAgent = new WindowAgent(this);
    windowAgent->setup(this);
    setupRiggingServices();
    setupMenuBar();
    setupStatusBar();
    designWorkbench = new DesignWorkbench(this);
    paperworkWorkbench = new PaperworkWorkbench(this);
    rescaleTool = new RescaleTool(this);
    setupDockWidgets();
    setupContextBars();
    setupDocumentTabs();
    connectSignals();
    setupModeSwitch(designWorkbench);

    auto session = std::make_unique<DocumentSession>();
    assignUntitledName(*session);
    sessions.push_back(std::move(session));
    activeSessionIndex = 0;
    auto first = std::make_unique<Document>();
    applyDocument(first);
    rebuildDocumentTabs();
    onSelectToolRequested();

    appSettings = loadAppSettings();
    DocumentStore::setUndoSaveLimit(appSettings.maxSavedUndoSteps);
    *designCanvasPanel->snapSettings() = appSettings.snapping;
    *paperCanvasPanel->snapSettings() = appSettings.snapping;
    if (Canvas2DPanel *panel = activeCanvasPanel())
        documentControlsPanel->snapControls()->setSettings(panel->snapSettings());

    // A saved arrangement the docking layer cannot read is replaced by the
    // default layout at the first show, as on a first start.
    const QByteArray state = QSettings().value(mainWindowStateKey).toByteArray();
    if (state.isEmpty() || !dockManagerMember->restoreState(state, 0)) {
        if (!state.isEmpty())
            qWarning("MainWindow: the saved dock layout could not be restored; using the default layout");
        pendingDefaultLayout = true;
    }
    restorePanelPresets(); // moves legacy presets into files

    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    applyPanelMode();
    setupFileDrop();
}

MainWindow::~MainWindow()
{
    lifecycleLog(QStringLiteral("shutdown: ~MainWindow entered"));
    lifecycleLog(QStringLiteral("shutdown: parked sessions"), QString::number(sessions.size()));
    // The views let go of the documents before they are deleted.
    if (assetEditorWindow)
        assetEditorWindow->releaseDocument();
    disconnectAll(documentConnections);
    currentDocument = nullptr;
    Q_EMIT documentChanged(nullptr);
    renderHostCanvas->setDocument(nullptr);
    sessions.clear();
    documentStore.reset();
    activeDocument.reset();
}

StatusOverlay *MainWindow::statusOverlay() const
{
    return statusOverlayWidget;
}

void MainWindow::connectSignals()
{
    connect(this, &MainWindow::documentChanged, designCanvasPanel, &Canvas2DPanel::setDocument);
    connect(this, &MainWindow::documentChanged, paperCanvasPanel, &Canvas2DPanel::setDocument);
    connect(this, &MainWindow::documentChanged, viewport3D, &Viewport3D::setDocument);
    connect(this, &MainWindow::documentChanged, viewport3DSource, &Viewport3DSource::setDocument);
    connect(this, &MainWindow::documentChanged, undoRedoPanel, &UndoRedoPanel::setDocument);
    // The display unit follows the document's project information.
    connect(this, &MainWindow::documentChanged, this, [](Document *doc) {
        ProjectInfo *info = doc ? ProjectInfo::find(doc) : nullptr;
        if (!info)
            return;
        const int unit = info->displayUnitAttribute().get();
        if (unit >= 0 && unit <= 7)
            SceneUnits::instance().setUnit(unit);
    });
}

void MainWindow::setupStatusBar()
{
    // The window agent resizes by the edges; a grip would only sit in the
    // overlay's corner.
    statusBar()->setSizeGripEnabled(false);
    hintBar = new InputHintBar(statusBar());
    statusBar()->addWidget(hintBar, 1);
    connect(InputHintHub::instance(), &InputHintHub::hintsChanged, hintBar, &InputHintBar::setHints);
    refreshInputHints();
    statusOverlayWidget = new StatusOverlay(this);
    statusBar()->addPermanentWidget(statusOverlayWidget, 0);
    statusOverlayWidget->showReady();
    statusProgressBar = new StatusProgressBar(statusBar());
    StatusOverlay::setDetailOpener([](QWidget *window, int kind, const QString &text, const QString &detailKey) {
        auto *dialog = new MessageDetailDialog(kind, text, findMessageDetail(detailKey), window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    ToolSearchPopup::setHelpCardHooks(
        [](QWidget *window, const QRect &anchor, const QString &key, const QString &title, const QString &iconPath,
           const QString &description, const QStringList &icons) {
            ToolDemoController::instance()->showCardAt(window, anchor, key, title, iconPath, description, icons);
        },
        [] { ToolDemoController::instance()->hideCard(); });
}

void MainWindow::armReadinessProbe(const QString &label, bool waitForPaint)
{
    const qint64 armedAt = lifecycleElapsedMs();
    QTimer::singleShot(0, this, [label, armedAt] {
        lifecycleLog(label + QStringLiteral(": ready (idle)"),
                     QStringLiteral("queue drained +%1ms").arg(lifecycleElapsedMs() - armedAt));
    });
    if (!waitForPaint || !designCanvasPanel)
        return;
    // The records the frame drew tell a drawing shown from an empty view.
    auto connection = std::make_shared<QMetaObject::Connection>();
    Canvas2DView *view = designCanvasPanel->view();
    *connection = connect(designCanvasPanel, &Canvas2DPanel::framePainted, this, [label, armedAt, connection, view] {
        disconnect(*connection);
        lifecycleLog(label + QStringLiteral(": ready (painted)"),
                     QStringLiteral("first frame +%1ms after work, %2 records drawn")
                         .arg(lifecycleElapsedMs() - armedAt)
                         .arg(view->renderer.frameStats.recordsInView));
    });
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!warmupStarted && unifiedViewport) {
        // The 3D scene is built and drawn once behind the canvas, so that the
        // first switch to 3D is quick; the window is ready when that is done.
        warmupStarted = true;
        unifiedViewport->warmup3D([this] {
            if (readyEmitted)
                return;
            readyEmitted = true;
            Q_EMIT ready();
        });
    }
    if (pendingDefaultLayout) {
        pendingDefaultLayout = false;
        QTimer::singleShot(0, this, &MainWindow::applyDefaultDockLayout);
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &MainWindow::cleanUpStaleCursors);
}

void MainWindow::cleanUpStaleCursors()
{
    // Resize cursors left behind by dock separators and floating windows when
    // the focus moved away in the middle of a drag.
    while (const QCursor *cursor = QGuiApplication::overrideCursor()) {
        const Qt::CursorShape shape = cursor->shape();
        if (shape != Qt::SizeVerCursor && shape != Qt::SizeHorCursor && shape != Qt::SizeBDiagCursor
            && shape != Qt::SizeFDiagCursor && shape != Qt::SizeAllCursor && shape != Qt::SplitVCursor
            && shape != Qt::SplitHCursor)
            break;
        QGuiApplication::restoreOverrideCursor();
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    LifecycleScope scope(QStringLiteral("shutdown closeEvent"), QString());
    if (!appSettings.autosaveOnClose && !confirmDiscardOnWindowClose()) {
        event->ignore();
        return;
    }
    endTransientInteractions();
    QString activeAutosavePath;
    if (appSettings.autosaveOnClose && currentDocument) {
        captureViewStates();
        {
            LifecycleScope active(QStringLiteral("close save active"), QString());
            const DocumentSession *session = activeSessionIndex >= 0 && activeSessionIndex < int(sessions.size())
                ? sessions[size_t(activeSessionIndex)].get()
                : nullptr;
            if (documentStore->isOpen()) {
                if (currentDocument->isModified() && documentStore->save(currentDocument))
                    currentDocument->setModified(false);
                appSettings.lastFilePath = documentStore->path();
            } else if (currentDocument->isModified()) {
                const QString path = autosavePathFor(session ? session->untitledPath : QString(),
                                                     session ? session->title : QString());
                if (documentStore->open(path) && documentStore->save(currentDocument)) {
                    appSettings.lastFilePath = path;
                    currentDocument->setModified(false);
                    activeAutosavePath = path;
                }
            }
        }
        LifecycleScope parked(QStringLiteral("close save parked"), QString::number(sessions.size()));
        for (size_t i = 0; i < sessions.size(); ++i) {
            DocumentSession &session = *sessions[i];
            if (int(i) == activeSessionIndex || !session.document || !session.document->isModified())
                continue;
            if (session.store && session.store->isOpen()) {
                if (session.store->save(session.document.get()))
                    session.document->setModified(false);
                continue;
            }
            if (!session.store)
                session.store = std::make_unique<DocumentStore>();
            const QString path = autosavePathFor(session.untitledPath, session.title);
            if (session.store->open(path) && session.store->save(session.document.get())) {
                session.document->setModified(false);
                appSettings.addRecentFile(path);
            }
        }
        if (!activeAutosavePath.isEmpty())
            appSettings.addRecentFile(activeAutosavePath);
    }
    appSettings.snapping = *designCanvasPanel->snapSettings();
    QString error;
    if (!saveAppSettings(appSettings, &error))
        qWarning("MainWindow: settings not saved: %s", qPrintable(error));
    {
        LifecycleScope dock(QStringLiteral("close save dock layout"), QString());
        QSettings settings;
        settings.setValue(mainWindowGeometryKey, saveGeometry());
        settings.setValue(mainWindowStateKey, dockManagerMember->saveState(0));
    }
    QWidget::closeEvent(event);
}

} // namespace Vorn
