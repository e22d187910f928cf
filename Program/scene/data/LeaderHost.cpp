#include "scene/data/LeaderHost.h"

namespace Vorn {

LeaderHost::~LeaderHost() = default;

} // namespace Vorn
