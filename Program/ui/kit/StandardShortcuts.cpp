#include "ui/kit/StandardShortcuts.h"

namespace Vorn {

namespace {

QKeySequence standardShortcutsFallback(QKeySequence::StandardKey key)
{
    switch (key) {
    case QKeySequence::New:
        return QKeySequence(Qt::CTRL | Qt::Key_N);
    case QKeySequence::Open:
        return QKeySequence(Qt::CTRL | Qt::Key_O);
    case QKeySequence::Close:
        return QKeySequence(Qt::CTRL | Qt::Key_W);
    case QKeySequence::Save:
        return QKeySequence(Qt::CTRL | Qt::Key_S);
    case QKeySequence::SaveAs:
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    case QKeySequence::Quit:
        return QKeySequence(Qt::CTRL | Qt::Key_Q);
    case QKeySequence::Undo:
        return QKeySequence(Qt::CTRL | Qt::Key_Z);
    case QKeySequence::Redo:
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    case QKeySequence::Copy:
        return QKeySequence(Qt::CTRL | Qt::Key_C);
    case QKeySequence::Cut:
        return QKeySequence(Qt::CTRL | Qt::Key_X);
    case QKeySequence::Paste:
        return QKeySequence(Qt::CTRL | Qt::Key_V);
    case QKeySequence::Find:
        return QKeySequence(Qt::CTRL | Qt::Key_F);
    case QKeySequence::SelectAll:
        return QKeySequence(Qt::CTRL | Qt::Key_A);
    case QKeySequence::Delete:
        return QKeySequence(Qt::Key_Delete);
    default:
        return QKeySequence();
    }
}

} // namespace

QList<QKeySequence> standardShortcuts(QKeySequence::StandardKey key)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    keys.removeAll(QKeySequence());
    if (!keys.isEmpty())
        return keys;
    const QKeySequence fallback = standardShortcutsFallback(key);
    if (!fallback.isEmpty())
        keys.append(fallback);
    return keys;
}

} // namespace Vorn
