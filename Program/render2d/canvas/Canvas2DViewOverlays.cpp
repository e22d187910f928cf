#include "render2d/canvas/Canvas2DView.h"

namespace Vorn {

void Canvas2DView::appendToolTargetChrome(ChromeShapeList &) const
{
}

} // namespace Vorn
