#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace Vorn {

// rescaleDockLayoutSizes: the layout with the sizes of the splitters of its
// docked containers multiplied by the horizontal factor (side-by-side
// splitters) or the vertical one (stacked), rounded half away from zero and
// never negative; floating containers keep theirs. Plain XML out; the input
// unchanged (and *ok false) when it cannot be read.
QByteArray rescaleDockLayoutSizes(const QByteArray &xml, double horizontal, double vertical, bool *ok = nullptr);

// nearestDockLayoutFile: of the layouts "*.dat" in the folder, the path of the
// one whose extent is nearest the target (width first, then height; a layout
// whose extent cannot be told comes last); empty when none can be read.
QString nearestDockLayoutFile(const QSize &target, const QString &folder = QStringLiteral(":/layouts"));

// chooseDefaultDockLayout: of the layouts "*.dat" in the folder (the program's
// ":/layouts"), the one whose extent is nearest the target (width first, then
// height), its sizes rescaled to the target. Empty when the folder has none.
QByteArray chooseDefaultDockLayout(const QSize &target, const QString &folder = QStringLiteral(":/layouts"));

} // namespace Vorn
