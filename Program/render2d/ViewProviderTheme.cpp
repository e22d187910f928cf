#include "render2d/ViewProviderTheme.h"

#include "ui/kit/ThemeManager.h"
#include "ui/kit/UiTheme.h"

#include <QCoreApplication>

namespace Vorn {

QColor highlightStrokeColor()
{
    // The theme manager installs itself on a widget application; headless
    // views (exports, tests) without one draw with the default palette.
    QCoreApplication *app = QCoreApplication::instance();
    if (app && app->inherits("QApplication"))
        return ThemeManager::instance()->palette.iconColor;
    return UiTheme::Light.iconColor;
}

} // namespace Vorn
