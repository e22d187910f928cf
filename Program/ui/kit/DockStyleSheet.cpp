#include "ui/kit/DockStyleSheet.h"

#include "ui/kit/ThemeManager.h"

namespace Vorn {

QString dockStyleSheet(const UiTheme::Palette &palette)
{
    const auto c = [](const QColor &colour) { return ThemeManager::cssRgba(colour); };
    return QStringLiteral(
               "ads--CDockContainerWidget { background: %1; }"
               "ads--CDockAreaWidget { background: %2; border: 1px solid %3; }"
               "ads--CDockAreaTitleBar { background: %4; border-bottom: 1px solid %3;   padding: 0 %6px; "
               "min-height: 18px; }"
               "ads--CDockSplitter::handle { background: %3; }"
               "ads--CDockWidgetTab { background: %4; border: none; padding: 1px %5px; }"
               "ads--CDockWidgetTab[activeTab=\"true\"] { background: %2;   border-top: 2px solid %7; }"
               "ads--CDockWidgetTab QLabel { color: %8; background: transparent; %9 }"
               "ads--CDockWidgetTab[activeTab=\"true\"] QLabel { color: %10; }"
               "ads--CTitleBarButton { background: transparent; border: none;   border-radius: %11px; padding: 1px; "
               "qproperty-iconSize: 12px 12px; }"
               "ads--CTitleBarButton:hover { background: %12; }"
               // The same look on the QMainWindow / QDockWidget docking layer
               // (whose title bars the application style sheet draws):
               // separators, tabs of tabbed docks and the centre's view tabs.
               "QMainWindow::separator { background: %3; width: 3px; height: 3px; }"
               "QMainWindow > QTabBar::tab, QTabBar#dock-centre-tabs::tab { background: %4; color: %8; "
               "border: none; padding: 3px %5px; }"
               "QMainWindow > QTabBar::tab:selected, QTabBar#dock-centre-tabs::tab:selected { background: %2; "
               "color: %10; border-top: 2px solid %7; }")
        .arg(c(palette.windowBackground), c(palette.baseBackground), c(palette.borderColor),
             c(palette.surfaceBackground), QString::number(8), QString::number(8), c(palette.accent),
             c(palette.textSecondary), QString(), c(palette.textPrimary), QString::number(3),
             c(palette.hoverOverlay));
}

} // namespace Vorn
