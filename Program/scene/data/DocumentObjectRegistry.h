#pragma once

namespace Vorn {

// registerDocumentObjectTypes: fills the object factory with every creatable
// document object class under its type name. Start-up calls it once, right after
// the application object exists and before any command-line mode or window.
void registerDocumentObjectTypes();

} // namespace Vorn
