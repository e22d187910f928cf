#pragma once

#include <QList>

class QToolButton;
class QWidget;

namespace Vorn {

class Tool;

// makeToolButtons: one checkable button per tool in a wrapping grid inside
// host (its previous content replaced), each bound to the tool's action (the
// tool's name beside its icon, so tools without artwork stay readable).
QList<QToolButton *> makeToolButtons(const QList<Tool *> &tools, QWidget *host);

} // namespace Vorn
