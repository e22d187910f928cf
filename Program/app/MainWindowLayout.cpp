// MainWindow: the default dock layout (chosen by the space available, its
// sizes rescaled to it, with the code-built arrangement as the fallback), the
// panel arrangement of the Design and Paperwork modes, and the usage count of
// opened panels.

#include "app/MainWindow.h"

#include "app/DefaultDockLayout.h"
#include "app/services/UsageCounters.h"
#include "diagnostics/Lifecycle.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "ui/kit/DockCentreArea.h"
#include "ui/kit/DockManager.h"
#include "ui/kit/DockWidget.h"
#include "ui/kit/ThemeManager.h"
#include "ui/panels/DocumentControlsPanel.h"
#include "ui/panels/PaperworkWorkbench.h"
#include "ui/panels/SnapControlsWidget.h"
#include "ui/panels/ToolSelectionPanel.h"
#include "view3d/Canvas2DPanel.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>

#include <algorithm>

namespace Vorn {

bool MainWindow::isPaperworkMode() const
{
    return activeWorkbench && activeWorkbench == paperworkWorkbench;
}

void MainWindow::applyDefaultDockLayout()
{
    if (!dockManagerMember)
        return;
    // The space of the docks: the window below its caption bar and document
    // tabs and above its status bar.
    int chrome = statusBar()->height() + (menuWidget() ? menuWidget()->height() : 0);
    if (documentTabs && documentTabs->parentWidget())
        chrome += documentTabs->parentWidget()->height();
    QSize target(width(), height() - chrome);
    if (target.width() < 200 || target.height() < 200) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            target = screen->availableSize();
    }
    const QByteArray layout = chooseDefaultDockLayout(target);
    if (!layout.isEmpty() && dockManagerMember->restoreState(layout, 0)) {
        applyPanelMode();
        return;
    }
    if (!initialDockState.isEmpty() && !dockManagerMember->restoreState(initialDockState, 0))
        qWarning("MainWindow: the built-in dock arrangement could not be restored");
    applyPanelMode();
    applyFallbackSplitterSizes();
}

void MainWindow::applyFallbackSplitterSizes()
{
    // The tools column gets a share of the width (at least a readable number
    // of characters), as if a right column of its own share were there too,
    // so that the drawing keeps at least 45 %.
    const int width = std::max(640, this->width());
    const int c = QFontMetrics(font()).averageCharWidth();
    int left = std::max(width * 8 / 100, 26 * c);
    const int right = std::max(width / 5, 44 * c);
    const int floor = width * 45 / 100;
    if (width - left - right < floor)
        left = left * (width - floor) / (left + right);
    if (basicToolsPanel && !basicToolsPanel->isClosed())
        resizeDocks({basicToolsPanel}, {left}, Qt::Horizontal);
}

void MainWindow::applyPanelMode()
{
    const bool paperwork = isPaperworkMode();
    LifecycleScope scope(QStringLiteral("mode-switch:panels"), QString());
    {
        LifecycleScope step(QStringLiteral("panels:swap-panels"), QString());
        if (documentControlsPanel)
            documentControlsPanel->setPaperworkMode(paperwork);
        resetContextBarsForMode();
    }
    {
        LifecycleScope step(QStringLiteral("panels:surface-docks"), QString());
        if (unifiedViewDock && paperDock) {
            unifiedViewDock->toggleView(!paperwork);
            paperDock->toggleView(paperwork);
            (paperwork ? paperDock : unifiedViewDock)->setAsCurrentTab();
        }
    }
    {
        // Snapping follows the user across the modes.
        LifecycleScope step(QStringLiteral("panels:snap-align-bar"), QString());
        if (documentControlsPanel && designCanvasPanel && paperCanvasPanel) {
            Canvas2DPanel *left = paperwork ? designCanvasPanel : paperCanvasPanel;
            Canvas2DPanel *focus = activeCanvasPanel();
            if (focus && focus != left)
                *focus->snapSettings() = *left->snapSettings();
            if (focus)
                documentControlsPanel->snapControls()->setSettings(focus->snapSettings());
        }
    }
    {
        LifecycleScope step(QStringLiteral("mode-switch:theme-tint"), QString());
        ThemeManager::instance()->setModeTint(paperwork);
    }
    {
        LifecycleScope step(QStringLiteral("panels:container"), QString());
        if (currentDocument) {
            GeneralSceneDescription *container = paperwork ? containerForSheet(currentPaperSheet()) : nullptr;
            currentDocument->setActiveContainer(container ? static_cast<DocumentObject *>(container)
                                                          : static_cast<DocumentObject *>(activeContainer));
        }
        if (!paperwork && pendingSplitRestore) {
            pendingSplitRestore = false;
            restoreSplitLayout();
            applyViewState(unifiedViewport, 0);
        }
    }
}

void MainWindow::recordPanelOpen(DockWidget *dock, bool open)
{
    if (!open || !isVisible() || !telemetry::usageEnabled())
        return;
    QString key = telemetry::usageKey(dock->objectName().isEmpty() ? dock->windowTitle() : dock->objectName());
    if (key.startsWith(QLatin1String("dock-")))
        key.remove(0, 5);
    if (!key.isEmpty())
        telemetry::recordUsage(QStringLiteral("panel.") + key + QStringLiteral(".open"));
}

} // namespace Vorn
