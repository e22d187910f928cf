#pragma once

namespace Vorn {

// registerViewport3DQmlTypes: registers the scene's types in the QML module
// "Vorn.Viewport3D" 1.0 (once per process).
void registerViewport3DQmlTypes();

} // namespace Vorn
