#pragma once

namespace Vorn {

// registerGdtfLibraryModes: attaches the headless modes that keep the user
// library's fixture types: "--gdtf-to-library <file | folder> [--out-db <db>]
// [--jobs N]" and "--refresh-thumbnails [<db>]".
void registerGdtfLibraryModes();

} // namespace Vorn
