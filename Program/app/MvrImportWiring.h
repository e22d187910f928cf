#pragma once

namespace Vorn {

// installMvrImportServices: joins the MVR import to the import framework, so
// that File > Import and file drops offer .mvr scenes. Called by the main
// window at start-up and by the headless MVR modes.
void installMvrImportServices();

} // namespace Vorn
