#include "ui/kit/ThemedDialog.h"

#include "ui/kit/ThemeManager.h"

#include <QPainter>

namespace Vorn {

ThemedDialog::ThemedDialog(QWidget *parent)
    : QDialog(parent)
{
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &ThemedDialog::handleThemeChanged);
}

QSize ThemedDialog::sizeHint() const
{
    return QDialog::sizeHint().expandedTo(minimumSize());
}

void ThemedDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), height()), ThemeManager::instance()->palette.windowBackground);
}

void ThemedDialog::applyTheme()
{
}

void ThemedDialog::handleThemeChanged()
{
    applyTheme();
    update();
}

} // namespace Vorn
