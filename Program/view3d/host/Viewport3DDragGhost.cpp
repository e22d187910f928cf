// Viewport3D: the ghost of a library item dragged over the 3D view. A
// document symbol shows its 2D shapes laid flat where it would land, each in
// its own colours at 30 % of their opacity; a fixture asset shows its 3D
// models assembled by its geometry tree and shaded in one light colour. The
// item's shapes and triangles are made once per dragged item; each move only
// moves them. The ghost is chrome: never a document object, never undone.

#include "view3d/host/Viewport3D.h"

#include "io/gdtf/GdtfFixture.h"
#include "render2d/SymbolOutline.h"
#include "render2d/Tessellation.h"
#include "render2d/canvas/CanvasCommandServices.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"
#include "view3d/assets/GlbReader.h"
#include "view3d/assets/ModelBounds.h"
#include "view3d/scene/MeshBuffer3D.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <QHash>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// Fixtures whose distinct models together pass this many bytes are drawn as
// the boxes of their models, so that a drag never waits on decoding them.
constexpr qint64 kDragGhostMeshBudget = 4 * 1024 * 1024;
constexpr double kDragGhostAlpha = 0.3;

Asset *dragGhostAsset(Document *document, const QString &symbolId)
{
    const UniqueId id = UniqueId::fromString(symbolId);
    return id.isNull() ? nullptr : qobject_cast<Asset *>(document->findObject(id));
}

// A node's placement as a 4x4 matrix: the rotation rows and the translation
// taken from metres to scene units.
glm::dmat4 dragGhostLocalMatrix(const GdtfImporter::GeometryNode &node)
{
    glm::dmat4 m(1.0);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            m[column][row] = node.transform[size_t(row * 4 + column)];
        m[3][row] = node.transform[size_t(row * 4 + 3)] * 10000.0;
    }
    return m;
}

// The scale from a model's own units to metres: its declared size over its
// extent, else a guess from how large it is.
glm::dvec3 dragGhostModelScale(const GdtfImporter::GeometryNode &node, const ModelBounds &bounds)
{
    if (!bounds.valid)
        return glm::dvec3(1.0);
    const float ex = bounds.max.x() - bounds.min.x();
    const float ey = bounds.max.y() - bounds.min.y();
    const float ez = bounds.max.z() - bounds.min.z();
    if (node.length > 1e-6 && node.width > 1e-6 && node.height > 1e-6 && ex > 1e-9f && ey > 1e-9f && ez > 1e-9f)
        return {node.length / double(ex), node.width / double(ez), node.height / double(ey)};
    const float largest = std::max({ex, ey, ez});
    if (largest > 50.0f)
        return glm::dvec3(0.001);
    if (largest > 5.0f)
        return glm::dvec3(0.01);
    return glm::dvec3(1.0);
}

} // namespace

void Viewport3D::dragPlacePreview(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                  const QVector3D &rayDir, const QString &symbolId)
{
    if (!document || symbolId.isEmpty()) {
        if (dragGhost.active)
            clearDragGhost();
        return;
    }
    if (!dragGhost.active || symbolId != dragGhost.symbolId) {
        dragGhost.outlines = symbolOutlineShapes(dragGhostAsset(document, symbolId));
        buildDragGhostMeshes(symbolId);
        dragGhost.symbolId = symbolId;
        dragGhost.active = true;
    }
    dragGhost.position = dropWorldPoint(hit, scenePos, rayOrigin, rayDir);
    rebuildDragGhostGeometry();
}

void Viewport3D::dragPlaceEnd()
{
    if (dragGhost.active)
        clearDragGhost();
}

void Viewport3D::clearDragGhost()
{
    dragGhost = DragGhost();
    rebuildDragGhostGeometry();
}

void Viewport3D::buildDragGhostMeshes(const QString &symbolId)
{
    dragGhost.triangles.clear();
    if (!document || !documentStore)
        return;
    Asset *asset = dragGhostAsset(document, symbolId);
    if (!asset || asset->gdtfArchiveIdAttribute().get().isEmpty())
        return;
    const auto &load = canvasCommandServices().loadFixtureGeometry;
    const std::shared_ptr<const GdtfImporter::GdtfFixture> fixture =
        load ? load(asset, &documentStore->assetStore()) : nullptr;
    if (!fixture || !fixture->ok || fixture->geometries.isEmpty())
        return;
    const QList<GdtfImporter::GeometryNode> &nodes = fixture->geometries;

    std::vector<glm::dmat4> world(size_t(nodes.size()));
    for (qsizetype k = 0; k < nodes.size(); ++k) {
        const glm::dmat4 local = dragGhostLocalMatrix(nodes[k]);
        // A parent listed after its child (or none) leaves the child where
        // its own placement puts it.
        const quint32 parent = quint32(nodes[k].parent);
        world[size_t(k)] = parent < quint32(k) ? world[parent] * local : local;
    }
    const auto contributes = [](const GdtfImporter::GeometryNode &node) {
        const QString extension = node.modelFile.section(QLatin1Char('.'), -1);
        const bool hasExtension = node.modelFile.contains(QLatin1Char('.'));
        return !node.meshBytes.isEmpty()
            && (!hasExtension || extension == QLatin1String("glb") || extension == QLatin1String("gltf"));
    };
    qint64 budget = 0;
    QSet<QString> counted;
    for (const GdtfImporter::GeometryNode &node : nodes) {
        if (contributes(node) && !counted.contains(node.model)) {
            counted.insert(node.model);
            budget += node.meshBytes.size();
        }
    }
    const bool boxesOnly = budget > kDragGhostMeshBudget;

    QHash<QString, ModelBounds> boundsCache;
    QHash<QString, GlbMeshData> meshCache;
    for (qsizetype k = 0; k < nodes.size(); ++k) {
        const GdtfImporter::GeometryNode &node = nodes[k];
        if (!contributes(node))
            continue;
        auto bounds = boundsCache.constFind(node.model);
        if (bounds == boundsCache.cend())
            bounds = boundsCache.insert(node.model, gltfAccessorBounds(node.meshBytes));
        const glm::dvec3 s = dragGhostModelScale(node, *bounds);
        const glm::dmat4 &w = world[size_t(k)];
        // Model Y is up: it becomes the fixture's Z, the model's Z its Y.
        const auto place = [&](double x, double y, double z) {
            return glm::dvec3(w * glm::dvec4(x * s.x * 10000.0, z * s.y * 10000.0, y * s.z * 10000.0, 1.0));
        };
        if (boxesOnly) {
            if (!bounds->valid)
                continue;
            glm::dvec3 corner[8];
            for (int c = 0; c < 8; ++c)
                corner[c] = place((c & 4) ? bounds->max.x() : bounds->min.x(), (c & 2) ? bounds->max.y() : bounds->min.y(),
                                  (c & 1) ? bounds->max.z() : bounds->min.z());
            static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                            {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
            for (const auto &f : faces) {
                dragGhost.triangles.insert(dragGhost.triangles.end(),
                                           {corner[f[0]], corner[f[1]], corner[f[2]], corner[f[0]], corner[f[2]], corner[f[3]]});
            }
            continue;
        }
        auto mesh = meshCache.constFind(node.model);
        if (mesh == meshCache.cend())
            mesh = meshCache.insert(node.model, parseGlbMesh(node.meshBytes));
        const std::vector<float> &p = mesh->positions;
        const std::vector<uint32_t> &indices = mesh->indices;
        if (indices.size() < 3)
            continue;
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
            const auto inside = [&p](uint32_t i) { return size_t(i) * 3 + 2 < p.size(); };
            if (!inside(a) || !inside(b) || !inside(c))
                continue;
            for (const uint32_t i : {a, b, c})
                dragGhost.triangles.push_back(place(p[size_t(i) * 3], p[size_t(i) * 3 + 1], p[size_t(i) * 3 + 2]));
        }
    }
}

void Viewport3D::rebuildDragGhostGeometry()
{
    if (!geomDragGhostFill && !geomDragGhost)
        return;
    const auto clear = [](SceneGeometry3D *geometry) {
        if (geometry)
            geometry->clearData();
    };
    if (!dragGhost.active) {
        clear(geomDragGhostFill);
        clear(geomDragGhost);
        return;
    }
    MeshBuffer3D fill;
    if (!dragGhost.triangles.empty()) {
        const glm::dvec3 light(0.3504558891767587, -0.4505861432272612, 0.8210680832141204);
        const std::vector<glm::dvec3> &corners = dragGhost.triangles;
        for (size_t t = 0; t + 2 < corners.size(); t += 3) {
            const glm::dvec3 a = corners[t] + dragGhost.position;
            const glm::dvec3 b = corners[t + 1] + dragGhost.position;
            const glm::dvec3 c = corners[t + 2] + dragGhost.position;
            const glm::dvec3 n = glm::cross(b - a, c - a);
            const double length = glm::length(n);
            if (length < 1e-9)
                continue;
            const glm::dvec3 unit = n / length;
            const double k = std::abs(glm::dot(unit, light)) * 0.58 + 0.42;
            const float r = float(185.0 / 255.0 * k), g = float(190.0 / 255.0 * k), bl = float(200.0 / 255.0 * k);
            for (const glm::dvec3 &corner : {a, b, c}) {
                const glm::vec3 at = toRenderPoint(corner, renderOrigin);
                fill.indices.push_back(fill.addVertex(at.x, at.y, at.z, float(unit.x), float(unit.z), float(unit.y), r,
                                                      g, bl, float(kDragGhostAlpha)));
            }
        }
        uploadMeshBuffer3D(geomDragGhostFill, fill, false);
        clear(geomDragGhost);
        return;
    }
    if (dragGhost.outlines.isEmpty()) {
        clear(geomDragGhostFill);
        clear(geomDragGhost);
        return;
    }
    const glm::dvec3 &at = dragGhost.position;
    const QTransform shift = QTransform::fromTranslate(at.x, at.y);
    const QPointF planOrigin(renderOrigin.x, renderOrigin.y);
    MeshBuffer3D edges;
    const glm::vec3 up(0.0f, 0.0f, 1.0f);
    for (const SymbolOutlineShape &shape : std::as_const(dragGhost.outlines)) {
        if (shape.hasFill && shape.fillColor.isValid()) {
            const FillGeometry triangles = triangulateFill(shift.map(shape.path));
            if (!triangles.vertices.isEmpty())
                fill.addPolygonFill(triangles.vertices, triangles.indices, planOrigin, at.z, shape.fillColor, 1.0,
                                    kDragGhostAlpha * shape.fillColor.alphaF(), 1.0);
        }
        if (!shape.strokeColor.isValid())
            continue;
        const float r = float(shape.strokeColor.redF()), g = float(shape.strokeColor.greenF());
        const float b = float(shape.strokeColor.blueF());
        const float alpha = float(kDragGhostAlpha * shape.strokeColor.alphaF());
        for (const QPolygonF &polygon : shape.path.toSubpathPolygons()) {
            for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
                edges.addWorldSegment({polygon[i].x() + at.x, polygon[i].y() + at.y, at.z},
                                      {polygon[i + 1].x() + at.x, polygon[i + 1].y() + at.y, at.z}, renderOrigin, up,
                                      r, g, b, alpha);
            }
        }
    }
    uploadMeshBuffer3D(geomDragGhostFill, fill, false);
    uploadMeshBuffer3D(geomDragGhost, edges, true);
}

} // namespace Vorn
