#pragma once

#include "view3d/scene/MeshBuffer3D.h"

#include "scene/data/UniqueId.h"

#include <QHash>
#include <QSet>

namespace Vorn {

// ClosedMeshFlags: whether a mesh (by its vertex hash) is a closed surface
// and whether its signed volume is positive; computed once per mesh.
struct ClosedMeshFlags
{
    bool closed = false;
    bool positiveVolume = false;
};

// Viewport3DBakeSettings: the viewport state every bake reads: the render
// origin, the hidden-line knobs, the render mode (1 hidden line) and the
// closed-mesh table of shaded translucent meshes.
struct Viewport3DBakeSettings
{
    RenderOrigin origin;
    double creaseFadeStart = 5.0;
    double contourThreshold = 85.0;
    double endpointFade = 0.15;
    bool effectsEnabled = true;
    int renderMode = 1;
    QHash<quint64, ClosedMeshFlags> *closedMeshes = nullptr;
    // The 3D halves of computed-geometry objects drawn from instance tables:
    // the renderables that hold them bake without them. Null: none.
    const QSet<UniqueId> *instancedChildren = nullptr;

    [[nodiscard]] bool hiddenLine() const { return renderMode == 1; }
};

} // namespace Vorn
