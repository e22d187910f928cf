#include "ui/kit/ToggleSwitch.h"

#include <QMouseEvent>
#include <QPainter>

namespace Vorn {

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(28, 16);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent;"));
    setCursor(Qt::PointingHandCursor);
}

void ToggleSwitch::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    update();
}

void ToggleSwitch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_checked = !m_checked;
    update();
    if (onToggled)
        onToggled(m_checked);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_checked ? QColor(0x3b, 0x82, 0xc4) : QColor(232, 234, 237, 46));
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 8, 8);
    painter.setBrush(QColor(232, 234, 237));
    painter.drawEllipse(QRectF(m_checked ? width() - 14 : 2, 2, 12, 12));
}

} // namespace Vorn
