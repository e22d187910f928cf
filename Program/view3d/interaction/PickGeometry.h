#pragma once

#include <QRectF>

#include <glm/vec3.hpp>

namespace Vorn {

class Renderable2D;
class SceneGroup;
class SceneObject3D;

// The ray tests of 3D picking, over doubles in world space (scene units, Z
// up). A ray is an origin and a unit direction; distances run along it.

// rayMeshHitDistance: the nearest positive distance to the object's triangle
// soup placed by its world matrix (less its pivot offset), or -1.
[[nodiscard]] double rayMeshHitDistance(const glm::dvec3 &origin, const glm::dvec3 &direction,
                                        const SceneObject3D *mesh);
// rayGroupMeshHitDistance: the nearest over the meshes below a group, four
// group levels deep at most, or -1.
[[nodiscard]] double rayGroupMeshHitDistance(const SceneGroup *group, const glm::dvec3 &origin,
                                             const glm::dvec3 &direction, int depth);
// rayBoxEntry: whether the ray enters the box of a plan rectangle between two
// heights (in either order), and the entry distance (0 from inside).
bool rayBoxEntry(const glm::dvec3 &origin, const glm::dvec3 &direction, const QRectF &plan, double z1, double z2,
                 double *entry);

// RaySegmentDistance: how near a segment passes the ray (distance) and where
// along the ray that is (rayDistance, negative behind the origin).
struct RaySegmentDistance
{
    double distance = 0.0;
    double rayDistance = 0.0;
};
[[nodiscard]] RaySegmentDistance raySegmentDistance(const glm::dvec3 &origin, const glm::dvec3 &direction,
                                                    const glm::dvec3 &a, const glm::dvec3 &b);

// pointInFillTriangles: the plan point lies in (or on an edge of) one of the
// renderable's fill triangles; the triangles are made from its outline when
// the renderer has not tessellated it.
[[nodiscard]] bool pointInFillTriangles(const Renderable2D &renderable, double x, double y);

} // namespace Vorn
