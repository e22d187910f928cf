#include "render2d/ViewProviderPhaseTiming.h"

namespace Vorn {

ViewProviderPhaseTiming &viewProviderPhaseTiming()
{
    static ViewProviderPhaseTiming timing;
    return timing;
}

} // namespace Vorn
