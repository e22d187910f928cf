#pragma once

#include <QPixmap>

class QHBoxLayout;
class QWidget;

namespace Vorn {

// brandMarkPixmap: the product mark (":/brand/Vorn-icon-master.svg") as a
// transparent square pixmap of side x side logical pixels, sharp at the given
// device pixel ratio. Stays transparent when the artwork cannot be loaded.
QPixmap brandMarkPixmap(int side, qreal devicePixelRatio);

// makeBrandHeader: the header row of the welcome and About dialogs: the mark
// (logoSide square, object name "vorn-brand-logo", at the top) beside "Vorn
// Mirlow" and the tagline, styled by the application style sheet.
QHBoxLayout *makeBrandHeader(QWidget *parent, int logoSide);

} // namespace Vorn
