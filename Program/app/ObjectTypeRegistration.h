#pragma once

namespace Vorn {

// registerProgramObjectTypes: fills the object factory with every document
// object type the program knows, once, right after the application object is
// set up and before any command-line mode or window: files, undo, merge, paste
// and scripts create objects by type name. Subsystems with object classes of
// their own add their registration here when they arrive; nothing else
// registers types.
void registerProgramObjectTypes();

} // namespace Vorn
