#pragma once

#include "store/CachedPicture.h"

namespace Vorn {

// SheetPreview: the cached preview picture of one sheet, shown in the sheet list.
class SheetPreview : public CachedPicture
{
public:
    // The picture as decoded from the PNG bytes on first use (format kept).
    QImage image() { return decoded(false); }
};

} // namespace Vorn
