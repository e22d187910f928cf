#include "render2d/Scene2DRenderer.h"

namespace Vorn {

Scene2DRenderer::~Scene2DRenderer()
{
    // Each record's destructor frees its own GPU objects; the owner released
    // the renderer's shared GPU resources beforehand.
    for (auto &entry : renderables)
        delete entry.second;
    renderables.clear();
}

} // namespace Vorn
