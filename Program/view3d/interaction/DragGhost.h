#pragma once

#include "render2d/SymbolOutline.h"

#include <QList>
#include <QString>

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

// DragGhost: what the 3D view shows of a library item while it is dragged
// over it: the item's flat shapes (symbol space) or, for a fixture, its model
// triangles (three corners each, scene units about the fixture's origin, world
// axes), and the world point where it would land. The shapes and triangles
// belong to symbolId and are made again only when that changes.
struct DragGhost
{
    bool active = false;
    QString symbolId;
    glm::dvec3 position{0.0};
    QList<SymbolOutlineShape> outlines;
    std::vector<glm::dvec3> triangles;
};

} // namespace Vorn
