#pragma once

namespace Vorn {

// runAltDup3DTest: Alt-copy moves of a push/pull composite: a committed copy
// adds the group with its own 2D and 3D children where the move started; a
// cancel, an Alt toggle mid-drag and an Escape through the real event route
// take the copy away and put the source back; duplicates leave no view
// provider dangling. Exit code 0 or 1.
int runAltDup3DTest();

} // namespace Vorn
