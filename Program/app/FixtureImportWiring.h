#pragma once

namespace Vorn {

// installFixtureServices: joins the GDTF fixture side to the library and to
// the import framework, which sit on either side of it in the build: library
// rows and File > Import of .gdtf files go through the real archive loader and
// fixture builder, and a fixture's SVG symbol goes through the SVG import.
// Called by the main window and by the headless modes that place fixtures.
void installFixtureServices();

} // namespace Vorn
