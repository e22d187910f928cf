#pragma once

#include <QKeySequence>
#include <QList>

namespace Vorn {

// standardShortcuts: the key sequences of a standard command on this
// platform, and where the platform binds none (Save As on a plain X session
// and on Windows, Quit on Windows) the keys people use for it everywhere else,
// so that a habit like Ctrl+Shift+S works on every desktop. The platform's own
// first binding stays first, so menus show the key the platform would.
QList<QKeySequence> standardShortcuts(QKeySequence::StandardKey key);

} // namespace Vorn
