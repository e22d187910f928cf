// PickGeometry: ray tests of 3D picking.

#include "view3d/interaction/PickGeometry.h"

#include "render2d/Renderable2D.h"
#include "render2d/Tessellation.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorn {

namespace {

// pickGeometryTriangle: Möller–Trumbore; the positive distance or -1.
double pickGeometryTriangle(const glm::dvec3 &o, const glm::dvec3 &d, const glm::dvec3 &a, const glm::dvec3 &b,
                            const glm::dvec3 &c)
{
    const glm::dvec3 e1 = b - a, e2 = c - a;
    const glm::dvec3 p = glm::cross(d, e2);
    const double det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12)
        return -1.0;
    const double inv = 1.0 / det;
    const glm::dvec3 s = o - a;
    const double u = glm::dot(s, p) * inv;
    if (u < 0.0)
        return -1.0;
    const glm::dvec3 q = glm::cross(s, e1);
    const double v = glm::dot(d, q) * inv;
    if (v < 0.0 || u + v > 1.0)
        return -1.0;
    const double t = glm::dot(e2, q) * inv;
    return t > 0.0 ? t : -1.0;
}

bool pickGeometryInTriangle(const QList<float> &xy, quint32 i0, quint32 i1, quint32 i2, double x, double y)
{
    const qsizetype n = xy.size() / 2;
    if (qsizetype(i0) >= n || qsizetype(i1) >= n || qsizetype(i2) >= n)
        return false;
    const auto cross = [&](quint32 a, quint32 b) {
        const double ax = xy[2 * a], ay = xy[2 * a + 1], bx = xy[2 * b], by = xy[2 * b + 1];
        return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    };
    const double c0 = cross(i0, i1), c1 = cross(i1, i2), c2 = cross(i2, i0);
    return (c0 >= 0.0 && c1 >= 0.0 && c2 >= 0.0) || (c0 <= 0.0 && c1 <= 0.0 && c2 <= 0.0);
}

} // namespace

double rayMeshHitDistance(const glm::dvec3 &origin, const glm::dvec3 &direction, const SceneObject3D *mesh)
{
    if (!mesh)
        return -1.0;
    const std::vector<glm::dvec3> &vertices = mesh->meshVerticesAttribute().get();
    if (vertices.size() < 3)
        return -1.0;
    const glm::dmat4 m = mesh->worldMatrix();
    const glm::dvec3 pivot = mesh->pivotOffsetAttribute().get();
    const auto place = [&](const glm::dvec3 &v) { return glm::dvec3(m * glm::dvec4(v - pivot, 1.0)); };
    double best = -1.0;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const double t = pickGeometryTriangle(origin, direction, place(vertices[i]), place(vertices[i + 1]),
                                              place(vertices[i + 2]));
        if (t > 0.0 && (best < 0.0 || t < best))
            best = t;
    }
    return best;
}

double rayGroupMeshHitDistance(const SceneGroup *group, const glm::dvec3 &origin, const glm::dvec3 &direction,
                               int depth)
{
    if (!group || depth > 4)
        return -1.0;
    double best = -1.0;
    for (DocumentObject *child : group->childrenLinks().targets()) {
        double t = -1.0;
        if (const auto *mesh = qobject_cast<const SceneObject3D *>(child);
            mesh && !mesh->meshVerticesAttribute().get().empty())
            t = rayMeshHitDistance(origin, direction, mesh);
        else if (const auto *inner = qobject_cast<const SceneGroup *>(child))
            t = rayGroupMeshHitDistance(inner, origin, direction, depth + 1);
        if (t > 0.0 && (best < 0.0 || t < best))
            best = t;
    }
    return best;
}

bool rayBoxEntry(const glm::dvec3 &origin, const glm::dvec3 &direction, const QRectF &plan, double z1, double z2,
                 double *entry)
{
    const double lo[3] = {plan.left(), plan.top(), std::min(z1, z2)};
    const double hi[3] = {plan.right(), plan.bottom(), std::max(z1, z2)};
    double t0 = 0.0;
    double t1 = std::numeric_limits<double>::max();
    for (int k = 0; k < 3; ++k) {
        if (std::abs(direction[k]) < 1e-12) {
            if (origin[k] < lo[k] || origin[k] > hi[k])
                return false;
            continue;
        }
        double a = (lo[k] - origin[k]) / direction[k];
        double b = (hi[k] - origin[k]) / direction[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    if (entry)
        *entry = t0;
    return true;
}

RaySegmentDistance raySegmentDistance(const glm::dvec3 &origin, const glm::dvec3 &direction, const glm::dvec3 &a,
                                      const glm::dvec3 &b)
{
    const glm::dvec3 ab = b - a;
    const glm::dvec3 perpendicular = ab - direction * glm::dot(ab, direction);
    const double length2 = glm::dot(perpendicular, perpendicular);
    double s = 0.0;
    if (length2 > 1e-12)
        s = -glm::dot(a - origin - direction * glm::dot(a - origin, direction), perpendicular) / length2;
    s = std::clamp(s, 0.0, 1.0);
    const glm::dvec3 closest = a + ab * s;
    RaySegmentDistance result;
    result.rayDistance = glm::dot(closest - origin, direction);
    result.distance = glm::length(closest - (origin + direction * result.rayDistance));
    return result;
}

bool pointInFillTriangles(const Renderable2D &renderable, double x, double y)
{
    FillGeometry made;
    const FillGeometry *fill = &renderable.solidFill;
    if (fill->indices.size() < 3) {
        made = triangulateFill(renderable.path);
        fill = &made;
    }
    const QList<quint32> &indices = fill->indices;
    for (qsizetype i = 0; i + 2 < indices.size(); i += 3) {
        if (pickGeometryInTriangle(fill->vertices, indices[i], indices[i + 1], indices[i + 2], x, y))
            return true;
    }
    return false;
}

} // namespace Vorn
