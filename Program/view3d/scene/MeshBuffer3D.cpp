#include "view3d/scene/MeshBuffer3D.h"

#include <QColor>
#include <QLineF>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// meshBufferPlanCross: the z of the plan cross product (b - a) x (c - a).
double meshBufferPlanCross(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// meshBufferReverse: whether the plan triangles must be emitted reversed so
// that their render-space normal points along +Y times `sign`. A plan
// triangle emitted as it is faces -Y when its plan cross product is positive.
bool meshBufferReverse(const QList<float> &xy, const QList<quint32> &triangles, double sign)
{
    const qsizetype pointCount = xy.size() / 2;
    for (qsizetype t = 0; t + 2 < triangles.size(); t += 3) {
        const quint32 a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (qsizetype(a) >= pointCount || qsizetype(b) >= pointCount || qsizetype(c) >= pointCount)
            continue;
        const double cross = meshBufferPlanCross(xy[2 * a], xy[2 * a + 1], xy[2 * b], xy[2 * b + 1], xy[2 * c],
                                                 xy[2 * c + 1]);
        if (std::abs(cross) < 1e-12)
            continue;
        // Facing +Y needs a negative plan cross product.
        const bool facesUp = cross < 0.0;
        return sign > 0.0 ? !facesUp : facesUp;
    }
    return false;
}

double meshBufferSignedArea(const QList<QPointF> &polygon)
{
    double area = 0.0;
    for (qsizetype i = 0; i + 1 < polygon.size(); ++i)
        area += polygon[i].x() * polygon[i + 1].y() - polygon[i + 1].x() * polygon[i].y();
    if (!polygon.isEmpty())
        area += polygon.last().x() * polygon.first().y() - polygon.first().x() * polygon.last().y();
    return area * 0.5;
}

float meshBufferWallShade(double nx, double nz)
{
    return float(0.58 + 0.38 * std::abs(0.496 * nx + 0.868 * nz));
}

// meshBufferCornerIndices: the positions of an outline that get a vertical
// edge: corners that turn by about 20 degrees or more, and the ends of an
// open outline. Returns the positions in the outline without a repeated
// closing point.
QList<QPointF> meshBufferCorners(const QList<QPointF> &outline)
{
    QList<QPointF> corners;
    if (outline.size() < 3)
        return corners;
    QList<QPointF> pts = outline;
    const bool closed = qFuzzyCompare(pts.first().x() + 1.0, pts.last().x() + 1.0)
        && qFuzzyCompare(pts.first().y() + 1.0, pts.last().y() + 1.0);
    if (closed)
        pts.removeLast();
    const qsizetype n = pts.size();
    if (n < 2)
        return corners;
    const auto turns = [&](const QPointF &prev, const QPointF &p, const QPointF &next) {
        const QPointF d1 = p - prev;
        const QPointF d2 = next - p;
        const double l1 = std::hypot(d1.x(), d1.y());
        const double l2 = std::hypot(d2.x(), d2.y());
        if (l1 < 1e-9 || l2 < 1e-9)
            return false;
        const double c = (d1.x() * d2.x() + d1.y() * d2.y()) / (l1 * l2);
        return c <= 0.94;
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (closed) {
            if (turns(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n]))
                corners.append(pts[i]);
        } else if (i == 0 || i == n - 1) {
            corners.append(pts[i]);
        } else if (turns(pts[i - 1], pts[i], pts[i + 1])) {
            corners.append(pts[i]);
        }
    }
    return corners;
}

} // namespace

glm::dvec3 TiltedPlane::worldPoint(const QPointF &plan, double height) const
{
    const QPointF local = planToLocal.map(plan);
    const glm::dvec4 w = matrix * glm::dvec4(local.x(), local.y(), 0.0, 1.0);
    return glm::dvec3(w) + normal * height;
}

void MeshBuffer3D::clear()
{
    vertices.clear();
    indices.clear();
    std::fill(std::begin(boundsMin), std::end(boundsMin), 1e30f);
    std::fill(std::begin(boundsMax), std::end(boundsMax), -1e30f);
}

void MeshBuffer3D::grow(float x, float y, float z)
{
    boundsMin[0] = std::min(boundsMin[0], x);
    boundsMin[1] = std::min(boundsMin[1], y);
    boundsMin[2] = std::min(boundsMin[2], z);
    boundsMax[0] = std::max(boundsMax[0], x);
    boundsMax[1] = std::max(boundsMax[1], y);
    boundsMax[2] = std::max(boundsMax[2], z);
}

std::uint32_t MeshBuffer3D::addVertex(float px, float py, float pz, float nx, float ny, float nz, float r, float g,
                                      float b, float a)
{
    const std::uint32_t index = vertexCount();
    vertices.insert(vertices.end(), {px, py, pz, nx, ny, nz, r, g, b, a});
    grow(px, py, pz);
    return index;
}

std::uint32_t MeshBuffer3D::addWorldVertex(const glm::dvec3 &world, const RenderOrigin &origin,
                                           const glm::vec3 &normal, float r, float g, float b, float a)
{
    const glm::vec3 p = toRenderPoint(world, origin);
    return addVertex(p.x, p.y, p.z, normal.x, normal.y, normal.z, r, g, b, a);
}

void MeshBuffer3D::addWorldSegment(const glm::dvec3 &a, const glm::dvec3 &b, const RenderOrigin &origin,
                                   const glm::vec3 &normal, float r, float g, float bl, float alpha)
{
    const std::uint32_t i0 = addWorldVertex(a, origin, normal, r, g, bl, alpha);
    const std::uint32_t i1 = addWorldVertex(b, origin, normal, r, g, bl, alpha);
    indices.push_back(i0);
    indices.push_back(i1);
}

void MeshBuffer3D::append(const MeshBuffer3D &source)
{
    if (source.vertices.empty())
        return;
    const std::uint32_t base = vertexCount();
    vertices.insert(vertices.end(), source.vertices.begin(), source.vertices.end());
    reserveGrowth(indices, source.indices.size());
    for (std::uint32_t i : source.indices)
        indices.push_back(i + base);
    grow(source.boundsMin[0], source.boundsMin[1], source.boundsMin[2]);
    grow(source.boundsMax[0], source.boundsMax[1], source.boundsMax[2]);
}

void MeshBuffer3D::addPolygonFill(const QList<float> &xy, const QList<quint32> &triangles, const QPointF &origin,
                                  double height, const QColor &color, double brightness, double alpha,
                                  double normalSign)
{
    const qsizetype pointCount = xy.size() / 2;
    if (pointCount == 0)
        return;
    const std::uint32_t base = vertexCount();
    const float r = float(color.redF() * brightness);
    const float g = float(color.greenF() * brightness);
    const float b = float(color.blueF() * brightness);
    const float ny = normalSign < 0.0 ? -1.0f : 1.0f;
    reserveGrowth(vertices, size_t(pointCount) * kFloatsPerVertex);
    for (qsizetype i = 0; i < pointCount; ++i)
        addVertex(float(double(xy[2 * i]) - origin.x()), float(height), float(double(xy[2 * i + 1]) - origin.y()),
                  0.0f, ny, 0.0f, r, g, b, float(alpha));
    // The vertices stay even when there is no whole triangle to draw.
    if (triangles.size() < 3)
        return;
    const bool reverse = meshBufferReverse(xy, triangles, normalSign);
    reserveGrowth(indices, size_t(triangles.size()));
    for (qsizetype t = 0; t + 2 < triangles.size(); t += 3) {
        const quint32 a = triangles[t], bIndex = triangles[t + 1], c = triangles[t + 2];
        if (qsizetype(a) >= pointCount || qsizetype(bIndex) >= pointCount || qsizetype(c) >= pointCount)
            continue;
        indices.push_back(base + a);
        indices.push_back(base + (reverse ? c : bIndex));
        indices.push_back(base + (reverse ? bIndex : c));
    }
}

void MeshBuffer3D::addTiltedFill(const QList<float> &xy, const QList<quint32> &triangles, const RenderOrigin &origin,
                                 const TiltedPlane &plane, double height, const QColor &color, double brightness,
                                 double alpha, double normalSign)
{
    const qsizetype pointCount = xy.size() / 2;
    if (pointCount == 0 || triangles.size() < 3)
        return;
    const glm::dvec3 worldNormal = plane.normal * (normalSign < 0.0 ? -1.0 : 1.0);
    const glm::vec3 n = toRenderDirection(worldNormal);
    const std::uint32_t base = vertexCount();
    const float r = float(color.redF() * brightness);
    const float g = float(color.greenF() * brightness);
    const float b = float(color.blueF() * brightness);
    std::vector<glm::vec3> points;
    points.reserve(size_t(pointCount));
    for (qsizetype i = 0; i < pointCount; ++i) {
        const glm::vec3 p = toRenderPoint(plane.worldPoint(QPointF(xy[2 * i], xy[2 * i + 1]), height), origin);
        points.push_back(p);
        addVertex(p.x, p.y, p.z, n.x, n.y, n.z, r, g, b, float(alpha));
    }
    bool reverse = false;
    for (qsizetype t = 0; t + 2 < triangles.size(); t += 3) {
        const quint32 a = triangles[t], bIndex = triangles[t + 1], c = triangles[t + 2];
        if (qsizetype(a) >= pointCount || qsizetype(bIndex) >= pointCount || qsizetype(c) >= pointCount)
            continue;
        const glm::vec3 cross = glm::cross(points[bIndex] - points[a], points[c] - points[a]);
        if (glm::length(cross) < 1e-12f)
            continue;
        reverse = glm::dot(cross, n) < 0.0f;
        break;
    }
    for (qsizetype t = 0; t + 2 < triangles.size(); t += 3) {
        const quint32 a = triangles[t], bIndex = triangles[t + 1], c = triangles[t + 2];
        if (qsizetype(a) >= pointCount || qsizetype(bIndex) >= pointCount || qsizetype(c) >= pointCount)
            continue;
        indices.push_back(base + a);
        indices.push_back(base + (reverse ? c : bIndex));
        indices.push_back(base + (reverse ? bIndex : c));
    }
}

void MeshBuffer3D::addWalls(const QList<QPointF> &polygon, const QPointF &origin, double bottom, double top,
                            const QColor &color, double alpha)
{
    if (polygon.size() < 2)
        return;
    const bool counterClockwise = meshBufferSignedArea(polygon) > 0.0;
    for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[i + 1];
        const double dx = b.x() - a.x();
        const double dy = b.y() - a.y();
        const double length = std::hypot(dx, dy);
        if (!(length >= 1e-9))
            continue;
        // Outward in plan: right of the walk for a counter-clockwise ring.
        const double nx = counterClockwise ? dy / length : -dy / length;
        const double ny = counterClockwise ? -dx / length : dx / length;
        const float shade = meshBufferWallShade(nx, ny);
        const float r = float(color.redF()) * shade;
        const float g = float(color.greenF()) * shade;
        const float bl = float(color.blueF()) * shade;
        const float ax = float(a.x() - origin.x()), az = float(a.y() - origin.y());
        const float bx = float(b.x() - origin.x()), bz = float(b.y() - origin.y());
        const std::uint32_t i0 = addVertex(ax, float(bottom), az, float(nx), 0.0f, float(ny), r, g, bl, float(alpha));
        const std::uint32_t i1 = addVertex(bx, float(bottom), bz, float(nx), 0.0f, float(ny), r, g, bl, float(alpha));
        const std::uint32_t i2 = addVertex(bx, float(top), bz, float(nx), 0.0f, float(ny), r, g, bl, float(alpha));
        const std::uint32_t i3 = addVertex(ax, float(top), az, float(nx), 0.0f, float(ny), r, g, bl, float(alpha));
        // The render normal of (i0, i1, i2) is (-dy, 0, dx) times the height.
        const double h = top - bottom;
        const bool outward = (-dy * h) * nx + (dx * h) * ny > 0.0;
        if (outward)
            indices.insert(indices.end(), {i0, i1, i2, i0, i2, i3});
        else
            indices.insert(indices.end(), {i0, i2, i1, i0, i3, i2});
    }
}

void MeshBuffer3D::addTiltedWalls(const QList<QPointF> &polygon, const RenderOrigin &origin,
                                  const TiltedPlane &plane, double height, const QColor &color, double alpha)
{
    if (polygon.size() < 2)
        return;
    glm::dvec3 centroid(0.0);
    for (const QPointF &p : polygon)
        centroid += plane.worldPoint(p, height * 0.5);
    centroid /= double(polygon.size());
    for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
        const glm::dvec3 a0 = plane.worldPoint(polygon[i], 0.0);
        const glm::dvec3 b0 = plane.worldPoint(polygon[i + 1], 0.0);
        if (!(glm::length(b0 - a0) >= 1e-9))
            continue;
        const glm::dvec3 b1 = plane.worldPoint(polygon[i + 1], height);
        const glm::dvec3 a1 = plane.worldPoint(polygon[i], height);
        glm::dvec3 normal = glm::cross(b0 - a0, plane.normal);
        const double length = glm::length(normal);
        if (length > 1e-12)
            normal /= length;
        const glm::dvec3 middle = (a0 + b0) * 0.5 + plane.normal * (height * 0.5);
        if (glm::dot(normal, middle - centroid) < 0.0)
            normal = -normal;
        const glm::vec3 n = toRenderDirection(normal);
        const float shade = meshBufferWallShade(n.x, n.z);
        const float r = float(color.redF()) * shade;
        const float g = float(color.greenF()) * shade;
        const float bl = float(color.blueF()) * shade;
        const std::uint32_t i0 = addWorldVertex(a0, origin, n, r, g, bl, float(alpha));
        const std::uint32_t i1 = addWorldVertex(b0, origin, n, r, g, bl, float(alpha));
        const std::uint32_t i2 = addWorldVertex(b1, origin, n, r, g, bl, float(alpha));
        const std::uint32_t i3 = addWorldVertex(a1, origin, n, r, g, bl, float(alpha));
        const glm::vec3 p0 = toRenderPoint(a0, origin), p1 = toRenderPoint(b0, origin), p2 = toRenderPoint(b1, origin);
        if (glm::dot(glm::cross(p1 - p0, p2 - p0), n) >= 0.0f)
            indices.insert(indices.end(), {i0, i1, i2, i0, i2, i3});
        else
            indices.insert(indices.end(), {i0, i2, i1, i0, i3, i2});
    }
}

void MeshBuffer3D::addPolyline(const QList<QPointF> &points, const QPointF &origin, double height, float r, float g,
                               float b, float a)
{
    if (points.size() < 2)
        return;
    const std::uint32_t base = vertexCount();
    for (const QPointF &p : points)
        addVertex(float(p.x() - origin.x()), float(height), float(p.y() - origin.y()), 0.0f, 1.0f, 0.0f, r, g, b, a);
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        indices.push_back(base + std::uint32_t(i));
        indices.push_back(base + std::uint32_t(i + 1));
    }
}

void MeshBuffer3D::addTiltedPolyline(const QList<QPointF> &points, const RenderOrigin &origin,
                                     const TiltedPlane &plane, double height, float r, float g, float b, float a)
{
    if (points.size() < 2)
        return;
    const glm::vec3 n = toRenderDirection(plane.normal);
    const std::uint32_t base = vertexCount();
    for (const QPointF &p : points)
        addWorldVertex(plane.worldPoint(p, height), origin, n, r, g, b, a);
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        indices.push_back(base + std::uint32_t(i));
        indices.push_back(base + std::uint32_t(i + 1));
    }
}

void MeshBuffer3D::addCornerEdges(const QList<QPointF> &outline, const QPointF &origin, double bottom, double top,
                                  float r, float g, float b, float a)
{
    for (const QPointF &p : meshBufferCorners(outline)) {
        const float x = float(p.x() - origin.x());
        const float z = float(p.y() - origin.y());
        const std::uint32_t i0 = addVertex(x, float(bottom), z, 0.0f, 1.0f, 0.0f, r, g, b, a);
        const std::uint32_t i1 = addVertex(x, float(top), z, 0.0f, 1.0f, 0.0f, r, g, b, a);
        indices.push_back(i0);
        indices.push_back(i1);
    }
}

void MeshBuffer3D::addTiltedCornerEdges(const QList<QPointF> &outline, const RenderOrigin &origin,
                                        const TiltedPlane &plane, double height, float r, float g, float b, float a)
{
    for (const QPointF &p : meshBufferCorners(outline))
        addWorldSegment(plane.worldPoint(p, 0.0), plane.worldPoint(p, height), origin, glm::vec3(0.0f, 1.0f, 0.0f), r,
                        g, b, a);
}

void MeshBuffer3D::mirrorSince(const Mark &mark)
{
    const qsizetype addedFloats = qsizetype(vertices.size()) - mark.vertexFloats;
    const qsizetype addedIndices = qsizetype(indices.size()) - mark.indices;
    if (addedFloats <= 0 || addedIndices <= 0 || addedIndices % 3 != 0)
        return;
    const std::uint32_t firstVertex = std::uint32_t(mark.vertexFloats / kFloatsPerVertex);
    const std::uint32_t copied = std::uint32_t(addedFloats / kFloatsPerVertex);
    reserveGrowth(vertices, size_t(addedFloats));
    for (std::uint32_t v = 0; v < copied; ++v) {
        const size_t at = size_t(firstVertex + v) * kFloatsPerVertex;
        float copy[kFloatsPerVertex];
        std::copy(vertices.begin() + qsizetype(at), vertices.begin() + qsizetype(at + kFloatsPerVertex), copy);
        copy[3] = -copy[3];
        copy[4] = -copy[4];
        copy[5] = -copy[5];
        vertices.insert(vertices.end(), std::begin(copy), std::end(copy));
    }
    const qsizetype end = qsizetype(indices.size());
    reserveGrowth(indices, size_t(addedIndices));
    for (qsizetype t = mark.indices; t + 2 < end; t += 3) {
        const std::uint32_t i = indices[size_t(t)], j = indices[size_t(t + 1)], k = indices[size_t(t + 2)];
        indices.push_back(i + copied);
        indices.push_back(k + copied);
        indices.push_back(j + copied);
    }
}

void MeshBuffer3D::translate(float dx, float dy, float dz)
{
    for (size_t i = 0; i + 2 < vertices.size(); i += kFloatsPerVertex) {
        vertices[i] += dx;
        vertices[i + 1] += dy;
        vertices[i + 2] += dz;
    }
    const float d[3] = {dx, dy, dz};
    for (int k = 0; k < 3; ++k) {
        boundsMin[k] += d[k];
        boundsMax[k] += d[k];
    }
}

void EdgeQuadAccum::clear()
{
    vertices.clear();
    indices.clear();
    std::fill(std::begin(boundsMin), std::end(boundsMin), 1e30f);
    std::fill(std::begin(boundsMax), std::end(boundsMax), -1e30f);
}

std::uint32_t EdgeQuadAccum::addVertex(const glm::vec3 &p, const glm::vec3 &q, const glm::vec3 &n0,
                                       const glm::vec3 &n1, float side, float widthPx, float smoothFlag,
                                       float objectDiagonal, float r, float g, float b, float a)
{
    const std::uint32_t index = vertexCount();
    vertices.insert(vertices.end(), {p.x, p.y, p.z, q.x, q.y, q.z, n0.x, n0.y, n0.z, n1.x, n1.y, n1.z, side, widthPx,
                                     smoothFlag, objectDiagonal, r, g, b, a});
    for (const glm::vec3 &v : {p, q}) {
        for (int k = 0; k < 3; ++k) {
            boundsMin[k] = std::min(boundsMin[k], v[k]);
            boundsMax[k] = std::max(boundsMax[k], v[k]);
        }
    }
    return index;
}

void EdgeQuadAccum::translate(float dx, float dy, float dz)
{
    for (size_t i = 0; i + kFloatsPerVertex <= vertices.size(); i += kFloatsPerVertex) {
        vertices[i] += dx;
        vertices[i + 1] += dy;
        vertices[i + 2] += dz;
        vertices[i + 3] += dx;
        vertices[i + 4] += dy;
        vertices[i + 5] += dz;
    }
    const float d[3] = {dx, dy, dz};
    for (int k = 0; k < 3; ++k) {
        boundsMin[k] += d[k];
        boundsMax[k] += d[k];
    }
}

} // namespace Vorn
