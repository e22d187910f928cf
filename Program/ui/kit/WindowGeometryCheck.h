#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QWidget;

namespace Vorn {

// checkWindowGeometry: whether `geometry` is a QWidget::saveGeometry blob
// (versions 1 to 3) whose rectangles have sizes that fit within `desktop` and
// positions near it, with a screen number and flags in range. Qt's own
// restoreGeometry applies a window size from the blob unchecked, and a window
// of thirty million pixels' width then asks for gigabytes of backing store.
// False with a reason otherwise.
[[nodiscard]] bool checkWindowGeometry(const QByteArray &geometry, const QSize &desktop, QString *error);

// restoreCheckedGeometry: restores the window's geometry from a blob that
// passes checkWindowGeometry against the virtual desktop of the window's
// screen; otherwise changes nothing, logs why and returns false.
bool restoreCheckedGeometry(QWidget *window, const QByteArray &geometry);

} // namespace Vorn
