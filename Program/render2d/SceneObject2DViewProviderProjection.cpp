#include "render2d/SceneObject2DViewProvider.h"

namespace Vorn {

void SceneObject2DViewProvider::trackGeometrySource() {}

void SceneObject2DViewProvider::rebuildProjectedGeometry() {}

void SceneObject2DViewProvider::detachProjectedArt(bool) {}

} // namespace Vorn
