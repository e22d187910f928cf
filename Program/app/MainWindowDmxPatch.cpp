// MainWindow: the DMX patch dock: made closed at the right of the window,
// following the active document and the design canvas's selection, its route
// preview relayed to the canvas views, and brought up from Tools > DMX Patch.

#include "app/MainWindow.h"

#include "render2d/canvas/Canvas2DView.h"
#include "ui/kit/DockManager.h"
#include "ui/panels/DmxPatchPanel.h"
#include "view3d/Canvas2DPanel.h"

namespace Vorn {

void MainWindow::setupDmxPatchPanel()
{
    dmxPatchPanel = new DmxPatchPanel(this);
    dmxPatchPanel->setCanvasView(designCanvasPanel->view());
    connect(this, &MainWindow::documentChanged, dmxPatchPanel, &DmxPatchPanel::setDocument);
    // Every canvas view shows the route; the 3D view takes it from its canvas.
    connect(dmxPatchPanel, &DmxPatchPanel::numberingPreviewChanged, this,
            [this](const QList<DocumentObject *> &orderedFixtures) {
                designCanvasPanel->view()->setNumberingPreview(orderedFixtures);
            });
    dockManagerMember->addDockWidget(DockManager::RightDockWidgetArea, dmxPatchPanel);
    dmxPatchPanel->toggleView(false);
}

void MainWindow::showDmxPatchPanel()
{
    if (!dmxPatchPanel)
        return;
    if (dmxPatchPanel->isClosed())
        showDock(dmxPatchPanel);
    else
        dmxPatchPanel->toggleView(true);
    dmxPatchPanel->raise();
}

} // namespace Vorn
