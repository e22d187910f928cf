#include "tools/csg/SolidKernel.h"

#include "tools/csg/Node.h"

#include <glm/geometric.hpp>

namespace Vorn::Csg {

std::vector<Polygon> polygonsFromMesh(const Mesh &mesh)
{
    std::vector<Polygon> polygons;
    polygons.reserve(mesh.size() / 3);
    for (std::size_t k = 0; 3 * k + 2 < mesh.size(); ++k) {
        const glm::dvec3 &p0 = mesh[3 * k];
        const glm::dvec3 &p1 = mesh[3 * k + 1];
        const glm::dvec3 &p2 = mesh[3 * k + 2];
        const glm::dvec3 n = glm::cross(p1 - p0, p2 - p0);
        const double length = glm::length(n);
        if (length < 1e-12)
            continue;
        Plane plane;
        plane.normal = n / length;
        plane.w = glm::dot(plane.normal, p0);
        plane.valid = true;
        Polygon polygon{{p0, p1, p2}, plane};
        polygon.updateBound();
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

BooleanResult combine(int operation, const Mesh &a, const Mesh &b)
{
    BooleanResult result;
    if (operation != Union && operation != Difference && operation != Intersection)
        return result;
    std::vector<Polygon> pa = polygonsFromMesh(a);
    std::vector<Polygon> pb = polygonsFromMesh(b);
    if (pa.empty() || pb.empty())
        return result;

    std::vector<Polygon> polygons;
    {
        Node na;
        Node nb;
        na.build(std::move(pa));
        nb.build(std::move(pb));
        const auto mergeB = [&na, &nb] {
            std::vector<Polygon> rest;
            nb.allPolygons(rest);
            na.build(std::move(rest));
        };
        switch (operation) {
        case Union:
            na.clipTo(nb);
            nb.clipTo(na);
            nb.invert();
            nb.clipTo(na);
            nb.invert();
            mergeB();
            break;
        case Difference:
            na.invert();
            na.clipTo(nb);
            nb.clipTo(na);
            nb.invert();
            nb.clipTo(na);
            nb.invert();
            mergeB();
            na.invert();
            break;
        default: // Intersection
            na.invert();
            nb.clipTo(na);
            nb.invert();
            na.clipTo(nb);
            nb.clipTo(na);
            mergeB();
            na.invert();
            break;
        }
        na.allPolygons(polygons);
    }

    std::size_t triangles = 0;
    for (const Polygon &polygon : polygons) {
        if (polygon.vertices.size() >= 3)
            triangles += polygon.vertices.size() - 2;
    }
    result.positions.reserve(3 * triangles);
    for (const Polygon &polygon : polygons) {
        const std::vector<glm::dvec3> &v = polygon.vertices;
        for (std::size_t i = 2; i < v.size(); ++i) {
            result.positions.push_back(v[0]);
            result.positions.push_back(v[i - 1]);
            result.positions.push_back(v[i]);
        }
    }
    result.ok = !result.positions.empty();
    return result;
}

BooleanResult solidBoolean(int operation, const std::vector<Mesh> &operands)
{
    BooleanResult result;
    if (operands.empty())
        return result;
    result.positions = operands.front();
    for (std::size_t i = 1; i < operands.size(); ++i) {
        BooleanResult step = combine(operation, result.positions, operands[i]);
        if (!step.ok) {
            result.ok = false;
            return result;
        }
        result.positions = std::move(step.positions);
    }
    result.ok = !result.positions.empty();
    return result;
}

} // namespace Vorn::Csg
