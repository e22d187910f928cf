#include "render2d/UserLibraryRows.h"

namespace Vorn {

UserLibraryRows::~UserLibraryRows() = default;

} // namespace Vorn
