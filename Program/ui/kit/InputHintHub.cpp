#include "ui/kit/InputHintHub.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Vorn {

InputHintHub *InputHintHub::instance()
{
    static InputHintHub hub;
    return &hub;
}

InputHintHub::InputHintHub()
{
    qRegisterMetaType<InputHints>("Vorn::InputHints");
    qRegisterMetaType<InputHints>("QList<Vorn::InputHint>");
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void InputHintHub::publish(QObject *source, const InputHints &hints)
{
    m_heldModifiers = int(QGuiApplication::queryKeyboardModifiers()) & InputBinding::ModifierMask;
    const bool sameSource = source == m_source.data();
    const bool force = !(sameSource && hints == m_published);
    m_source = source;
    m_hasSource = true;
    m_published = hints;
    recompute(force);
}

void InputHintHub::clearSource(QWidget *source)
{
    if (m_hasSource) {
        if (static_cast<QObject *>(source) != m_source.data())
            return;
    } else if (source) {
        return;
    }
    m_source.clear();
    m_hasSource = false;
    m_published.clear();
    m_current.clear();
    emit hintsChanged(m_current);
}

void InputHintHub::recompute(bool force)
{
    InputHints result = m_published;
    for (InputHint &hint : result) {
        int bits = 0;
        for (const InputBinding &binding : hint.bindings) {
            const bool heldKey = binding.kind == InputBinding::Kind::Key && binding.gesture == InputBinding::Gesture::Hold;
            if (binding.kind != InputBinding::Kind::Key || heldKey)
                bits |= binding.modifiers & InputBinding::ModifierMask;
        }
        if (bits != 0)
            hint.active = (m_heldModifiers & bits) == bits;
    }
    if (!force && result == m_current)
        return;
    m_current = result;
    emit hintsChanged(m_current);
}

bool InputHintHub::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && !m_published.isEmpty()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        int bit = 0;
        switch (key->key()) {
        case Qt::Key_Shift: bit = Qt::ShiftModifier; break;
        case Qt::Key_Control: bit = Qt::ControlModifier; break;
        case Qt::Key_Meta: bit = Qt::MetaModifier; break;
        case Qt::Key_Alt: bit = Qt::AltModifier; break;
        default: break;
        }
        if (bit != 0) {
            int held = int(key->modifiers()) & InputBinding::ModifierMask;
            held = type == QEvent::KeyPress ? (held | bit) : (held & ~bit);
            if (held != m_heldModifiers) {
                m_heldModifiers = held;
                recompute(false);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Vorn
