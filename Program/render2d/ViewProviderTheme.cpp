#include "render2d/ViewProviderTheme.h"

namespace Vorn {

QColor highlightStrokeColor()
{
    return QColor(0xE8, 0xEA, 0xED);
}

} // namespace Vorn
