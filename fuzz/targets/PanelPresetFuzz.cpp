// A ".pre" panel preset: a file a user may be handed. Read as the Panels menu
// reads it, then its arrangement restored into a window with the program's
// docks, as loading the preset does.

#include "FuzzDockWindow.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"

#include "app/services/PanelPreset.h"
#include "ui/kit/WindowGeometryCheck.h"

#include <QCoreApplication>

VORN_FUZZ_TARGET(PanelPreset)
{
    VornFuzz::ensureApplication();
    Vorn::PanelPreset preset;
    if (!Vorn::readPanelPreset(VornFuzz::inputBytes(data, size), &preset))
        return 0;
    (void)Vorn::sanitisedPresetFileName(preset.name);
    VornFuzz::DockWindow &window = VornFuzz::DockWindow::shared();
    (void)Vorn::restoreCheckedGeometry(&window.window, preset.geometry);
    if (window.manager->restoreState(preset.state, 0))
        QCoreApplication::processEvents();
    return 0;
}
