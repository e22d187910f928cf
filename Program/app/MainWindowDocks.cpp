// MainWindow: the views and dock panels built at construction, the wiring
// between the canvases, the panels and the window, bringing a dock up, and
// the Panels list of the Panels menu.

#include "app/MainWindow.h"

#include "app/services/UsageCounters.h"
#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/SelectionModel.h"
#include "ui/kit/DockManager.h"
#include "ui/kit/DockStyleSheet.h"
#include "ui/kit/DockWidget.h"
#include "ui/kit/ModeSwitchWidget.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/kit/ThemeManager.h"
#include "ui/panels/DesignWorkbench.h"
#include "ui/panels/DocumentControlsPanel.h"
#include "ui/panels/PanelBase.h"
#include "ui/panels/PaperworkWorkbench.h"
#include "ui/panels/SnapControlsWidget.h"
#include "ui/panels/ToolSelectionPanel.h"
#include "ui/panels/ToolboxPanel.h"
#include "ui/panels/UndoRedoPanel.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/host/Viewport3DSource.h"
#include "view3d/host/ViewportSplitHost.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace Vorn {

void MainWindow::setupDockWidgets()
{
    designCanvasPanel = new Canvas2DPanel(this);
    // The viewport render host: a model-space view that never shows and
    // renders what the sheets' viewports see.
    renderHostCanvas = std::make_unique<Canvas2DView>();
    renderHostCanvas->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    renderHostCanvas->chromeSuppressed = true;
    renderHostCanvas->setAttribute(Qt::WA_DontShowOnScreen);
    renderHostCanvas->setAttribute(Qt::WA_ShowWithoutActivating);
    renderHostCanvas->setAttribute(Qt::WA_QuitOnClose, false);
    // The 3D source: a hidden 3D view of what the render host sees, for the
    // 3D viewports of the sheets.
    viewport3DSource = new Viewport3DSource(this);
    viewport3DSource->setCanvasView(renderHostCanvas.get());
    connect(designCanvasPanel->view(), &Canvas2DView::viewTransformChanged, renderHostCanvas.get(),
            &Canvas2DView::scheduleViewportRenders, Qt::UniqueConnection);
    viewport3D = new Viewport3D(this);
    paperCanvasPanel = new Canvas2DPanel(this);
    paperCanvasPanel->view()->setSheetMode(true);
    paperCanvasPanel->view()->setViewportRenderHost(renderHostCanvas.get());
    paperCanvasPanel->view()->setViewport3DSource(viewport3DSource);
    viewport3D->setCanvasView(designCanvasPanel->view());
    selectionModel = new SelectionModel(this);
    designCanvasPanel->view()->setSelectionModel(selectionModel);
    connectCanvasView(designCanvasPanel->view());
    connectCanvasView(paperCanvasPanel->view());

    auto *modeSwitch = new ModeSwitchWidget(this);
    modeSwitch->setContentsMargins(0, 0, 0, 0);
    connect(modeSwitch, &ModeSwitchWidget::modeSelected, this, [this](ModeSwitchWidget::Mode mode) {
        const bool paperwork = mode != ModeSwitchWidget::Design;
        if (telemetry::usageEnabled())
            telemetry::recordUsage(paperwork ? QStringLiteral("mode.paperwork") : QStringLiteral("mode.design"));
        setupModeSwitch(paperwork ? static_cast<Workbench *>(paperworkWorkbench) : designWorkbench);
    });

    dockManagerMember = new DockManager(this);
    connect(dockManagerMember, &DockManager::floatingWidgetCreated, this,
            [this] { QTimer::singleShot(0, this, &MainWindow::cleanUpStaleCursors); });
    connect(dockManagerMember, &DockManager::dockWidgetAdded, this, [this](DockWidget *dock) {
        connect(dock, &DockWidget::viewToggled, this, [this, dock](bool open) { recordPanelOpen(dock, open); });
    });

    // The two views share the centre; they never close (a view dock's close
    // request is handled, and ignored, by the window).
    // The design view's frame shows the canvas or the 3D view of the drawing.
    unifiedViewport = new UnifiedViewport(designCanvasPanel, viewport3D, this);
    splitHost = new ViewportSplitHost(unifiedViewport, this);
    setupSplitHost();
    unifiedViewDock = new DockWidget(tr("Design View"), this);
    unifiedViewDock->setObjectName(QStringLiteral("dock-unified-view"));
    unifiedViewDock->setWidget(splitHost);
    paperDock = new DockWidget(tr("Paper"), this);
    paperDock->setObjectName(QStringLiteral("dock-canvas-paper"));
    paperDock->setWidget(paperCanvasPanel);
    for (DockWidget *dock : {unifiedViewDock, paperDock}) {
        dock->setFeature(DockWidget::DockWidgetClosable, false);
        dock->setFeature(DockWidget::CustomCloseHandling, true);
    }
    dockManagerMember->addDockWidget(DockManager::CenterDockWidgetArea, unifiedViewDock);
    dockManagerMember->addDockWidgetTabToArea(paperDock, unifiedViewDock);
    connect(unifiedViewport, &UnifiedViewport::modeChanged, this, [](UnifiedViewport::Mode mode) {
        if (telemetry::usageEnabled())
            telemetry::recordUsage(mode == UnifiedViewport::Mode::View3D ? QStringLiteral("view.3d")
                                                                          : QStringLiteral("view.2d"));
    });
    auto *toggleView = new QAction(tr("Toggle 2D / 3D View"), this);
    toggleView->setObjectName(QStringLiteral("action-toggle-2d-3d"));
    toggleView->setShortcut(QKeySequence(Qt::Key_F4));
    connect(toggleView, &QAction::triggered, this, [this] {
        if (UnifiedViewport *frame = splitHost ? splitHost->activeFrame() : unifiedViewport)
            frame->toggleMode();
    });
    addAction(toggleView);

    dockManagerMember->setStyleSheet(dockStyleSheet(ThemeManager::instance()->palette));
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this,
            [this] { dockManagerMember->setStyleSheet(dockStyleSheet(ThemeManager::instance()->palette)); });

    documentControlsPanel = new DocumentControlsPanel(this);
    documentControlsPanel->setObjectName(QStringLiteral("dock-document-controls"));
    documentControlsPanel->setSnapControlsVisible(true);
    documentControlsPanel->insertAtHead(modeSwitch);
    connect(documentControlsPanel, &DocumentControlsPanel::viewEverythingRequested, this, [this] {
        for (Canvas2DPanel *panel : {designCanvasPanel, paperCanvasPanel}) {
            if (panel->isVisible())
                panel->zoomToExtents();
        }
    });
    connect(documentControlsPanel, &DocumentControlsPanel::viewSelectionRequested, this, [this] {
        Canvas2DPanel *panel = activeCanvasPanel();
        if (panel && !panel->zoomToSelection() && statusOverlayWidget)
            statusOverlayWidget->postWarning(tr("No objects are selected"), 3000);
    });
    connect(documentControlsPanel, &DocumentControlsPanel::viewSheetRequested, this,
            [this] { paperCanvasPanel->zoomToPaper(); });
    connect(documentControlsPanel, &DocumentControlsPanel::splitLayoutRequested, this, [this](int frames) {
        if (!splitHost)
            return;
        const ViewportSplitHost::Layout layout = frames == 2 ? ViewportSplitHost::Layout::TwoH
            : frames == -2                                    ? ViewportSplitHost::Layout::TwoV
            : frames == 4                                     ? ViewportSplitHost::Layout::Quad
                                                              : ViewportSplitHost::Layout::Single;
        splitHost->setSplitMode(layout);
        if (telemetry::usageEnabled())
            telemetry::recordUsage(QStringLiteral("viewport.split"));
    });
    connect(documentControlsPanel, &DocumentControlsPanel::guidesVisibilityChanged, paperCanvasPanel->view(),
            &Canvas2DView::setGuidesVisible);
    connect(documentControlsPanel->snapControls(), &SnapControlsWidget::snapSettingsChanged, this, [this] {
        if (Canvas2DView *view = activeCanvasView())
            view->confirmPointFromKeyboard();
    });
    dockManagerMember->addDockWidget(DockManager::TopDockWidgetArea, documentControlsPanel);

    basicToolsPanel = new ToolSelectionPanel(tr("Basic Tools"), this);
    basicToolsPanel->setObjectName(QStringLiteral("dock-basic-tools"));
    drawingToolsPanel = new ToolSelectionPanel(tr("Drawing Tools"), this);
    drawingToolsPanel->setObjectName(QStringLiteral("dock-drawing-tools"));
    toolboxPanel = new ToolboxPanel(this);
    toolboxPanel->setObjectName(QStringLiteral("dock-toolbox"));
    connect(toolboxPanel, &ToolboxPanel::toolSetSelected, this, &MainWindow::onToolSetSelected);
    dockManagerMember->addDockWidget(DockManager::LeftDockWidgetArea, basicToolsPanel);
    dockManagerMember->addDockWidget(DockManager::BottomDockWidgetArea, drawingToolsPanel, basicToolsPanel);
    dockManagerMember->addDockWidget(DockManager::BottomDockWidgetArea, toolboxPanel, drawingToolsPanel);

    undoRedoPanel = new UndoRedoPanel(this);
    undoRedoPanel->setObjectName(QStringLiteral("dock-undo-redo"));
    dockManagerMember->addDockWidget(DockManager::BottomDockWidgetArea, undoRedoPanel, toolboxPanel);
    setupDmxPatchPanel();
    setupLibraryPanel();

    documentControlsPanel->snapControls()->setSettings(designCanvasPanel->snapSettings());
    initialDockState = dockManagerMember->saveState(0);
}

void MainWindow::connectCanvasView(Canvas2DView *view)
{
    connect(view, &Canvas2DView::toolWarningChanged, this, [this](const QString &message) {
        if (!statusOverlayWidget)
            return;
        if (toolWarningToken)
            statusOverlayWidget->clear(toolWarningToken);
        toolWarningToken = message.isEmpty() ? 0 : statusOverlayWidget->postWarning(message, 0);
    });
    connect(view, &Canvas2DView::newObjectFilteredByObjectType, this, [this](const QString &message) {
        if (!statusOverlayWidget)
            return;
        if (objectTypeNoticeToken)
            statusOverlayWidget->clear(objectTypeNoticeToken);
        objectTypeNoticeToken =
            statusOverlayWidget->postWarning(message, 8000, -1, QStringLiteral("new-object-class-filtered"));
    });
    connect(view, &Canvas2DView::selectionBlockedByViewMode, this, &MainWindow::showViewModeBlockMessage,
            Qt::UniqueConnection);
    connect(view, &Canvas2DView::toolErrorRaised, this, &MainWindow::showToolErrorMessage, Qt::UniqueConnection);
    connect(view, &Canvas2DView::dropFailed, this, [this](const QString &message) {
        if (statusOverlayWidget)
            statusOverlayWidget->postError(message, 12000, -1, QStringLiteral("asset-placement-failed"));
    });
    connect(view, &Canvas2DView::selectionChanged, this, &MainWindow::updateClipboardActions);
    connect(view, &Canvas2DView::selectToolRequested, this, &MainWindow::onSelectToolRequested);
}

void MainWindow::showDock(DockWidget *dock)
{
    if (!dock)
        return;
    if (dock->isClosed())
        dock->toggleView(true);
    if (!dock->isFloating())
        dock->setFloating();
    dock->setAsCurrentTab();
    QWidget *window = dock->window();
    if (!window || window == this)
        return;
    QScreen *screen = this->screen();
    const QRect area = screen ? screen->availableGeometry() : window->geometry();
    const QSize hint = dock->sizeHint();
    const int width = std::min(std::max(hint.width(), 340), (2 * (area.right() - area.left()) + 2) / 3);
    const int height = std::min(std::max(hint.height(), 440), (2 * (area.bottom() - area.top()) + 2) / 3);
    window->resize(width, height);
    window->move((area.left() + area.right()) / 2 - width / 2, (area.top() + area.bottom()) / 2 - height / 2);
    window->raise();
    window->activateWindow();
}

void MainWindow::rebuildWindowsMenu()
{
    if (!panelsListMenu || !dockManagerMember)
        return;
    panelsListMenu->clear();
    QList<DockWidget *> docks;
    const QMap<QString, DockWidget *> map = dockManagerMember->dockWidgetsMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        DockWidget *dock = it.value();
        if (it.key() == QLatin1String("dock-attributes") || !qobject_cast<PanelBase *>(dock))
            continue;
        docks.append(dock);
    }
    std::sort(docks.begin(), docks.end(), [](const DockWidget *a, const DockWidget *b) {
        return QString::localeAwareCompare(a->windowTitle(), b->windowTitle()) < 0;
    });
    if (docks.isEmpty()) {
        panelsListMenu->addAction(tr("No panels"))->setEnabled(false);
        return;
    }
    for (DockWidget *dock : std::as_const(docks)) {
        QAction *action =
            panelsListMenu->addAction(dock->windowTitle().isEmpty() ? dock->objectName() : dock->windowTitle());
        action->setCheckable(true);
        action->setChecked(!dock->isClosed());
        connect(action, &QAction::triggered, this, [this, dock = QPointer<DockWidget>(dock)] { showDock(dock); });
    }
}

} // namespace Vorn
