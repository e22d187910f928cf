// The out-of-line parts of the tools' secondary interfaces.

#include "tools/ChordSnapProvider.h"
#include "tools/HoverHighlightProvider.h"

namespace Vorn {

ChordSnapProvider::~ChordSnapProvider() = default;

HoverHighlightProvider::~HoverHighlightProvider() = default;

double HoverHighlightProvider::hoverElevation() const
{
    return 0.0;
}

} // namespace Vorn
