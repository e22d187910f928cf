#include "tools/ToolButton.h"

#include "ui/kit/ThemeManager.h"

#include <QStyle>

namespace Vorn {

ToolButton::ToolButton(QWidget *parent)
    : QToolButton(parent)
{
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    const int metric = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    setIconSize(QSize(metric, metric));
    setFixedSize(metric + 8, metric + 8);
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, [this] { applyTheme(); });
    applyTheme();
}

void ToolButton::applyTheme()
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 4px; color: %1; background: "
                                 "transparent; } QToolButton:hover { background: %2; } "
                                 "QToolButton:checked { background: %3; }")
                      .arg(ThemeManager::cssRgba(p.panelText), ThemeManager::cssRgba(p.hoverOverlay),
                           ThemeManager::cssRgba(p.selectionBackground)));
}

} // namespace Vorn
