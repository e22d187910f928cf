#pragma once

#include <QList>

class QBoxLayout;
class QToolButton;
class QWidget;

namespace Vorn {

class Tool;

// makeToolButtons: one checkable button per tool in a wrapping grid inside
// host (its previous content replaced), each bound to the tool's action (the
// tool's name beside its icon, so tools without artwork stay readable).
QList<QToolButton *> makeToolButtons(const QList<Tool *> &tools, QWidget *host);

// replaceToolOptionsBar: deletes the previous options bar and puts the tool's
// (none for a tool without options) into the layout at the index; the new bar.
QWidget *replaceToolOptionsBar(QWidget *previous, Tool *tool, QBoxLayout *layout, int index);

} // namespace Vorn
