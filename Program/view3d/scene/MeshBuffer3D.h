#pragma once

#include <QList>
#include <QPointF>
#include <QTransform>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

class QColor;

namespace Vorn {

struct ObjectPlaneFrame;

// reserveGrowth: room for `extra` more elements, growing the capacity at
// least twofold, so that appending piece by piece stays linear (reserving the
// exact sum each time would copy the whole vector on every append).
template <typename T>
void reserveGrowth(std::vector<T> &values, size_t extra)
{
    const size_t needed = values.size() + extra;
    if (needed > values.capacity())
        values.reserve(std::max(needed, values.capacity() * 2));
}

// TiltedPlane: the plane of a 2D object that is turned about X or Y: its world
// matrix, the map from plan coordinates into the object's local 2D frame (the
// inverse of its plan transform) and the plane's unit normal. A plan point p
// lands at matrix * (planToLocal(p), 0, 1); a height t adds t * normal.
struct TiltedPlane
{
    glm::dmat4 matrix{1.0};
    QTransform planToLocal;
    glm::dvec3 normal{0.0, 0.0, 1.0};

    [[nodiscard]] glm::dvec3 worldPoint(const QPointF &plan, double height) const;
};

// RenderOrigin: the world plan point that render space is relative to.
struct RenderOrigin
{
    double x = 0.0;
    double y = 0.0;
};

// MeshBuffer3D: the interleaved geometry of a bake entry, a chunk or a chrome
// item: ten floats per vertex (position, normal, colour RGBA), 32-bit indices
// (triangles or line pairs) and running bounds that start empty
// (min 1e30, max -1e30). Positions are in render space: Y up, relative to the
// render origin.
class MeshBuffer3D
{
public:
    static constexpr int kFloatsPerVertex = 10;

    struct Mark
    {
        qsizetype vertexFloats = 0;
        qsizetype indices = 0;
    };

    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    float boundsMin[3] = {1e30f, 1e30f, 1e30f};
    float boundsMax[3] = {-1e30f, -1e30f, -1e30f};

    [[nodiscard]] std::uint32_t vertexCount() const { return std::uint32_t(vertices.size() / kFloatsPerVertex); }
    [[nodiscard]] bool hasIndices() const { return !indices.empty(); }
    [[nodiscard]] Mark mark() const { return {qsizetype(vertices.size()), qsizetype(indices.size())}; }
    void clear();
    void grow(float x, float y, float z);

    // addVertex: one vertex; the index of the new vertex.
    std::uint32_t addVertex(float px, float py, float pz, float nx, float ny, float nz, float r, float g, float b,
                            float a);
    // addWorldVertex: a world point taken to render space.
    std::uint32_t addWorldVertex(const glm::dvec3 &world, const RenderOrigin &origin, const glm::vec3 &normal,
                                 float r, float g, float b, float a);
    // addWorldSegment: two world points and the line between them.
    void addWorldSegment(const glm::dvec3 &from, const glm::dvec3 &to, const RenderOrigin &origin,
                         const glm::vec3 &normal, float r, float g, float b, float alpha);
    // append: the source's vertices and its indices rebased.
    void append(const MeshBuffer3D &source);

    // addPolygonFill: a plan triangulation lifted to `height`, normal (0, sign, 0),
    // wound to face the normal.
    void addPolygonFill(const QList<float> &xy, const QList<quint32> &triangles, const QPointF &origin, double height,
                        const QColor &color, double brightness, double alpha, double normalSign);
    // addTiltedFill: the same in the plane of a tilted object, `height` along its normal.
    void addTiltedFill(const QList<float> &xy, const QList<quint32> &triangles, const RenderOrigin &origin,
                       const TiltedPlane &plane, double height, const QColor &color, double brightness, double alpha,
                       double normalSign);
    // addWalls: one outward quad per side of at least 1e-9 between the heights,
    // shaded by 0.58 + 0.38 |0.496 nx + 0.868 nz|.
    void addWalls(const QList<QPointF> &polygon, const QPointF &origin, double bottom, double top, const QColor &color,
                  double alpha);
    void addTiltedWalls(const QList<QPointF> &polygon, const RenderOrigin &origin, const TiltedPlane &plane,
                        double height, const QColor &color, double alpha);
    // addPolyline: an open polyline as segments at `height`.
    void addPolyline(const QList<QPointF> &points, const QPointF &origin, double height, float r, float g, float b,
                     float a);
    void addTiltedPolyline(const QList<QPointF> &points, const RenderOrigin &origin, const TiltedPlane &plane,
                           double height, float r, float g, float b, float a);
    // addCornerEdges: vertical edges of an extruded outline at its corners
    // (turns of about 20 degrees or more) and, for an open outline, its ends.
    void addCornerEdges(const QList<QPointF> &outline, const QPointF &origin, double bottom, double top, float r,
                        float g, float b, float a);
    void addTiltedCornerEdges(const QList<QPointF> &outline, const RenderOrigin &origin, const TiltedPlane &plane,
                              double height, float r, float g, float b, float a);
    // addPlanOutline: a plan polygon lifted into an object's frame at a
    // height along its normal, as a chain of lines (not closed here: a polygon
    // that repeats its first point closes itself); fewer than 2 points add
    // nothing (PlanOutlineLines.cpp).
    void addPlanOutline(const QList<QPointF> &polygon, const RenderOrigin &origin, const ObjectPlaneFrame &frame,
                        double height, float r, float g, float b, float a);
    // addExtrusionEdges: the vertical edges of that polygon extruded by the
    // height, at the corners where the outline turns by about 20 degrees or
    // more and at the first point of an open polygon.
    void addExtrusionEdges(const QList<QPointF> &polygon, const RenderOrigin &origin, const ObjectPlaneFrame &frame,
                           double height, float r, float g, float b, float a);
    // mirrorSince: makes the triangles appended since the mark double-sided.
    void mirrorSince(const Mark &mark);
    // translate: moves every position and the bounds by a render-space delta.
    void translate(float dx, float dy, float dz);
};

// EdgeQuadAccum: hidden-line edge quads, 20 floats (80 bytes) per vertex:
// P, Q, n0, n1, side, width px, smooth flag, object diagonal, colour RGBA;
// two triangles per edge.
class EdgeQuadAccum
{
public:
    static constexpr int kFloatsPerVertex = 20;

    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    float boundsMin[3] = {1e30f, 1e30f, 1e30f};
    float boundsMax[3] = {-1e30f, -1e30f, -1e30f};

    [[nodiscard]] std::uint32_t vertexCount() const { return std::uint32_t(vertices.size() / kFloatsPerVertex); }
    [[nodiscard]] bool hasIndices() const { return !indices.empty(); }
    void clear();
    std::uint32_t addVertex(const glm::vec3 &p, const glm::vec3 &q, const glm::vec3 &n0, const glm::vec3 &n1,
                            float side, float widthPx, float smoothFlag, float objectDiagonal, float r, float g,
                            float b, float a);
    void translate(float dx, float dy, float dz);
};

// toRenderPoint: world (x, y, z) to render (x - ox, z, y - oy).
inline glm::vec3 toRenderPoint(const glm::dvec3 &world, const RenderOrigin &origin)
{
    return {float(world.x - origin.x), float(world.z), float(world.y - origin.y)};
}

// toRenderDirection: world direction to render axes (x, z, y).
inline glm::vec3 toRenderDirection(const glm::dvec3 &world)
{
    return {float(world.x), float(world.z), float(world.y)};
}

} // namespace Vorn
