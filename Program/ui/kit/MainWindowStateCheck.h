#pragma once

#include <QByteArray>
#include <QString>

namespace Vorn {

// checkMainWindowState: whether `state` is a QMainWindow::saveState of
// `version` as Qt 6 writes it, read to its very end, with every marker,
// count, index, orientation, flag, corner and size in range. QMainWindow's
// own restoreState trusts much of this (a dock area index past the four
// areas indexes past an array of four, at every start), so a state reaches it
// only after this check. False with a reason otherwise.
//
// The format: the version marker 0xff and the version (32-bit), then
// sections until the end: the dock areas (0xfd), floating tab groups (0xf9)
// and the tool bar lines (0xfc, or 0xfe in its older form).
[[nodiscard]] bool checkMainWindowState(const QByteArray &state, int version, QString *error);

} // namespace Vorn
