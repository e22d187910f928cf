#pragma once

#include "ui/kit/UiTheme.h"

#include <QString>

namespace Vorn {

// dockStyleSheet: the style sheet that gives the dock manager's container,
// areas, title bars, tabs and title-bar buttons the look of the given palette
// (pass the theme manager's working copy). The owner installs it on its dock
// manager and again on every theme change. No side effects.
QString dockStyleSheet(const UiTheme::Palette &palette);

} // namespace Vorn
