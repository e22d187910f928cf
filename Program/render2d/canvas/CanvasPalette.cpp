#include "render2d/canvas/CanvasPalette.h"

#include "ui/kit/ThemeManager.h"

namespace Vorn {

QColor canvasPaletteRole(int role)
{
    if (role < 1 || role > UiTheme::Palette::kRoleCount)
        return QColor();
    return ThemeManager::instance()->palette.*UiTheme::Palette::kRoles[role - 1];
}

} // namespace Vorn
