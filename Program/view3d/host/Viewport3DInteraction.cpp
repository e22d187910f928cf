// Viewport3D: the draw chrome follows the camera through the scene's own
// bindings, so a camera change needs no extra work here; the member keeps the
// contract with the scene complete.

#include "view3d/host/Viewport3D.h"

namespace Vorn {

void Viewport3D::refreshDrawChromeForCamera(const QVector3D &, double)
{
}

} // namespace Vorn
