#include "ui/kit/CaptionButton.h"

#include "ui/kit/ThemeManager.h"

#include <QPainter>

namespace Vorn {

CaptionButton::CaptionButton(Kind kind, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
{
}

void CaptionButton::setKind(Kind kind)
{
    m_kind = kind;
    update();
}

void CaptionButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void CaptionButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

void CaptionButton::paintEvent(QPaintEvent *)
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    QPainter painter(this);
    QColor background(Qt::transparent);
    QColor glyph = p.textPrimary;
    const bool hovered = underMouse();
    if (m_kind == Close) {
        if (isDown())
            background = QColor(176, 30, 16);
        else if (hovered)
            background = QColor(196, 43, 28);
        if (isDown() || hovered)
            glyph = Qt::white;
    } else if (isDown()) {
        background = p.pressedOverlay;
    } else if (hovered) {
        background = p.hoverOverlay;
    }
    if (background.alpha() > 0)
        painter.fillRect(rect(), background);

    painter.setPen(QPen(glyph, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    const double l = width() / 2.0 - 5;
    const double m = height() / 2.0;
    const double o = m - 5;
    switch (m_kind) {
    case Minimise: painter.drawLine(QPointF(l, m), QPointF(l + 10, m)); break;
    case Maximise: painter.drawRect(QRectF(l, o, 9, 9)); break;
    case Restore:
        painter.drawRect(QRectF(l + 2, o, 7, 7));
        painter.fillRect(QRectF(l - 1, o + 1, 9, 9), background.alpha() > 0 ? background : p.surfaceBackground);
        painter.drawRect(QRectF(l, o + 2, 7, 7));
        break;
    case Close:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawLine(QPointF(l, o), QPointF(l + 10, o + 10));
        painter.drawLine(QPointF(l + 10, o), QPointF(l, o + 10));
        break;
    }
}

} // namespace Vorn
