// The application style sheet: nine blocks, each one multi-argument
// substitution of a fixed template, joined by single line feeds.

#include "ui/kit/FontManager.h"
#include "ui/kit/ThemeManager.h"

#include <QFont>
#include <QStringList>

namespace Vorn {

QString ThemeManager::fontCss(int role)
{
    const QFont font = FontManager::instance()->font(role);
    QString css;
    if (font.pointSizeF() > 0)
        css = QStringLiteral("font-size:%1pt;").arg(font.pointSizeF(), 0, 'f', 1);
    else if (font.pixelSize() >= 1)
        css = QStringLiteral("font-size:%1px;").arg(font.pixelSize());
    css += QStringLiteral("font-weight:%1;").arg(int(font.weight()));
    return css;
}

// The transparent background that check boxes and radio buttons need on
// panels of any colour also hides the platform style's indicator (it draws
// with the now transparent palette), so the indicators are drawn here.
QString ThemeManager::indicatorRules() const
{
    const UiTheme::Palette &p = palette;
    return QStringLiteral(
               "QCheckBox::indicator, QRadioButton::indicator { border: 1px solid %1; background: %2; }"
               "QCheckBox::indicator { border-radius: 2px; }QRadioButton::indicator { border-radius: 7px; }"
               "QCheckBox::indicator:checked { background: %3; border-color: %3; "
               "image: url(:/icons/ui/check-mark.svg); }"
               "QRadioButton::indicator:checked { border-color: %3; background: qradialgradient(cx:0.5, cy:0.5, "
               "radius:0.5, fx:0.5, fy:0.5, stop:0 %4, stop:0.4 %4, stop:0.5 %3, stop:1 %3); }"
               "QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { border-color: %5; }"
               // A switched-off choice must look switched off even when it is
               // ticked (the snap kinds under a cleared "Snapping").
               "QCheckBox::indicator:checked:disabled { background: %5; border-color: %5; }"
               "QCheckBox:disabled, QRadioButton:disabled { color: %5; }")
        .arg(cssRgba(p.borderColor), cssRgba(p.baseBackground), cssRgba(p.accent), cssRgba(p.textOnAccent),
             cssRgba(p.textDisabled));
}

QString ThemeManager::applicationStyleSheet() const
{
    const UiTheme::Palette &p = palette;
    const auto c = [](const QColor &colour) { return cssRgba(colour); };
    QStringList blocks;

    blocks << QStringLiteral(
                  "QWidget { background-color: %1; }QLabel  { background: transparent; color: %2; }"
                  "QToolTip { background-color: %3; color: %2; border: 1px solid %4; padding: %5 %6; }")
                  .arg(c(p.windowBackground), c(p.textPrimary), c(p.surfaceBackground), c(p.borderColor),
                       px(2), px(4));

    blocks << QStringLiteral(
                  "QMenuBar { background-color: %1; color: %2; }"
                  "QMenuBar::item { padding: %6 %7; background: transparent; }"
                  "QMenuBar::item:selected { background: %3; border-radius: %8; }"
                  "QMenu { background-color: %1; color: %2; border: 1px solid %4; padding: %9; }"
                  "QMenu::item { background-color: transparent; color: %2; padding: %6 24px; border-radius: %8; }"
                  "QMenu::item:selected { background-color: %3; color: %2; }"
                  "QMenu::item:disabled { color: %5; }"
                  "QMenu::separator { height: 1px; background: %4; margin: %6 %7; }"
                  "QStatusBar { background-color: %1; color: %2; }QStatusBar::item { border: none; }"
                  "QMainWindow::separator { background: %4; width: %10; height: %10; }")
                  .arg(c(p.surfaceBackground), c(p.textPrimary), c(p.selectionBackground), c(p.borderColor),
                       c(p.textDisabled), px(4), px(8), px(3), px(4), px(2));

    blocks << QStringLiteral(
                  "QPushButton { background-color: %1; color: %2; border: 1px solid %3;   border-radius: %7; "
                  "padding: %8 14px; }"
                  "QPushButton:hover { background-color: %4; }QPushButton:pressed { background-color: %5; }"
                  "QPushButton:disabled { color: %6; }"
                  "QPushButton#vorn-primary { background-color: %9; color: %10; border: 1px solid %9; }"
                  "QPushButton#vorn-primary:hover { background-color: %11; border-color: %11; }"
                  "QPushButton#vorn-primary:pressed { background-color: %9; }"
                  "QToolButton { background: transparent; border: none; color: %2; border-radius: %7; }"
                  "QToolButton:hover { background: %4; }QToolButton:pressed { background: %5; }"
                  "QToolButton:checked { background: %3; }")
                  .arg(c(p.surfaceBackground), c(p.textPrimary), c(p.borderColor), c(p.hoverOverlay),
                       c(p.pressedOverlay), c(p.textDisabled), px(3), px(4), c(p.accent), c(p.textOnAccent),
                       c(p.accentHover));

    blocks << QStringLiteral(
                  "QLineEdit, QSpinBox, QDoubleSpinBox, QPlainTextEdit, QTextEdit {  background-color: %1; "
                  "color: %2; border: 1px solid %3;   border-radius: %5; padding: 1px %6; }"
                  "QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QPlainTextEdit:focus, "
                  "QTextEdit:focus { border: 1px solid %4; }"
                  "QLineEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled { color: %7; }"
                  "QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button, "
                  "QDoubleSpinBox::down-button {  background-color: %1; border: none; width: 16px; }"
                  "QComboBox { background-color: %1; color: %2; border: 1px solid %3;   border-radius: %5; "
                  "padding: 1px %6; }"
                  "QComboBox:focus { border: 1px solid %4; }QComboBox::drop-down { border: none; width: 18px; }"
                  "QComboBox QAbstractItemView { background-color: %8; color: %2;   "
                  "selection-background-color: %9; border: 1px solid %3; outline: none; }")
                  .arg(c(p.baseBackground), c(p.textPrimary), c(p.borderColor), c(p.focusBorder), px(3), px(4),
                       c(p.textDisabled), c(p.surfaceBackground), c(p.selectionBackground));

    blocks << QStringLiteral(
                  "QListWidget, QListView, QTreeWidget, QTreeView {   background-color: %1; color: %2; "
                  "border: none; outline: none; }"
                  "QListWidget::item, QTreeWidget::item, QTreeView::item { padding: %5 %6; }"
                  "QListWidget::item:hover, QTreeWidget::item:hover, QTreeView::item:hover { "
                  "background-color: %3; }"
                  "QListWidget::item:selected, QListView::item:selected, QTreeWidget::item:selected, "
                  "QTreeView::item:selected { background-color: %4; color: %2; }"
                  "QHeaderView::section { background-color: %7; color: %2; border: none; padding: %5 %6; }"
                  "QCheckBox { color: %2; spacing: %6; background: transparent; }"
                  "QCheckBox::indicator { width: 13px; height: 13px; }"
                  "QRadioButton { color: %2; spacing: %6; background: transparent; }")
                  .arg(c(p.baseBackground), c(p.textPrimary), c(p.hoverOverlay), c(p.selectionBackground), px(2),
                       px(4), c(p.surfaceBackground))
              + indicatorRules();

    blocks << QStringLiteral(
                  "QSplitter::handle { background-color: %1; }"
                  "QSlider::groove:horizontal { background: %1; height: 4px; border-radius: 2px; margin: 0; }"
                  "QSlider::sub-page:horizontal { background: %2; height: 4px; border-radius: 2px; }"
                  "QSlider::handle:horizontal { background: %2; width: 12px; height: 12px;   margin: -4px 0; "
                  "border-radius: 6px; }"
                  "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
                  "QScrollBar::handle:vertical { background: %1; min-height: 24px; border-radius: 4px; }"
                  "QScrollBar::handle:vertical:hover { background: %3; }"
                  "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }"
                  "QScrollBar::handle:horizontal { background: %1; min-width: 24px; border-radius: 4px; }"
                  "QScrollBar::handle:horizontal:hover { background: %3; }"
                  "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; background: none; "
                  "border: none; }"
                  "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                  .arg(c(p.borderColor), c(p.accent), c(p.textSecondary));

    blocks << QStringLiteral(
                  "QDockWidget { color: %1; titlebar-close-icon: none; titlebar-normal-icon: none; }"
                  "QDockWidget::title { background-color: %2; padding: %3 %4; %5 color: %1; }")
                  .arg(c(p.textPrimary), c(p.surfaceBackground), px(4), px(8), fontCss(FontManager::Heading));

    blocks << QStringLiteral(
                  "QToolBar#document-tab-toolbar { background: %1; border: none; padding: 0; }"
                  "QTabBar#document-tabs { background: transparent; border: none; }"
                  "QTabBar#document-tabs::tab { background: %1; color: %2; border: none;   padding: %5 %6; "
                  "min-height: 18px; }"
                  "QTabBar#document-tabs::tab:selected { background: %3; color: %4;   border-top: 2px solid %7; }"
                  "QTabBar#document-tabs::tab:hover:!selected { color: %4; }")
                  .arg(c(p.surfaceBackground), c(p.textSecondary), c(p.baseBackground), c(p.textPrimary), px(2),
                       px(8), c(p.accent));

    blocks << QStringLiteral(
                  "QLabel#vorn-section-header { color: %1; %2 background: transparent; }"
                  "QLabel#vorn-form-label     { color: %3; %4 background: transparent; }"
                  "QLabel#vorn-small-label    { color: %3; %4 background: transparent; }"
                  "QFrame#vorn-h-separator    { color: %5; background: transparent; }")
                  .arg(c(p.textPrimary), fontCss(FontManager::Subheading), c(p.textSecondary),
                       fontCss(FontManager::Small), c(p.borderColor));

    return blocks.join(QLatin1Char('\n'));
}

} // namespace Vorn
