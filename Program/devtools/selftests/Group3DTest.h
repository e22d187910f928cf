#pragma once

namespace Vorn {

// runGroup3DTest: 2D objects grouped with a push/pull solid or with other 2D
// objects still bake 3D geometry, also after their group moves, after the
// group is emptied and after they are grouped again. Exit code 0 or 1.
int runGroup3DTest();

} // namespace Vorn
