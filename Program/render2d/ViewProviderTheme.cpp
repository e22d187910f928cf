#include "render2d/ViewProviderTheme.h"

#include "ui/kit/ThemeManager.h"
#include "ui/kit/UiTheme.h"

#include <QCoreApplication>

namespace Vorn {

namespace {

// The theme manager installs itself on a widget application; headless views
// (exports, tests) without one draw with the default palette.
const UiTheme::Palette &viewProviderThemePalette()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && app->inherits("QApplication"))
        return ThemeManager::instance()->palette;
    return UiTheme::Light;
}

} // namespace

QColor highlightStrokeColor()
{
    return viewProviderThemePalette().iconColor;
}

QColor themeTextColour()
{
    return viewProviderThemePalette().textPrimary;
}

QColor themeSurfaceColour()
{
    return viewProviderThemePalette().surfaceBackground;
}

} // namespace Vorn
