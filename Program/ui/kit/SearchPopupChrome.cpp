#include "ui/kit/SearchPopupChrome.h"

#include "ui/kit/ThemeManager.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

namespace Vorn {

void setUpSearchPopupWindow(QWidget *popup)
{
    popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    popup->setAttribute(Qt::WA_TranslucentBackground);
}

void setUpSearchPopupList(QListWidget *list)
{
    list->setFocusPolicy(Qt::NoFocus);
    list->setUniformItemSizes(true);
    list->setMouseTracking(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
}

void styleSearchPopup(QLineEdit *search, QListWidget *list)
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    search->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                         "border-radius: 6px; padding: 5px 8px; }QLineEdit:focus { border: 1px "
                                         "solid %4; }")
                              .arg(ThemeManager::cssRgba(p.baseBackground), ThemeManager::cssRgba(p.panelText),
                                   ThemeManager::cssRgba(p.borderColor), ThemeManager::cssRgba(p.accent)));
    list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; border: none; outline: none; }"));
}

void paintSearchPopupPanel(QWidget *popup)
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    QPainter painter(popup);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(p.borderColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(p.windowBackground);
    painter.drawRoundedRect(QRectF(0.5, 0.5, popup->width() - 1, popup->height() - 1), 10, 10);
}

void placeSearchPopup(QWidget *popup, QWidget *anchor)
{
    QWidget *target = anchor ? anchor : popup->parentWidget();
    if (!target)
        return;
    const QPoint global = target->mapToGlobal(QPoint(0, 0));
    popup->move((global.x() + (global.x() + target->width() - 1)) / 2 - popup->width() / 2,
                global.y() + target->height() / 8);
}

} // namespace Vorn
