#include "view3d/scene/HiddenLineBake.h"

#include "scene/data/SceneObject3D.h"
#include "view3d/assets/MeshLineArt.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QColor>
#include <QtConcurrent/QtConcurrentMap>
#include <QThreadPool>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

// hiddenLineBakeTriangles: the soup's triangles into a bucket, flat (no
// shading) or shaded, in the emitted order; degenerate ones are skipped.
void hiddenLineBakeTriangles(MeshBuffer3D &bucket, const std::vector<glm::dvec3> &world, const RenderOrigin &origin,
                             bool swapOrder, const QColor &color, float alpha, bool shaded)
{
    const float r = float(color.redF()), g = float(color.greenF()), b = float(color.blueF());
    reserveGrowth(bucket.vertices, world.size() * MeshBuffer3D::kFloatsPerVertex);
    reserveGrowth(bucket.indices, world.size());
    for (size_t t = 0; t + 2 < world.size(); t += 3) {
        const glm::vec3 p0 = toRenderPoint(world[t], origin);
        const glm::vec3 p1 = toRenderPoint(world[t + (swapOrder ? 2 : 1)], origin);
        const glm::vec3 p2 = toRenderPoint(world[t + (swapOrder ? 1 : 2)], origin);
        glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
        const float length = glm::length(n);
        if (!(length >= 1e-9f))
            continue;
        n /= length;
        float s = 1.0f;
        if (shaded)
            s = 0.55f + 0.45f * std::abs(0.37f * n.x + 0.76f * n.y + 0.53f * n.z);
        const std::uint32_t base = bucket.vertexCount();
        for (const glm::vec3 &p : {p0, p1, p2})
            bucket.addVertex(p.x, p.y, p.z, n.x, n.y, n.z, r * s, g * s, b * s, alpha);
        bucket.indices.insert(bucket.indices.end(), {base, base + 1, base + 2});
    }
}

std::vector<glm::dvec3> hiddenLineBakeWorldSoup(const SceneObject3D *object)
{
    const glm::dmat4 m = object->worldMatrix();
    const glm::dvec3 pivot = object->pivotOffsetAttribute().get();
    const std::vector<glm::dvec3> &local = object->meshVerticesAttribute().get();
    std::vector<glm::dvec3> world;
    world.reserve(local.size());
    for (const glm::dvec3 &v : local)
        world.push_back(glm::dvec3(m * glm::dvec4(v - pivot, 1.0)));
    return world;
}

} // namespace

MeshLineArt::Options hlTopologyOptions(const Viewport3DBakeSettings &settings, double smoothAngleDegrees,
                                       double isolineSpacingDeg)
{
    MeshLineArt::Options options;
    options.smoothAngle = smoothAngleDegrees * std::numbers::pi / 180.0;
    options.hiddenLineRemoval = false;
    options.emitHidden = false;
    options.minSamples = 12;
    options.samplePitch = 100.0;
    options.maxSamples = 1024;
    options.contourAngleDeg = settings.contourThreshold;
    options.isolineSpacingDeg = isolineSpacingDeg >= 0.0 ? isolineSpacingDeg : 20.0;
    return options;
}

void stampHlWidthAlpha(const Viewport3DBakeSettings &settings, Viewport3DBakeEntry &entry, double w)
{
    if (!settings.effectsEnabled)
        return;
    float alpha = 0.0f;
    if (w < 0.5)
        alpha = 0.9921875f;
    else if (w > 15.0)
        alpha = 0.765625f;
    else
        alpha = float(1.0 - w / 64.0);
    std::vector<float> &v = entry.fillsOpaque.vertices;
    for (size_t i = MeshBuffer3D::kFloatsPerVertex - 1; i < v.size(); i += MeshBuffer3D::kFloatsPerVertex)
        v[i] = alpha;
}

void bakeHiddenLineSoup(const Viewport3DBakeSettings &settings, const std::vector<glm::dvec3> &soup,
                        double smoothAngleDegrees, const QColor &fill, const QColor &edge, double strokeWidthPx,
                        double opacity, Viewport3DBakeEntry &entry, bool keepFacing, double isolineSpacingDeg,
                        const HlArtPlacement *placement, bool asset)
{
    if (soup.size() < 3)
        return;
    const MeshLineArt::Options options = hlTopologyOptions(settings, smoothAngleDegrees, isolineSpacingDeg);

    const double a = double(float(fill.alphaF())) * opacity;
    if (a > 0.0) {
        MeshBuffer3D *bucket = &entry.fillsOpaque;
        bool doubleSided = false;
        bool facing = keepFacing;
        if (a < 0.999) {
            bucket = &entry.fillsBlend;
            if (isClosedSoup(soup))
                facing = soupSignedVolume(soup) > 0.0;
            else
                doubleSided = true;
        }
        const MeshBuffer3D::Mark mark = bucket->mark();
        hiddenLineBakeTriangles(*bucket, soup, settings.origin, facing, fill, float(a), false);
        if (doubleSided)
            bucket->mirrorSince(mark);
    }

    stampHlWidthAlpha(settings, entry, strokeWidthPx);

    double edgeOpacity = opacity;
    if (edgeOpacity > 0.0 && edgeOpacity < 0.5)
        edgeOpacity = 0.5;
    if (!(double(float(edge.alphaF())) * edgeOpacity > 0.0))
        return;
    HlPart part;
    if (placement) {
        part.placement = *placement;
    } else {
        part.placement.art = Viewport3DHlAssetArt::build(soup, options, settings.creaseFadeStart);
        part.placement.matrix = glm::dmat4(1.0);
        part.placement.diagonalScale = 1.0;
        part.placement.normalScale = 1.0;
    }
    if (!part.placement.art || part.placement.art->edges.empty())
        return;
    part.color = edge;
    part.strokeWidthPx = strokeWidthPx;
    part.opacity = edgeOpacity;
    if (asset) {
        part.skipSmooth = settings.effectsEnabled;
        part.snapSilhouette = false;
    } else {
        part.skipSmooth = false;
        part.snapSilhouette = smoothAngleDegrees > 10.0;
    }
    entry.hlParts.push_back(std::move(part));
}

void bakeSceneMesh3D(const Viewport3DBakeSettings &settings, const SceneObject3D *object, const QColor &fill,
                     const QColor &edge, double strokeWidthPx, double opacity, Viewport3DBakeEntry &entry,
                     double smoothAngleDegrees)
{
    if (!object)
        return;
    if (settings.hiddenLine()) {
        const std::vector<glm::dvec3> world = hiddenLineBakeWorldSoup(object);
        bakeHiddenLineSoup(settings, world, smoothAngleDegrees > 0.0 ? smoothAngleDegrees : 10.0, fill, edge,
                           strokeWidthPx, opacity, entry, true, -1.0, nullptr, false);
        return;
    }
    const std::vector<glm::dvec3> &local = object->meshVerticesAttribute().get();
    const double a = double(float(fill.alphaF())) * opacity;
    if (local.size() >= 3 && a > 0.0) {
        const std::vector<glm::dvec3> world = hiddenLineBakeWorldSoup(object);
        MeshBuffer3D *bucket = &entry.fillsOpaque;
        bool swapOrder = true;
        bool doubleSided = false;
        if (a < 0.999) {
            bucket = &entry.fillsBlend;
            ClosedMeshFlags flags;
            const quint64 hash = object->meshHash();
            if (settings.closedMeshes && settings.closedMeshes->contains(hash)) {
                flags = settings.closedMeshes->value(hash);
            } else {
                flags.closed = isClosedSoup(local);
                flags.positiveVolume = soupSignedVolume(local) > 0.0;
                if (settings.closedMeshes)
                    settings.closedMeshes->insert(hash, flags);
            }
            if (!flags.closed)
                doubleSided = true;
            else
                swapOrder = flags.positiveVolume;
        }
        const MeshBuffer3D::Mark mark = bucket->mark();
        hiddenLineBakeTriangles(*bucket, world, settings.origin, swapOrder, fill, float(a), true);
        if (doubleSided)
            bucket->mirrorSince(mark);
    }
    const std::vector<glm::dvec3> &edgePoints = object->meshEdgesAttribute().get();
    const double edgeAlpha = double(float(edge.alphaF())) * opacity;
    if (edgePoints.size() > 1 && edgeAlpha > 0.0) {
        const glm::dmat4 m = object->worldMatrix();
        const glm::dvec3 pivot = object->pivotOffsetAttribute().get();
        for (size_t i = 0; i + 1 < edgePoints.size(); i += 2) {
            const glm::dvec3 p = glm::dvec3(m * glm::dvec4(edgePoints[i] - pivot, 1.0));
            const glm::dvec3 q = glm::dvec3(m * glm::dvec4(edgePoints[i + 1] - pivot, 1.0));
            entry.edges.addWorldSegment(p, q, settings.origin, glm::vec3(0.0f, 1.0f, 0.0f), float(edge.redF()),
                                        float(edge.greenF()), float(edge.blueF()), float(edgeAlpha));
        }
    }
}

void expandHlPart(const RenderOrigin &origin, double endpointFade, const HlPart &part, EdgeQuadAccum &target)
{
    const Viewport3DHlAssetArt *art = part.placement.art.get();
    if (!art || art->edges.empty() || !art->topology)
        return;
    const float aPart = float(part.color.alphaF()) * float(part.opacity);
    if (!(aPart > 0.0f))
        return;
    const float objectDiagonal = float(art->diagonal * part.placement.diagonalScale);
    reserveGrowth(target.vertices, art->edges.size() * 4 * EdgeQuadAccum::kFloatsPerVertex);
    reserveGrowth(target.indices, art->edges.size() * 6);
    const glm::dmat4 &m = part.placement.matrix;
    const glm::dmat3 linear(m);
    const auto &vertices = art->topology->positions;
    const auto &normals = art->topology->faceNormals;
    const float r = float(part.color.redF()), g = float(part.color.greenF()), b = float(part.color.blueF());
    const auto faceNormal = [&](std::int32_t face) {
        if (face < 0 || size_t(face) >= normals.size())
            return glm::vec3(0.0f);
        glm::dvec3 n = linear * normals[size_t(face)];
        const double length = glm::length(n);
        if (length > 1e-12)
            n /= length;
        n *= part.placement.normalScale;
        return toRenderDirection(n);
    };
    for (const HlEdge &e : art->edges) {
        if (e.smooth && part.skipSmooth)
            continue;
        const glm::vec3 pa = toRenderPoint(glm::dvec3(m * glm::dvec4(vertices[e.a], 1.0)), origin);
        const glm::vec3 pb = toRenderPoint(glm::dvec3(m * glm::dvec4(vertices[e.b], 1.0)), origin);
        glm::vec3 n0(0.0f), n1(0.0f);
        if (e.smooth) {
            n0 = faceNormal(e.face0);
            n1 = faceNormal(e.face1);
        }
        const float fa = e.openA ? float(endpointFade) : 1.0f;
        const float fb = e.openB ? float(endpointFade) : 1.0f;
        const float edgeAlpha = e.fade * aPart;
        const float widthPx = e.widthScale * float(part.strokeWidthPx);
        const float smoothFlag = e.smooth ? (part.snapSilhouette ? 2.0f : 1.0f) : 0.0f;
        const std::uint32_t v0 = target.addVertex(pa, pb, n0, n1, -1.0f, widthPx, smoothFlag, objectDiagonal, r, g, b,
                                                  fa * edgeAlpha);
        const std::uint32_t v1 = target.addVertex(pa, pb, n0, n1, 1.0f, widthPx, smoothFlag, objectDiagonal, r, g, b,
                                                  fa * edgeAlpha);
        const std::uint32_t v2 = target.addVertex(pb, pa, n0, n1, -1.0f, widthPx, smoothFlag, objectDiagonal, r, g, b,
                                                  fb * edgeAlpha);
        const std::uint32_t v3 = target.addVertex(pb, pa, n0, n1, 1.0f, widthPx, smoothFlag, objectDiagonal, r, g, b,
                                                  fb * edgeAlpha);
        target.indices.insert(target.indices.end(), {v0, v1, v2, v0, v2, v3});
    }
}

void expandEdgeQuads(const RenderOrigin &origin, double endpointFade, const QList<Viewport3DBakeEntry *> &entries)
{
    if (entries.isEmpty())
        return;
    const auto expandOne = [origin, endpointFade](Viewport3DBakeEntry *entry) {
        for (const HlPart &part : entry->hlParts)
            expandHlPart(origin, endpointFade, part, entry->edgeQuads);
        entry->edgeQuads.vertices.shrink_to_fit();
        entry->edgeQuads.indices.shrink_to_fit();
    };
    if (entries.size() == 1) {
        expandOne(entries.first());
        return;
    }
    QList<Viewport3DBakeEntry *> work = entries;
    QtConcurrent::blockingMap(QThreadPool::globalInstance(), work, expandOne);
}

} // namespace Vorn
