#include "render2d/canvas/CanvasCommandServices.h"

namespace Vorn {

CanvasCommandServices &canvasCommandServices()
{
    static CanvasCommandServices services;
    return services;
}

} // namespace Vorn
