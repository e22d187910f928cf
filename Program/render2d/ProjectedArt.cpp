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

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPolygonF>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <glm/mat4x4.hpp>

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
    auto art = std::make_shared<ProjectedLineArtCache::Art>();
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

MeshSoupCache *MeshSoupCache::instance()
{
    static MeshSoupCache cache;
    return &cache;
}

MeshSoupCache::Soup MeshSoupCache::soupFor(const QString &assetId, const QString &format, const QString &partKey,
                                           const Loader &loader)
{
    if (assetId.isEmpty() || !m_reader)
        return nullptr;
    const QString key = assetId + QChar(0x1f) + partKey;
    const auto found = m_slots.constFind(key);
    if (found != m_slots.constEnd())
        return found->soup;
    const QByteArray bytes = loader ? loader() : QByteArray();
    Slot &slot = m_slots[key];
    if (bytes.isEmpty()) {
        slot.failed = true;
        return nullptr;
    }
    const QString fmt = format.isEmpty() ? QStringLiteral("glb") : format.toLower();
    if (m_synchronous || !QCoreApplication::instance()) {
        slot.soup = m_reader(bytes, fmt, partKey);
        slot.failed = !slot.soup || slot.soup->empty();
        return slot.soup;
    }
    slot.pending = true;
    const Reader reader = m_reader;
    const quint64 generation = m_generation;
    auto *watcher = new QFutureWatcher<Soup>(this);
    connect(watcher, &QFutureWatcher<Soup>::finished, this, [this, watcher, key, assetId, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        Slot &done = m_slots[key];
        done.pending = false;
        done.soup = watcher->result();
        done.failed = !done.soup || done.soup->empty();
        Q_EMIT soupReady(assetId);
    });
    watcher->setFuture(QtConcurrent::run([reader, bytes, fmt, partKey] { return reader(bytes, fmt, partKey); }));
    return nullptr;
}

bool MeshSoupCache::isPending(const QString &assetId, const QString &partKey) const
{
    const auto found = m_slots.constFind(assetId + QChar(0x1f) + partKey);
    return found != m_slots.constEnd() && found->pending;
}

void MeshSoupCache::forget()
{
    ++m_generation;
    m_slots.clear();
}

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

QList<SceneObject *> meshPartsOf(SceneObject *object)
{
    QList<SceneObject *> parts;
    QSet<SceneObject *> seen;
    projectedMeshParts(object, parts, 0, seen);
    return parts;
}

ProjectedArtPart classifyMeshPart(SceneObject *part, const DocumentAssetStore *, bool)
{
    auto *mesh = qobject_cast<SceneObject3D *>(part);
    if (!mesh)
        return {};
    glm::dmat4 world = mesh->worldMatrix();
    world = world * glm::dmat4(1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, -mesh->pivotOffsetAttribute().get().x,
                               -mesh->pivotOffsetAttribute().get().y, -mesh->pivotOffsetAttribute().get().z, 1.0);
    const std::vector<glm::dvec3> &vertices = mesh->meshVerticesAttribute().get();
    if (!vertices.empty())
        return projectedMeshArt(vertices, mesh->meshEdgesAttribute().get(), world);
    const QString key = mesh->meshAssetIdAttribute().get();
    if (key.isEmpty())
        return {};
    const MeshSoupCache::Soup soup = MeshSoupCache::instance()->soup(key);
    if (!soup)
        return {};
    return projectedMeshArt(*soup, {}, world);
}

ProjectedArtPart projectedOutlineArt(const SceneObject2D *object)
{
    if (!object)
        return {};
    const QList<QPointF> outline = object->outlinePoints(48);
    if (outline.size() < 2)
        return {};
    const glm::dmat4 world = object->worldMatrix();
    auto art = std::make_shared<ProjectedLineArtCache::Art>();
    const bool closed = object->isClosed() && outline.size() >= 3;
    std::vector<glm::dvec3> points;
    points.reserve(size_t(outline.size()));
    for (const QPointF &p : outline)
        points.push_back(projectedMap(world, glm::dvec3(p.x(), p.y(), 0.0)));
    const size_t segments = closed ? points.size() : points.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        projectedAppendPoint(art->edgePoints, points[i]);
        projectedAppendPoint(art->edgePoints, points[(i + 1) % points.size()]);
    }
    if (closed) {
        QPolygonF ring;
        for (const glm::dvec3 &p : points)
            ring.append(QPointF(p.x, p.y));
        QPainterPath path;
        path.addPolygon(ring);
        path.closeSubpath();
        const FillGeometry fill = triangulateFill(path);
        double height = 0.0;
        for (const glm::dvec3 &p : points)
            height += p.z;
        height /= double(points.size());
        for (quint32 index : fill.indices) {
            art->fillTriangles.push_back(fill.vertices.value(qsizetype(2 * index)));
            art->fillTriangles.push_back(fill.vertices.value(qsizetype(2 * index + 1)));
            art->fillTriangles.push_back(height);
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
    return classifyMeshPart(truss, nullptr, lighting);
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
        segment.a = {float(a.x), float(a.y), 0.605f};
        segment.b = {float(b.x), float(b.y), 0.605f};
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
    const ProjectedLineArtCache::Art &art = *part.art;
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
        geometry.segments.append(segment);
        path.moveTo(segment.a.x, segment.a.y);
        path.lineTo(segment.b.x, segment.b.y);
    }
}

} // namespace Vorn
