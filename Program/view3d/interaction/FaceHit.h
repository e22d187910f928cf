#pragma once

#include <QList>
#include <QPointF>

#include <glm/vec3.hpp>

namespace Vorn {

class SceneObject2D;

// FaceHit: the face of an extruded 2D shape under the pointer: the top or
// bottom cap, or the side wall standing on one footprint edge, with what a
// push of that face needs. Callers start from the defaults before each pick.
struct FaceHit
{
    // The shape whose face was hit (not owned).
    SceneObject2D *object = nullptr;
    // 1 top cap, 2 bottom cap; a wall keeps the kind its height gives.
    int kind = 0;
    // -1 for a cap; for a wall the index into the shape's edgeSegments.
    int edge = -1;
    // The wall's edge in the shape's own 2D coordinates and in plan.
    QPointF edgeStart;
    QPointF edgeEnd;
    QPointF edgeStartPlan;
    QPointF edgeEndPlan;
    // Local 2D step of the edge per scene unit of push along the normal.
    QPointF offsetPerUnit;
    // The edges a push of this wall moves together.
    QList<int> edgeRun;
    // The smallest index of the run (or the edge): names the wall when
    // hovering, so sliding along one wall does not rebake.
    int canonicalEdge = -1;
    // Unit outward normal of the face and the picked point, world.
    glm::dvec3 normal{0.0, 0.0, 1.0};
    glm::dvec3 point{0.0};
};

} // namespace Vorn
