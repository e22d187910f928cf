#pragma once

#include "scene/data/UniqueId.h"

#include <glm/vec3.hpp>

namespace Vorn {

// AcquiredPoint3D: a snap point the pointer rested on long enough to become
// an inference point of the 3D view: its world position, the score numerator
// it is offered with again, and the renderable it was found on (null when
// none), whose change drops it.
struct AcquiredPoint3D
{
    glm::dvec3 position{0.0};
    double strength = 0.0;
    UniqueId objectId;
};

// SnapEdge3D: one world edge of a renderable's snap geometry.
struct SnapEdge3D
{
    glm::dvec3 first{0.0};
    glm::dvec3 second{0.0};
};

// PlaneSegment: an edge that lies in the working plane, in the plane's own
// coordinates (u along its U axis, v along V, from its origin).
struct PlaneSegment
{
    double startU = 0.0;
    double startV = 0.0;
    double endU = 0.0;
    double endV = 0.0;
};

// DragTarget: a point of nearby geometry a straight drag can snap to, with
// its signed distance along the drag line.
struct DragTarget
{
    glm::dvec3 point{0.0};
    double value = 0.0;
};

} // namespace Vorn

namespace Vorn {

// PlaneSnapResult: the snap in the working plane's coordinates: the chosen
// point (the cursor when nothing was found), the alignment line through the
// anchor that won (-1 a point; 0 along U, 1 along V, 2 and 3 the diagonals)
// and its score.
struct PlaneSnapResult
{
    bool found = false;
    double u = 0.0;
    double v = 0.0;
    int alignment = -1;
    double score = 0.0;
};

// SnapKind3D: what a snap along the pointer ray found.
enum class SnapKind3D : qint32 {
    None = 0,
    Endpoint = 1,
    Midpoint = 2,
    OnEdge = 3,
    FaceCentre = 4,
    AxisLine = 5,
    AxisIntersection = 6,
    InferencePoint = 7,
};

// SnapHit3D: the snap along the pointer ray: the world point, its score and
// kind, the world axis of an axis candidate with the point its line passes
// through (the older acquired point for a crossing), and the renderable it
// came from (null for the tool's own previous point).
struct SnapHit3D
{
    bool found = false;
    glm::dvec3 point{0.0};
    double score = 0.0;
    SnapKind3D kind = SnapKind3D::None;
    qint32 axis = -1;
    glm::dvec3 reference{0.0};
    UniqueId objectId;
};

} // namespace Vorn
