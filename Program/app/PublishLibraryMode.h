#pragma once

namespace Vorn {

// registerPublishLibraryMode: attaches "--publish-library <catalog.db> --out
// <staging-dir> [--catalog-version N]", which publishes a user library as a
// static catalog bundle.
void registerPublishLibraryMode();

} // namespace Vorn
