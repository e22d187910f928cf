#pragma once

namespace Vorn {

// registerLibraryModes: attaches the headless modes that build library
// databases: "--export-starter-styles", "--export-generic-truss",
// "--export-generic-speakers" and "--nest-lighting-folders", each followed
// by the database path.
void registerLibraryModes();

} // namespace Vorn
