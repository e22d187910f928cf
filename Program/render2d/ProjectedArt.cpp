#include "render2d/ProjectedArt.h"

#include "render2d/GroundInk.h"
#include "render2d/Tessellation.h"
#include "render2d/ViewProviderStyle.h"
#include "render2d/ViewProviderTheme.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "view3d/assets/ProjectedLineArtCache.h"

#include <QPolygonF>
#include <QSet>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Vorn {

namespace {

constexpr int kProjectedMaxDepth = 16;

void projectedAppendPoint(std::vector<double> &out, const glm::dvec3 &p)
{
    out.push_back(p.x);
    out.push_back(p.y);
    out.push_back(p.z);
}

// Per coordinate: within 1e-12 relative, or absolute when either is zero.
bool projectedSamePoint(const QPointF &a, const QPointF &b)
{
    const auto same = [](double u, double v) {
        if (u == 0.0 || v == 0.0)
            return std::abs(u - v) <= 1e-12;
        return std::abs(u - v) <= 1e-12 * std::min(std::abs(u), std::abs(v));
    };
    return same(a.x(), b.x()) && same(a.y(), b.y());
}

glm::dvec3 projectedMap(const glm::dmat4 &m, const glm::dvec3 &p)
{
    return glm::dvec3(m * glm::dvec4(p, 1.0));
}

void projectedMeshParts(SceneObject *object, QList<SceneObject *> &out, int depth, QSet<SceneObject *> &seen)
{
    if (!object || depth > kProjectedMaxDepth || seen.contains(object))
        return;
    seen.insert(object);
    if (auto *mesh = qobject_cast<SceneObject3D *>(object)) {
        if (!mesh->meshAssetIdAttribute().get().isEmpty() || !mesh->meshVerticesAttribute().get().empty()) {
            out.append(mesh);
            return;
        }
    }
    if (auto *group = qobject_cast<SceneGroup *>(object))
        for (DocumentObject *child : group->childrenLinks().targets())
            projectedMeshParts(qobject_cast<SceneObject *>(child), out, depth + 1, seen);
}

struct ProjectedVertexKey
{
    double x, y, z;
    bool operator==(const ProjectedVertexKey &o) const { return x == o.x && y == o.y && z == o.z; }
};

struct ProjectedVertexKeyHash
{
    size_t operator()(const ProjectedVertexKey &k) const
    {
        const size_t a = std::hash<double>()(k.x), b = std::hash<double>()(k.y), c = std::hash<double>()(k.z);
        return a ^ (b * 0x9e3779b97f4a7c15ull) ^ (c * 0xc2b2ae3d27d4eb4full);
    }
};

// The outline of a mesh seen from above: every edge between a face that looks
// up and one that does not (the rim of a tube, the top outline of a box).
// Edges given with a mesh are its drawn features (a pipe's axis and end rings);
// without the outline a tube's axis, hidden under its own top, would leave the
// pipe undrawn. The outline is seen wherever nothing higher covers the mesh, so
// it is drawn at the height of the mesh's top: at its own height (a tube's
// equator) the faces above it would hide it again. Vertices are shared by exact
// position, as the meshes of this program repeat them.
void projectedAppendPlanOutline(std::vector<double> &out, const std::vector<double> &worldTriangles)
{
    const size_t triangleCount = worldTriangles.size() / 9;
    std::unordered_map<ProjectedVertexKey, quint32, ProjectedVertexKeyHash> ids;
    ids.reserve(triangleCount * 2);
    const auto idOf = [&](size_t at) {
        const ProjectedVertexKey key{worldTriangles[at], worldTriangles[at + 1], worldTriangles[at + 2]};
        return ids.emplace(key, quint32(ids.size())).first->second;
    };
    // Per edge: whether a face on it looks up, whether one does not, and where it lies.
    struct EdgeFaces
    {
        bool up = false;
        bool other = false;
        size_t a = 0;
        size_t b = 0;
    };
    std::unordered_map<quint64, EdgeFaces> edges;
    edges.reserve(triangleCount * 3);
    for (size_t t = 0; t < triangleCount; ++t) {
        const size_t base = 9 * t;
        const glm::dvec3 p0(worldTriangles[base], worldTriangles[base + 1], worldTriangles[base + 2]);
        const glm::dvec3 p1(worldTriangles[base + 3], worldTriangles[base + 4], worldTriangles[base + 5]);
        const glm::dvec3 p2(worldTriangles[base + 6], worldTriangles[base + 7], worldTriangles[base + 8]);
        const glm::dvec3 normal = glm::cross(p1 - p0, p2 - p0);
        const double area = glm::length(normal);
        if (!(area > 0.0) || !std::isfinite(area))
            continue;
        const bool up = normal.z / area > 1e-9;
        const quint32 v[3] = {idOf(base), idOf(base + 3), idOf(base + 6)};
        for (int k = 0; k < 3; ++k) {
            const quint32 i = v[k], j = v[(k + 1) % 3];
            if (i == j)
                continue;
            EdgeFaces &faces = edges[(quint64(std::min(i, j)) << 32) | std::max(i, j)];
            (up ? faces.up : faces.other) = true;
            faces.a = base + 3 * size_t(k);
            faces.b = base + 3 * size_t((k + 1) % 3);
        }
    }
    double top = -std::numeric_limits<double>::infinity();
    for (size_t i = 2; i < triangleCount * 9; i += 3)
        top = std::max(top, worldTriangles[i]);
    for (const auto &[key, faces] : edges) {
        if (!faces.up || !faces.other)
            continue;
        out.insert(out.end(), {worldTriangles[faces.a], worldTriangles[faces.a + 1], top});
        out.insert(out.end(), {worldTriangles[faces.b], worldTriangles[faces.b + 1], top});
    }
}

// Art of triangles and edges in mesh coordinates, mapped by `world`.
ProjectedArtPart projectedMeshArt(const std::vector<glm::dvec3> &triangles, const std::vector<glm::dvec3> &edges,
                                  const glm::dmat4 &world)
{
    auto art = std::make_shared<ProjectedPlanArt::Art>();
    const size_t triangleCount = triangles.size() / 3;
    art->faceCount = int(triangleCount);
    art->fillTriangles.reserve(triangleCount * 9);
    for (size_t i = 0; i < triangleCount * 3; ++i)
        projectedAppendPoint(art->fillTriangles, projectedMap(world, triangles[i]));
    if (!edges.empty()) {
        for (size_t i = 0; i + 1 < edges.size(); i += 2) {
            projectedAppendPoint(art->edgePoints, projectedMap(world, edges[i]));
            projectedAppendPoint(art->edgePoints, projectedMap(world, edges[i + 1]));
        }
        projectedAppendPlanOutline(art->edgePoints, art->fillTriangles);
    } else {
        for (size_t t = 0; t < triangleCount; ++t)
            for (int k = 0; k < 3; ++k) {
                projectedAppendPoint(art->edgePoints, projectedMap(world, triangles[3 * t + size_t(k)]));
                projectedAppendPoint(art->edgePoints, projectedMap(world, triangles[3 * t + size_t((k + 1) % 3)]));
            }
    }
    ProjectedArtPart part;
    part.art = std::move(art);
    return part;
}

} // namespace

SceneObject *outermostSceneGroup(SceneObject *object)
{
    SceneObject *top = object;
    QSet<SceneObject *> seen{object};
    for (auto *group = object ? qobject_cast<SceneGroup *>(object->parentGroupLink().target()) : nullptr;
         group && !seen.contains(group); group = qobject_cast<SceneGroup *>(group->parentGroupLink().target())) {
        seen.insert(group);
        top = group;
    }
    return top;
}

SceneObject2D *findSceneObject2D(QObject *object, int depth)
{
    if (!object || depth > kProjectedMaxDepth)
        return nullptr;
    if (auto *shape = qobject_cast<SceneObject2D *>(object))
        return shape;
    auto *group = qobject_cast<SceneGroup *>(object);
    if (!group)
        return nullptr;
    for (DocumentObject *child : group->childrenLinks().targets())
        if (SceneObject2D *found = findSceneObject2D(child, depth + 1))
            return found;
    return nullptr;
}

void removeOccludedLines(ProjectedGeometry &geometry)
{
    if (geometry.segments.isEmpty() || geometry.indices.size() < 3)
        return;
    std::vector<glm::dvec3> occluders;
    occluders.reserve(size_t(geometry.indices.size()));
    double zmin = std::numeric_limits<double>::infinity();
    double zmax = -zmin;
    for (qsizetype i = 0; i + 2 < geometry.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const ProjectedVertex v = geometry.vertices.value(qsizetype(geometry.indices[i + k]));
            occluders.emplace_back(double(v.x), double(v.y), double(v.z));
            zmin = std::min(zmin, double(v.z));
            zmax = std::max(zmax, double(v.z));
        }
    }
    const double bias = std::max(0.001, 0.001 * (zmax - zmin));
    const MeshLineArt::OcclusionGrid grid(std::move(occluders), bias);
    QList<ProjectedSegment> kept;
    for (const ProjectedSegment &line : std::as_const(geometry.segments)) {
        const glm::dvec3 p0(line.a.x, line.a.y, line.a.z);
        const glm::dvec3 p1(line.b.x, line.b.y, line.b.z);
        const double length = glm::length(p1 - p0);
        const int n = std::isfinite(length) ? std::clamp(int(std::min(std::ceil(length / 100.0), 1024.0)), 12, 1024) : 12;
        const auto visibleAt = [&](int i) {
            const glm::dvec3 x = p0 + (p1 - p0) * ((2.0 * i + 1.0) / (2.0 * n));
            return !grid.isOccluded(x.x, x.y, x.z);
        };
        const auto keepRun = [&](double t0, double t1) {
            const glm::dvec3 a = p0 + (p1 - p0) * t0;
            const glm::dvec3 b = p0 + (p1 - p0) * t1;
            ProjectedSegment run = line;
            run.a = {float(a.x), float(a.y), float(a.z)};
            run.b = {float(b.x), float(b.y), float(b.z)};
            kept.append(run);
        };
        double runStart = 0.0;
        bool previous = visibleAt(0);
        for (int i = 1; i < n; ++i) {
            const bool visible = visibleAt(i);
            if (visible == previous)
                continue;
            if (previous)
                keepRun(runStart, double(i) / n);
            runStart = double(i) / n;
            previous = visible;
        }
        if (previous)
            keepRun(runStart, 1.0);
    }
    geometry.segments = kept;
}

QList<SceneObject *> meshPartsOf(SceneObject *object)
{
    QList<SceneObject *> parts;
    QSet<SceneObject *> seen;
    projectedMeshParts(object, parts, 0, seen);
    return parts;
}

ProjectedArtPart meshPartArt(SceneObject *part, const DocumentAssetStore *assets, bool lighting)
{
    auto *mesh = qobject_cast<SceneObject3D *>(part);
    if (!mesh)
        return {};
    const std::vector<glm::dvec3> &vertices = mesh->meshVerticesAttribute().get();
    if (!vertices.empty()) {
        glm::dmat4 world = mesh->worldMatrix();
        const glm::dvec3 pivot = mesh->pivotOffsetAttribute().get();
        world = world * glm::dmat4(1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, -pivot.x, -pivot.y, -pivot.z, 1.0);
        return projectedMeshArt(vertices, mesh->meshEdgesAttribute().get(), world);
    }
    // The asset store is only read (the soup's bytes).
    const PlacedArt placed = classifyMeshPart(mesh, const_cast<DocumentAssetStore *>(assets), lighting);
    if (!placed.art || !placed.art->hasContent())
        return {};
    auto art = std::make_shared<ProjectedPlanArt::Art>();
    art->fillTriangles.reserve(placed.art->fill.size() * 3);
    for (const glm::dvec3 &p : placed.art->fill)
        projectedAppendPoint(art->fillTriangles, p);
    art->faceCount = int(placed.art->fill.size() / 3);
    art->edgePoints.reserve(size_t(placed.art->segments.size()) * 6);
    art->edgeStrong.reserve(size_t(placed.art->segments.size()));
    for (const MeshLineArt::Segment &segment : placed.art->segments) {
        projectedAppendPoint(art->edgePoints, segment.start);
        projectedAppendPoint(art->edgePoints, segment.end);
        art->edgeStrong.push_back(segment.kind == MeshLineArt::Silhouette || segment.kind == MeshLineArt::Contour);
    }
    ProjectedArtPart result;
    result.art = std::move(art);
    result.offsetX = placed.offset.x;
    result.offsetY = placed.offset.y;
    result.offsetZ = placed.offset.z;
    result.cosine = placed.rotationCos;
    result.sine = placed.rotationSin;
    return result;
}

ProjectedArtPart projectedOutlineArt(const SceneObject2D *object)
{
    if (!object)
        return {};
    const QList<QPointF> outline = object->outlinePoints(48);
    if (outline.size() < 2)
        return {};
    const glm::dmat4 world = object->worldMatrix();
    auto art = std::make_shared<ProjectedPlanArt::Art>();
    const bool closed = object->isClosed() && outline.size() > 2;
    std::vector<glm::dvec3> points;
    points.reserve(size_t(outline.size()));
    for (const QPointF &p : outline)
        points.push_back(projectedMap(world, glm::dvec3(p.x(), p.y(), 0.0)));
    for (size_t i = 1; i < points.size(); ++i) {
        projectedAppendPoint(art->edgePoints, points[i - 1]);
        projectedAppendPoint(art->edgePoints, points[i]);
    }
    // A closed outline that already ends where it starts needs no closing line.
    if (closed && !projectedSamePoint(outline.last(), outline.first())) {
        projectedAppendPoint(art->edgePoints, points.back());
        projectedAppendPoint(art->edgePoints, points.front());
    }
    if (closed) {
        // Triangulated in the object's own plane, every corner then placed
        // in 3D: a tilted face keeps its own heights.
        QPainterPath path;
        path.addPolygon(QPolygonF(outline));
        path.closeSubpath();
        const FillGeometry fill = triangulateFill(path);
        for (quint32 index : fill.indices) {
            const glm::dvec3 local(fill.vertices.value(qsizetype(2 * index)), fill.vertices.value(qsizetype(2 * index + 1)),
                                   0.0);
            projectedAppendPoint(art->fillTriangles, projectedMap(world, local));
        }
        art->faceCount = int(fill.indices.size() / 3);
    }
    ProjectedArtPart part;
    part.art = std::move(art);
    return part;
}

ProjectedArtPart rigMemberTrussArt(SceneObject *part, bool lighting)
{
    auto *member = part ? qobject_cast<RigMemberObject *>(part->parentGroupLink().target()) : nullptr;
    if (!member || member->memberKind() != RigMemberKind::Truss)
        return {};
    SceneObject *truss = member->object3D();
    if (!truss || truss == part)
        return {};
    return meshPartArt(truss, nullptr, lighting);
}

void addPipeTicks(ProjectedGeometry &geometry, const RigMemberObject *member, const ProjectedArtStyle &style)
{
    if (!member || member->memberKind() != RigMemberKind::Pipe)
        return;
    const double length = member->length();
    const double r = member->width() / 2.0;
    if (!(length > 5000.0) || !(r > 0.0))
        return;
    const glm::dmat4 world = member->worldMatrix();
    const int n = int(std::floor(length / 2.0 / 5000.0));
    for (int i = -n; i <= n; ++i) {
        const double w = i * 5000.0;
        const glm::dvec3 a = projectedMap(world, glm::dvec3(w, -r, r));
        const glm::dvec3 b = projectedMap(world, glm::dvec3(w, r, r));
        ProjectedSegment segment;
        segment.a = {float(a.x), float(a.y), float(a.z)};
        segment.b = {float(b.x), float(b.y), float(b.z)};
        segment.widthPx = 0.605f;
        segment.colour = style.edgeColor;
        geometry.segments.append(segment);
    }
}

ProjectedArtStyle projectedArtStyle(const SceneObject *object, bool darkGround)
{
    ProjectedArtStyle style;
    style.edgeColor = highlightStrokeColor();
    style.fillColor = QColor(128, 128, 128);
    if (const auto *shape = qobject_cast<const SceneObject2D *>(object)) {
        const QColor stroke = effectiveStrokeColor(shape);
        if (stroke.alpha() > 0)
            style.edgeColor = groundInk(stroke, darkGround);
        style.fillColor = groundInk(effectiveFillColor(shape), darkGround);
    }
    return style;
}

void buildProjectedArtGeometry(ProjectedGeometry &geometry, QPainterPath &path, const ProjectedArtPart &part,
                               const ProjectedArtStyle &style)
{
    if (!part.art)
        return;
    const ProjectedPlanArt::Art &art = *part.art;
    auto place = [&part](const double *p) {
        return ProjectedVertex{float(part.cosine * p[0] - part.sine * p[1] + part.offsetX),
                               float(part.sine * p[0] + part.cosine * p[1] + part.offsetY), float(p[2] + part.offsetZ)};
    };
    const quint32 base = quint32(geometry.vertices.size());
    for (size_t i = 0; i + 2 < art.fillTriangles.size(); i += 3) {
        geometry.vertices.append(place(&art.fillTriangles[i]));
        geometry.indices.append(base + quint32(i / 3));
    }
    geometry.fillColor = style.fillColor;
    geometry.fillAlpha = style.opacity;
    for (size_t i = 0; i + 5 < art.edgePoints.size(); i += 6) {
        ProjectedSegment segment;
        segment.a = place(&art.edgePoints[i]);
        segment.b = place(&art.edgePoints[i + 3]);
        segment.colour = style.edgeColor;
        segment.selectionEdge = art.edgesAreOutline;
        const size_t edge = i / 6;
        if (edge < art.edgeStrong.size())
            segment.widthPx = art.edgeStrong[edge] ? 1.1f : 0.605f;
        geometry.segments.append(segment);
        path.moveTo(segment.a.x, segment.a.y);
        path.lineTo(segment.b.x, segment.b.y);
    }
}

} // namespace Vorn
