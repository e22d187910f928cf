#pragma once

namespace Vorn {

// registerSceneSelfTestModes: attaches the headless modes that drive the 3D
// scene and the project store ("--viewport-lineart-test", "--group-3d-test",
// "--store-roundtrip") to their self-test routines.
void registerSceneSelfTestModes();

} // namespace Vorn
