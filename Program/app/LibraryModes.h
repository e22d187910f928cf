#pragma once

namespace Vorn {

// registerLibraryModes: attaches the headless modes that write the built-in
// generic entries into a library database ("--export-generic-truss",
// "--export-generic-speakers", each followed by the database path).
void registerLibraryModes();

} // namespace Vorn
