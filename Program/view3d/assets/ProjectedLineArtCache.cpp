#include "view3d/assets/ProjectedLineArtCache.h"

#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/TrussGeometry.h"
#include "store/DocumentAssetStore.h"
#include "store/ImageAsset.h"
#include "view3d/assets/MeshSoupCache.h"

#include <QDebug>
#include <QElapsedTimer>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace Vorn {

namespace {

std::uint64_t projectedCacheMix(std::uint64_t z)
{
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

bool projectedCacheDiagnostics()
{
    static const bool on = qEnvironmentVariableIntValue("VORN_PLACEMENT_DIAG") != 0;
    return on;
}

} // namespace

ProjectedLineArtCache::MeshKey ProjectedLineArtCache::MeshKey::identity(const void *soup)
{
    return {projectedCacheMix(std::uint64_t(reinterpret_cast<std::uintptr_t>(soup)) ^ 0x5eed0001ull), false};
}

ProjectedLineArtCache::MeshKey ProjectedLineArtCache::MeshKey::content(const std::vector<glm::dvec3> &vertices)
{
    return {soupContentHash(vertices), true};
}

bool ProjectedLineArtCache::Key::operator==(const Key &o) const
{
    for (int i = 0; i < 9; ++i)
        if (!(orientation[i] == o.orientation[i]))
            return false;
    return meshHash == o.meshHash && byContent == o.byContent && smoothAngle == o.smoothAngle
        && snapSilhouettes == o.snapSilhouettes && isolineSpacing == o.isolineSpacing && vertexNormals == o.vertexNormals;
}

std::size_t ProjectedLineArtCache::KeyHash::operator()(const Key &key) const noexcept
{
    // −0 and +0 compare equal, so they must hash alike.
    const auto bits = [](double d) { return d == 0.0 ? 0ull : std::bit_cast<std::uint64_t>(d); };
    std::uint64_t h = projectedCacheMix(key.meshHash ^ (key.byContent ? 1ull : 0ull));
    for (double d : key.orientation)
        h = projectedCacheMix(h ^ bits(d));
    h = projectedCacheMix(h ^ bits(key.smoothAngle));
    h = projectedCacheMix(h ^ bits(key.isolineSpacing));
    h = projectedCacheMix(h ^ (key.snapSilhouettes ? 2ull : 0ull) ^ (key.vertexNormals ? 4ull : 0ull));
    return std::size_t(h);
}

ProjectedLineArtCache *ProjectedLineArtCache::instance()
{
    static ProjectedLineArtCache cache;
    return &cache;
}

std::uint64_t soupContentHash(const std::vector<glm::dvec3> &vertices)
{
    std::uint64_t h = projectedCacheMix(std::uint64_t(vertices.size()) ^ 0x5eed0002ull);
    for (const glm::dvec3 &v : vertices) {
        h = projectedCacheMix(h ^ std::bit_cast<std::uint64_t>(v.x));
        h = projectedCacheMix(h ^ std::bit_cast<std::uint64_t>(v.y));
        h = projectedCacheMix(h ^ std::bit_cast<std::uint64_t>(v.z));
    }
    return h;
}

bool splitPlanRotation(const glm::dmat3 &m, glm::dmat3 &rest, double &angle)
{
    // glm is column-major: m[c][r]; the image of the x axis is column 0.
    const double c = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
    if (c < 1e-12) {
        rest = m;
        angle = 0.0;
        return false;
    }
    angle = std::atan2(m[0][1], m[0][0]);
    const double a = m[0][0] / c, b = m[0][1] / c;
    for (int col = 0; col < 3; ++col) {
        const double x = m[col][0], y = m[col][1];
        rest[col][0] = x * a + y * b;
        rest[col][1] = -x * b + y * a;
        rest[col][2] = m[col][2];
    }
    return true;
}

ProjectedLineArtCache::LookupResult ProjectedLineArtCache::lookup(MeshKey meshKey, const glm::dmat3 &linear,
                                                                  double smoothAngle,
                                                                  const std::vector<glm::dvec3> &vertices,
                                                                  bool snapSilhouettes, double isolineSpacing,
                                                                  bool vertexNormals)
{
    glm::dmat3 rest;
    double angle = 0.0;
    const bool ok = splitPlanRotation(linear, rest, angle);
    LookupResult result;
    if (ok && std::abs(angle) > 1e-12) {
        result.cos = std::cos(angle);
        result.sin = std::sin(angle);
    }
    // Rz(−angle)·m is exact only up to rounding, which differs in the last
    // bits from one plan angle to the next; rounded to 2^-40 of its largest
    // entry every copy turned in plan meets the same entry.
    double largest = 0.0;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            largest = std::max(largest, std::abs(rest[col][row]));
    if (std::isfinite(largest) && largest > 0.0) {
        const int exponent = std::ilogb(largest) - 40;
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row)
                rest[col][row] = std::ldexp(std::nearbyint(std::ldexp(rest[col][row], -exponent)), exponent);
    }
    Key key;
    key.meshHash = meshKey.hash;
    key.byContent = meshKey.byContent;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            key.orientation[3 * row + col] = rest[col][row];
    key.smoothAngle = smoothAngle;
    key.snapSilhouettes = snapSilhouettes;
    key.isolineSpacing = isolineSpacing;
    key.vertexNormals = vertexNormals;
    ++m_clock;
    const auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        found->second.lastUse = m_clock;
        ++m_hits;
        result.art = found->second.art;
        return result;
    }
    ++m_misses;
    std::vector<glm::dvec3> mapped;
    mapped.reserve(vertices.size());
    for (const glm::dvec3 &v : vertices)
        mapped.push_back(rest * v);
    auto art = std::make_shared<Art>();
    const glm::dvec3 down(0.0, 0.0, -1.0);
    art->fill = MeshLineArt::frontFacingTriangles(mapped, down);
    MeshLineArt::Options options;
    options.smoothAngle = smoothAngle;
    options.hiddenLineRemoval = false;
    options.emitHidden = false;
    options.minSamples = 12;
    options.samplePitch = 100.0;
    options.maxSamples = 1024;
    options.contourAngleDeg = 85.0;
    options.isolineSpacingDeg = isolineSpacing >= 0.0 ? isolineSpacing : 20.0;
    options.cullBackFacingEdges = true;
    options.vertexNormals = vertexNormals;
    options.snapSilhouettes = snapSilhouettes;
    art->segments = MeshLineArt::lineArt(mapped, down, options);
    result.art = art;
    m_entries.emplace(key, Entry{art, m_clock});
    while (m_entries.size() > k_maxEntries) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        m_entries.erase(oldest);
    }
    return result;
}

void ProjectedLineArtCache::clear()
{
    if (m_hits != 0 || m_misses != 0) {
        std::printf("[ProjectedLineArtCache] hits=%llu misses=%llu entries=%llu\n", (unsigned long long)m_hits,
                    (unsigned long long)m_misses, (unsigned long long)m_entries.size());
        std::fflush(stdout);
    }
    m_entries.clear();
    m_clock = 0;
    m_hits = 0;
    m_misses = 0;
}

PlacedArt projectMeshPart(SceneObject *part, const std::vector<glm::dvec3> &vertices,
                          ProjectedLineArtCache::MeshKey key, bool rigMember, bool mirrored, double isolineSpacing,
                          bool fromAsset)
{
    if (!part)
        return {};
    const glm::dmat4 world = part->worldMatrix();
    const glm::dmat3 r(world);
    const glm::dvec3 t(world[3]);
    glm::dvec3 pivot(0.0);
    if (auto *mesh = qobject_cast<SceneObject3D *>(part))
        pivot = mesh->pivotOffsetAttribute().get();
    glm::dmat3 linear = r;
    if (fromAsset) {
        // (x, y, z) in metres with y up enters as (x, z, y) in scene units.
        const glm::dmat3 swap(10000.0, 0, 0, 0, 0, 10000.0, 0, 10000.0, 0);
        linear = r * swap;
    }
    glm::dvec3 offset = t - r * pivot;
    if (mirrored) {
        for (int col = 0; col < 3; ++col)
            linear[col][2] = -linear[col][2];
        offset.z = -offset.z;
    }
    const double smoothAngle = fromAsset ? std::numbers::pi / 3.0 : 1.4835298641951802;
    const ProjectedLineArtCache::LookupResult found = ProjectedLineArtCache::instance()->lookup(
        key, linear, smoothAngle, vertices, rigMember, isolineSpacing, fromAsset);
    return PlacedArt{found.art, offset, found.cos, found.sin};
}

PlacedArt classifyMeshPart(SceneObject3D *part, DocumentAssetStore *store, bool mirrored)
{
    if (!part)
        return {};
    const bool diagnostics = projectedCacheDiagnostics();
    QElapsedTimer total;
    if (diagnostics)
        total.start();
    const std::vector<glm::dvec3> &stored = part->meshVerticesAttribute().get();
    const QString assetId = part->meshAssetIdAttribute().get();
    MeshSoupCache::Soup soup;
    if (stored.empty() && !assetId.isEmpty() && store) {
        soup = MeshSoupCache::instance()->soupFor(
            assetId, part->meshFormatAttribute().get(), part->meshPartKeyAttribute().get(), [store, assetId] {
                const auto image = std::dynamic_pointer_cast<ImageAsset>(store->asset(assetId));
                return image ? image->data() : QByteArray();
            });
    }
    const qint64 soupNs = diagnostics ? total.nsecsElapsed() : 0;
    const std::vector<glm::dvec3> *vertices = nullptr;
    ProjectedLineArtCache::MeshKey key;
    double isolineSpacing = -1.0;
    bool fromAsset = false;
    if (soup) {
        if (soup->empty())
            return {};
        vertices = soup.get();
        key = ProjectedLineArtCache::MeshKey::identity(soup.get());
        isolineSpacing = 0.0;
        fromAsset = true;
    } else {
        if (stored.empty())
            return {};
        vertices = &stored;
        key = ProjectedLineArtCache::MeshKey::fromHash(part->meshHash());
    }
    const bool rigMember = qobject_cast<RigMemberObject *>(part->parentGroupLink().target()) != nullptr;
    QElapsedTimer classify;
    if (diagnostics)
        classify.start();
    PlacedArt placed = projectMeshPart(part, *vertices, key, rigMember, mirrored, isolineSpacing, fromAsset);
    if (diagnostics) {
        qInfo().noquote()
            << QStringLiteral("[placement-diag] stage=projection asset=%1 soup_ms=%2 classify_ms=%3 total_ms=%4 triangles=%5")
                   .arg(assetId.isEmpty() ? QStringLiteral("generated") : assetId,
                        QString::number(double(soupNs) / 1e6, 'f', 3),
                        QString::number(double(classify.nsecsElapsed()) / 1e6, 'f', 3),
                        QString::number(double(total.nsecsElapsed()) / 1e6, 'f', 3))
                   .arg(qulonglong(vertices->size() / 3));
    }
    return placed;
}

PlacedArt trussMemberArt(SceneObject *part, bool mirrored)
{
    auto *member = part ? qobject_cast<RigMemberObject *>(part->parentGroupLink().target()) : nullptr;
    if (!member || member->memberKind() != RigMemberKind::Truss)
        return {};
    const std::vector<glm::dvec3> mesh = trussMesh(int(member->crossSection()), member->length(), member->width(),
                                                   member->height(), member->chordDiameter());
    if (mesh.empty())
        return {};
    return projectMeshPart(part, mesh, ProjectedLineArtCache::MeshKey::content(mesh), true, mirrored, -1.0, false);
}

namespace {

bool projectedCacheIsMeshPart(const SceneObject3D *mesh)
{
    return !mesh->meshVerticesAttribute().get().empty() || !mesh->meshAssetIdAttribute().get().isEmpty();
}

void projectedCacheCollectParts(const SceneGroup *group, int depth, QList<SceneObject3D *> &parts)
{
    for (DocumentObject *child : group->childrenLinks().targets()) {
        if (!child || depth > 16)
            continue;
        if (auto *mesh = qobject_cast<SceneObject3D *>(child)) {
            if (projectedCacheIsMeshPart(mesh))
                parts.append(mesh);
        } else if (auto *inner = qobject_cast<SceneGroup *>(child)) {
            projectedCacheCollectParts(inner, depth + 1, parts);
        }
    }
}

} // namespace

QList<SceneObject3D *> meshPartsOf(QObject *object)
{
    QList<SceneObject3D *> parts;
    if (auto *mesh = qobject_cast<SceneObject3D *>(object)) {
        if (projectedCacheIsMeshPart(mesh))
            parts.append(mesh);
    } else if (auto *group = qobject_cast<SceneGroup *>(object)) {
        projectedCacheCollectParts(group, 1, parts);
    }
    return parts;
}

} // namespace Vorn
