// Viewport3D: the one scene entry point with nothing to do yet. The draw
// chrome is rebuilt on the pointer's next move, so a camera change alone asks
// for no work; the member keeps the contract with the scene complete.

#include "view3d/host/Viewport3D.h"

namespace Vorn {

void Viewport3D::refreshDrawChromeForCamera(const QVector3D &, double)
{
}

} // namespace Vorn
