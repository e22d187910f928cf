#pragma once

#include <QPixmap>

namespace Vorn {

// brandMarkPixmap: the product mark (":/brand/Vorn-icon-master.svg") as a
// transparent square pixmap of side x side logical pixels, sharp at the given
// device pixel ratio. Stays transparent when the artwork cannot be loaded.
QPixmap brandMarkPixmap(int side, qreal devicePixelRatio);

} // namespace Vorn
