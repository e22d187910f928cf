#include "ui/kit/InputHintBar.h"

#include "ui/kit/ThemeManager.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Vorn {

namespace {

QString inputHintBarKeyText(int key)
{
    switch (key) {
    case Qt::Key_Space: return QStringLiteral("Space");
    case Qt::Key_Escape: return QStringLiteral("Esc");
    case Qt::Key_Tab: return QStringLiteral("Tab");
    case Qt::Key_Backspace: return QStringLiteral("Bksp");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("Enter");
    case Qt::Key_Delete: return QStringLiteral("Del");
    case Qt::Key_Left: return QStringLiteral("\u2190");
    case Qt::Key_Up: return QStringLiteral("\u2191");
    case Qt::Key_Right: return QStringLiteral("\u2192");
    case Qt::Key_Down: return QStringLiteral("\u2193");
    default: return QKeySequence(key).toString(QKeySequence::NativeText);
    }
}

// Everything one layout pass needs to measure and, with a painter, to draw.
struct InputHintBarPass
{
    QPainter *painter;
    QFontMetrics metrics;
    QColor ink;
    QColor paper;
    int top;
    int x;

    int advance(const QString &text) const { return metrics.horizontalAdvance(text); }

    // A text run in the band from top - 4 to top + 17.
    void text(const QString &run, const QColor &colour)
    {
        const int w = advance(run);
        if (painter) {
            painter->setPen(colour);
            painter->drawText(QRect(QPoint(x, top - 4), QPoint(x + w, top + 17)), Qt::AlignLeft | Qt::AlignVCenter,
                              run);
        }
        x += w;
    }

    // A key cap; advances by w + gap.
    void cap(const QString &label, bool active, int gap)
    {
        const int w = advance(label);
        if (painter) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            QPen pen(ink, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
            painter->setPen(pen);
            painter->setBrush(active ? QBrush(ink) : Qt::NoBrush);
            painter->drawRoundedRect(QRectF(x + 0.5, top + 0.5, w + 7, 13), 3, 3);
            painter->setPen(active ? paper : ink);
            painter->drawText(QRect(QPoint(x, top), QPoint(x + w + 7, top + 13)), Qt::AlignCenter, label);
            painter->restore();
        }
        x += w + gap;
    }

    void mouseGlyph(int button, InputBinding::Gesture gesture, bool active)
    {
        const QRectF body(x + 0.5, top + 0.5, 9, 13);
        const double midX = x + 5.0;
        const double midY = top + 6.3;
        const bool wheel = gesture == InputBinding::Gesture::Wheel;
        if (painter) {
            const QColor glyph = active ? paper : ink;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            QPainterPath bodyPath;
            bodyPath.addRoundedRect(body, 4.5, 4.5);
            if (active)
                painter->fillPath(bodyPath, ink);
            QRectF pressed;
            if (button == Qt::MiddleButton || wheel)
                pressed = QRectF(midX - 1.5, top + 2, 3, midY - top - 3);
            else if (button == Qt::LeftButton)
                pressed = QRectF(QPointF(body.left(), body.top()), QPointF(midX, midY));
            else if (button == Qt::RightButton)
                pressed = QRectF(QPointF(midX, body.top()), QPointF(body.right(), midY));
            if (!pressed.isEmpty()) {
                QPainterPath area;
                area.addRect(pressed);
                painter->fillPath(bodyPath.intersected(area), glyph);
            }
            painter->setPen(QPen(glyph, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(bodyPath);
            painter->drawLine(QPointF(body.left(), midY), QPointF(body.right(), midY));
            if (button != Qt::MiddleButton && !wheel)
                painter->drawLine(QPointF(midX, body.top()), QPointF(midX, midY));
            painter->restore();
        }
        x += 10;
        QString suffix;
        if (gesture == InputBinding::Gesture::Drag)
            suffix = QStringLiteral("\u2194");
        else if (wheel)
            suffix = QStringLiteral("\u2195");
        else if (gesture == InputBinding::Gesture::DoubleClick)
            suffix = QStringLiteral("\u00d72");
        if (suffix.isEmpty())
            return;
        const int w = advance(suffix);
        if (painter) {
            painter->setPen(ink);
            painter->drawText(QRect(QPoint(x + 1, top), QPoint(x + w, top + 13)), Qt::AlignCenter, suffix);
        }
        x += w + 1;
    }
};

} // namespace

InputHintBar::InputHintBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vorn-input-hint-bar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, qOverload<>(&QWidget::update));
}

void InputHintBar::setHints(const InputHints &hints)
{
    if (hints == m_hints)
        return;
    m_hints = hints;
    updateGeometry();
    update();
}

void InputHintBar::setLeadingText(const QString &text)
{
    if (text == m_leadingText)
        return;
    m_leadingText = text;
    updateGeometry();
    update();
}

QSize InputHintBar::sizeHint() const
{
    return QSize(layoutPass(nullptr), std::max(fontMetrics().height() + 4, 20));
}

QSize InputHintBar::minimumSizeHint() const
{
    return QSize(0, std::max(fontMetrics().height() + 4, 20));
}

bool InputHintBar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange: update(); break;
    default: break;
    }
    return QWidget::event(event);
}

void InputHintBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setFont(font());
    layoutPass(&painter);
}

int InputHintBar::layoutPass(QPainter *painter) const
{
    const UiTheme::Palette &palette = ThemeManager::instance()->palette;
    InputHintBarPass pass{painter, fontMetrics(), palette.textPrimary, palette.surfaceBackground,
                          (height() - 14) / 2, 4};

    if (!m_leadingText.isEmpty()) {
        pass.text(m_leadingText, pass.ink);
        if (!m_hints.isEmpty())
            pass.x += 18;
    }
    static const struct
    {
        int bit;
        const char *label;
    } kModifierCaps[] = {{Qt::ControlModifier, "Ctrl"},
                         {Qt::ShiftModifier, "Shift"},
                         {Qt::AltModifier, "Alt"},
                         {Qt::MetaModifier, "Win"}};
    for (int h = 0; h < m_hints.size(); ++h) {
        const InputHint &hint = m_hints[h];
        for (int b = 0; b < hint.bindings.size(); ++b) {
            const InputBinding &binding = hint.bindings[b];
            if (b > 0) {
                pass.x += 2;
                QColor slash = pass.ink;
                slash.setAlphaF(0.7f);
                pass.text(QStringLiteral("/"), slash);
                pass.x += 2;
            }
            const int modifiers = binding.modifiers & InputBinding::ModifierMask;
            for (const auto &cap : kModifierCaps) {
                if (modifiers & cap.bit)
                    pass.cap(QString::fromLatin1(cap.label), hint.active, 10);
            }
            switch (binding.kind) {
            case InputBinding::Kind::Key:
                if (binding.gesture == InputBinding::Gesture::Hold)
                    pass.x -= 2;
                else
                    pass.cap(inputHintBarKeyText(binding.keyCode), hint.active, 8);
                break;
            case InputBinding::Kind::Mouse: pass.mouseGlyph(binding.button, binding.gesture, hint.active); break;
            case InputBinding::Kind::Wheel:
                pass.mouseGlyph(Qt::MiddleButton, InputBinding::Gesture::Wheel, hint.active);
                break;
            }
        }
        pass.x += 4;
        pass.text(hint.label, pass.ink);
        if (h + 1 < m_hints.size())
            pass.x += 14;
    }
    return pass.x + 4;
}

} // namespace Vorn
