// MainWindow: the Design and Paperwork workbenches and their tool panels, the
// one active tool across the tool sets and its hand-over to the canvases, the
// window's reaction to each tool change, tool search, scripted tools and the
// duplicate gesture.

#include "app/MainWindow.h"

#include "app/services/UsageCounters.h"
#include "diagnostics/Lifecycle.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/SceneObject.h"
#include "tools/SelectTool.h"
#include "tools/Tool.h"
#include "tools/ToolSet.h"
#include "tools/ToolboxOnlyTools.h"
#include "tools/rigging/LightingDeviceTool.h"
#include "tools/rigging/TrussTool.h"
#include "ui/kit/InputHintBar.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/kit/ToolSearchPopup.h"
#include "ui/panels/DesignWorkbench.h"
#include "ui/panels/PaperworkWorkbench.h"
#include "ui/panels/ToolSelectionPanel.h"
#include "ui/panels/ToolboxPanel.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/host/Viewport3DSource.h"
#include "view3d/host/ViewportSplitHost.h"
#include "ui/kit/ConnectionList.h"

namespace Vorn {

void MainWindow::setupModeSwitch(Workbench *workbench)
{
    if (workbench == activeWorkbench)
        return;
    LifecycleScope scope(QStringLiteral("mode-switch"), QString());
    for (QAction *action : std::as_const(toolShortcutActions))
        removeAction(action);
    toolShortcutActions.clear();
    disconnectAll(workbenchConnections);
    for (ToolSet *set : {generalToolSet, drawingToolSet, categoryToolSet}) {
        if (set && set->activeTool())
            set->setActiveTool(nullptr, nullptr);
    }
    disconnect(categoryToolSetConnection);
    categoryToolSet = nullptr;
    if (Canvas2DPanel *panel = activeCanvasPanel())
        panel->setActiveTool(nullptr);
    setCanvasViewsTool(nullptr);
    setViewports3DTool(nullptr);
    paperCanvasPanel->setActiveTool(nullptr);

    if (activeWorkbench)
        activeWorkbench->deactivate(this);
    activeWorkbench = workbench;
    if (workbench)
        workbench->activate(this);

    generalToolSet = nullptr;
    drawingToolSet = nullptr;
    QList<ToolSet *> remaining;
    const QList<ToolSet *> sets = workbench ? workbench->toolSets() : QList<ToolSet *>();
    for (ToolSet *set : sets) {
        if (set->name() == QLatin1String("General"))
            generalToolSet = set;
        else if (set->name() == QLatin1String("Drawing"))
            drawingToolSet = set;
        else
            remaining.append(set);
    }
    basicToolsPanel->setToolSet(generalToolSet);
    if (generalToolSet) {
        workbenchConnections.append(connect(generalToolSet, &ToolSet::activeToolChanged, this,
                                            [this](Tool *tool) { onToolActivated(generalToolSet, tool); }));
    }
    drawingToolsPanel->setToolSet(drawingToolSet);
    if (drawingToolSet) {
        workbenchConnections.append(connect(drawingToolSet, &ToolSet::activeToolChanged, this,
                                            [this](Tool *tool) { onToolActivated(drawingToolSet, tool); }));
    }
    // Every tool's shortcut works anywhere in the window while its workbench
    // is current; the select tool's is handled as the duplicate gesture.
    for (ToolSet *set : sets) {
        for (Tool *tool : set->tools()) {
            if (qobject_cast<SelectTool *>(tool))
                continue;
            addAction(tool);
            toolShortcutActions.append(tool);
        }
        workbenchConnections.append(connect(set, &ToolSet::toolActivationRequested, this,
                                            [this, set](Tool *tool) { onToolActivationRequested(set, tool); }));
    }
    {
        LifecycleScope toolsets(QStringLiteral("mode-switch:toolsets"), QString());
        toolboxPanel->addToolSet(remaining);
    }
    applyPanelMode();
    onSelectToolRequested();
}

void MainWindow::setCanvasViewsTool(Tool *tool)
{
    if (designCanvasPanel)
        designCanvasPanel->setActiveTool(tool);
    if (splitHost) {
        for (Canvas2DView *view : splitHost->canvasViews())
            view->setActiveTool(tool);
    }
}

void MainWindow::setViewports3DTool(Tool *tool)
{
    for (Viewport3D *view : allViewports3D())
        view->setActiveTool(tool);
}

void MainWindow::onToolActivated(ToolSet *source, Tool *tool)
{
    const bool paperwork = isPaperworkMode();
    if (!tool) {
        if (paperwork) {
            if (Canvas2DPanel *panel = activeCanvasPanel())
                panel->setActiveTool(nullptr);
        } else {
            setCanvasViewsTool(nullptr);
            setViewports3DTool(nullptr);
        }
        onActiveToolChanged(nullptr);
        return;
    }
    for (ToolSet *set : {generalToolSet, drawingToolSet, categoryToolSet}) {
        if (set && set != source && set->activeTool())
            set->setActiveTool(nullptr, nullptr);
    }
    tool->setChecked(true);
    const int surface = tool->surface();
    Tool *forCanvas = surface != 1 ? tool : nullptr;
    if (paperwork) {
        if (Canvas2DPanel *panel = activeCanvasPanel())
            panel->setActiveTool(forCanvas);
    } else {
        setCanvasViewsTool(forCanvas);
        setViewports3DTool(surface != 0 ? tool : nullptr);
        // A tool of the 3D view alone brings the 3D view up.
        if (surface == 1) {
            if (UnifiedViewport *frame = splitHost ? splitHost->activeFrame() : unifiedViewport)
                frame->showMode3D(false);
        }
    }
    if (forCanvas) {
        if (Canvas2DView *view = activeCanvasView(); view && view->isVisible())
            view->setFocus();
    }
    onActiveToolChanged(tool);
}

void MainWindow::onToolSetSelected(ToolSet *toolSet)
{
    disconnect(categoryToolSetConnection);
    categoryToolSet = toolSet;
    if (toolSet) {
        categoryToolSetConnection = connect(toolSet, &ToolSet::activeToolChanged, this,
                                            [this](Tool *tool) { onToolActivated(categoryToolSet, tool); });
        onToolActivated(toolSet, toolSet->activeTool());
        return;
    }
    if (isPaperworkMode()) {
        if (Canvas2DPanel *panel = activeCanvasPanel())
            panel->setActiveTool(nullptr);
    } else {
        setCanvasViewsTool(nullptr);
        setViewports3DTool(nullptr);
    }
    onActiveToolChanged(nullptr);
}

void MainWindow::onSelectToolRequested()
{
    if (!generalToolSet)
        return;
    for (Tool *tool : generalToolSet->tools()) {
        if (!qobject_cast<SelectTool *>(tool))
            continue;
        if (generalToolSet->activeTool() == tool)
            onToolActivated(generalToolSet, tool);
        else
            generalToolSet->setActiveTool(tool, nullptr);
        return;
    }
}

void MainWindow::onToolActivationRequested(ToolSet *ts, Tool *tool)
{
    if (!ts || !tool)
        return;
    if (qobject_cast<DuplicateTool *>(tool)) {
        onStartDuplicate();
        return;
    }
    if (qobject_cast<SelectTool *>(tool) && ts->activeTool() == tool) {
        // The select tool's key pressed again: the object under the cursor is
        // duplicated and follows the cursor.
        tool->setChecked(true);
        // In the 3D view the selection is copied beside itself instead.
        if (viewport3D && viewport3D->isVisible()) {
            viewport3D->quickDuplicate();
            return;
        }
        if (Canvas2DView *view = activeCanvasView()) {
            SceneObject *object = view->objectUnderCursor();
            if (object && !startDuplicateInteraction(view, object))
                view->duplicateSelection(object);
        }
        return;
    }
    if (ts != categoryToolSet)
        toolboxPanel->selectToolSet(ts);
    ts->setActiveTool(tool, nullptr);
}

void MainWindow::onActiveToolChanged(Tool *tool)
{
    if (tool && telemetry::usageEnabled())
        telemetry::recordUsage(QStringLiteral("tool.") + telemetry::usageKey(tool->text())
                               + QStringLiteral(".activate"));
    disconnect(currentToolModeConnection);
    currentTool = tool;
    if (tool)
        currentToolModeConnection = connect(tool, &Tool::insertionModeChanged, this, &MainWindow::refreshInputHints);
    activeEditTool = tool && !qobject_cast<SelectTool *>(tool) ? tool : nullptr;
    if (tool != fixtureGhostTool)
        releaseFixtureGhost();
    disconnectAll(lightingToolConnections);
    // A download started for the tool before is no longer waited for.
    pendingDownloadItemId.clear();
    // The hint names the fixture once one is chosen (the pickers that choose
    // come with the library).
    if (auto *lighting = qobject_cast<LightingDeviceTool *>(tool)) {
        lightingToolConnections = {
            connect(lighting, &LightingDeviceTool::ghostDiscardRequested, this, &MainWindow::releaseFixtureGhost),
            connect(lighting, &LightingDeviceTool::fixturePlacementRequested, this,
                    [this, lighting](QPointF worldPos) { placeFixtureGhost(lighting, worldPos); }),
            connect(lighting, &LightingDeviceTool::fixtureChanged, this,
                    [this, lighting] {
                        if (!lighting->fixtureItemId().isEmpty())
                            refreshInputHints();
                    }),
        };
    }
    connectEquipmentTool(tool);
    if (trackedCanvasView)
        updateContextBars(trackedCanvasView->selectedObjects());
    refreshInputHints();
}

void MainWindow::refreshInputHints()
{
    if (!hintBar)
        return;
    if (!currentTool) {
        hintBar->setLeadingText(QString());
        return;
    }
    QString text = currentTool->text();
    if (!currentTool->shortcut().isEmpty())
        text += QStringLiteral("  (%1)").arg(currentTool->shortcut().toString(QKeySequence::NativeText));
    if (auto *lighting = qobject_cast<LightingDeviceTool *>(currentTool)) {
        text += lighting->fixtureItemId().isEmpty()
            ? tr(" \u2014 click to select fixture")
            : tr(" \u2014 %1  (Tab to change)").arg(lighting->fixtureName());
    }
    if (auto *truss = qobject_cast<TrussTool *>(currentTool); truss && truss->insertionMode == 0) {
        text += truss->hasProfile() ? tr(" \u2014 %1  (Tab to change)").arg(truss->currentProfile().name)
                                    : tr(" \u2014 click to select truss");
    }
    const QList<ToolInsertionMode> modes = currentTool->insertionModes();
    const int mode = currentTool->insertionMode;
    if (!modes.isEmpty() && mode >= 0 && mode < modes.size())
        text += QStringLiteral(" - %1").arg(modes[mode].name);
    hintBar->setLeadingText(text);
}

void MainWindow::showViewModeBlockMessage(const QString &message)
{
    if (!statusOverlayWidget)
        return;
    if (viewModeMessageToken)
        statusOverlayWidget->clear(viewModeMessageToken);
    viewModeMessageToken =
        statusOverlayWidget->postMessage(1, message, 6000, -1, QStringLiteral("object-greyed-not-selectable"));
}

void MainWindow::showToolErrorMessage(const QString &message)
{
    if (!statusOverlayWidget)
        return;
    if (toolErrorMessageToken)
        statusOverlayWidget->clear(toolErrorMessageToken);
    toolErrorMessageToken = statusOverlayWidget->postMessage(3, message, 6000, -1, QString());
}

void MainWindow::onToolSearchRequested()
{
    if (!activeWorkbench)
        return;
    QList<ToolSearchPopup::Entry> entries;
    for (ToolSet *set : activeWorkbench->toolSets()) {
        if (!set)
            continue;
        for (Tool *tool : set->tools())
            entries.append({set, tool, set->name()});
    }
    if (entries.isEmpty())
        return;
    if (!toolSearchPopup) {
        // What the popup shows of a tool comes from the tool itself.
        ToolSearchPopup::setToolInfoProvider([](Tool *tool) {
            ToolSearchPopup::ToolInfo info;
            info.text = tool->text();
            info.toolTip = tool->toolTip();
            info.iconPath = tool->currentIconPath();
            for (const ToolInsertionMode &mode : tool->insertionModes())
                info.modeIconPaths.append(mode.iconPath);
            return info;
        });
        toolSearchPopup = new ToolSearchPopup(this);
        connect(toolSearchPopup, &ToolSearchPopup::toolChosen, this, &MainWindow::onSearchedToolChosen);
    }
    toolSearchPopup->popup(entries, activeCanvasPanel());
}

void MainWindow::onSearchedToolChosen(ToolSet *ts, Tool *tool)
{
    if (!ts || !tool)
        return;
    if (ts != generalToolSet && ts != drawingToolSet && ts != categoryToolSet)
        toolboxPanel->selectToolSet(ts);
    ts->setActiveTool(tool, nullptr);
}

QAction *MainWindow::addScriptTool(std::unique_ptr<Tool> &tool, const QString &toolSetName)
{
    if (!tool || !designWorkbench)
        return nullptr;
    ToolSet *fallback = nullptr;
    ToolSet *preferred = nullptr;
    for (ToolSet *set : designWorkbench->toolSets()) {
        if (set->name() == QLatin1String("Scripts"))
            fallback = set;
        if (!toolSetName.isEmpty() && set->name() == toolSetName)
            preferred = set;
    }
    ToolSet *target = preferred ? preferred : fallback;
    if (!target)
        return nullptr;
    Tool *raw = tool.get();
    target->addTool(std::move(tool));
    if (tool) {
        tool.reset(); // a placeholder: refused by the set
        return nullptr;
    }
    if (!raw->shortcut().isEmpty()) {
        addAction(raw);
        toolShortcutActions.append(raw);
    }
    return raw;
}

void MainWindow::removeScriptTool(QAction *action)
{
    if (!action || !designWorkbench)
        return;
    toolShortcutActions.removeAll(action);
    removeAction(action);
    for (ToolSet *set : designWorkbench->toolSets()) {
        if (std::unique_ptr<Tool> removed = set->removeTool(qobject_cast<Tool *>(action)))
            return;
    }
}

} // namespace Vorn
