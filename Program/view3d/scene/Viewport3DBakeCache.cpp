#include "view3d/scene/Viewport3DBakeCache.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

bool Viewport3DBakeEntry::isEmpty() const
{
    return !hasTextQuad && fillsOpaque.indices.empty() && fillsBlend.indices.empty() && edges.indices.empty()
        && edgeQuads.indices.empty() && hlParts.empty();
}

void Viewport3DBakeEntry::reset()
{
    fillsOpaque.clear();
    fillsBlend.clear();
    edges.clear();
    edgeQuads.clear();
    hlParts.clear();
    hasTextQuad = false;
    drawnByInstances = false;
    textQuad.clear();
    textImage = QImage();
    textKey.clear();
    std::fill(std::begin(box), std::end(box), 0.0f);
}

void Viewport3DBakeEntry::translate(double dx, double dy, double dz)
{
    const float rx = float(dx), ry = float(dz), rz = float(dy);
    fillsOpaque.translate(rx, ry, rz);
    fillsBlend.translate(rx, ry, rz);
    edges.translate(rx, ry, rz);
    edgeQuads.translate(rx, ry, rz);
    for (HlPart &part : hlParts) {
        part.placement.matrix[3][0] += dx;
        part.placement.matrix[3][1] += dy;
        part.placement.matrix[3][2] += dz;
    }
    box[0] += rx;
    box[1] += ry;
    box[2] += rz;
}

Viewport3DBakeEntry *Viewport3DBakeCache::renderableEntry(const UniqueId &id, bool create)
{
    auto found = renderableEntries.find(id);
    if (found != renderableEntries.end())
        return &found->second;
    if (!create)
        return nullptr;
    return &renderableEntries[id];
}

void Viewport3DBakeCache::clearEntries()
{
    kept.clear();
    renderableEntries.clear();
    meshEntries.clear();
}

void Viewport3DBakeCache::clearChunks()
{
    for (ChunkMembers &members : chunkMembers)
        ChunkMembers().swap(members);
    for (std::vector<ChunkSlot> &placed : chunkSlots)
        std::vector<ChunkSlot>().swap(placed);
    pushedOnce = false;
    kept.clear();
}

bool isSimilarityTransform(const glm::dmat4 &m, double *scale, double *handedness)
{
    const glm::dvec3 c0(m[0]), c1(m[1]), c2(m[2]);
    const double l0 = glm::length(c0), l1 = glm::length(c1), l2 = glm::length(c2);
    if (!(l0 >= 1e-12) || !(l1 >= 1e-12) || !(l2 >= 1e-12))
        return false;
    const double s = (l0 + l1 + l2) / 3.0;
    const double tol = 1e-6 * s;
    if (std::abs(l0 - s) > tol || std::abs(l1 - s) > tol || std::abs(l2 - s) > tol)
        return false;
    if (std::abs(glm::dot(c0, c1)) > tol * s || std::abs(glm::dot(c0, c2)) > tol * s
        || std::abs(glm::dot(c1, c2)) > tol * s)
        return false;
    if (scale)
        *scale = s;
    if (handedness)
        *handedness = glm::dot(c2, glm::cross(c0, c1)) < 0.0 ? -1.0 : 1.0;
    return true;
}

bool matricesEqual(const glm::dmat4 &a, const glm::dmat4 &b)
{
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!(a[c][r] == b[c][r]))
                return false;
        }
    }
    return true;
}

void computeSceneMetrics(const std::vector<SceneBox> &boxes, float centre[3], float *radius)
{
    centre[0] = centre[1] = centre[2] = 0.0f;
    *radius = 0.0f;
    if (boxes.empty())
        return;
    thread_local std::vector<float> scratchA;
    thread_local std::vector<float> scratchB;
    const size_t n = boxes.size();
    float lo[3] = {1e30f, 1e30f, 1e30f};
    float hi[3] = {-1e30f, -1e30f, -1e30f};
    const auto unite = [&](const SceneBox &b) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], b.c[k] - b.h[k]);
            hi[k] = std::max(hi[k], b.c[k] + b.h[k]);
        }
    };
    if (n <= 8) {
        for (const SceneBox &b : boxes)
            unite(b);
    } else {
        float median[3];
        for (int k = 0; k < 3; ++k) {
            scratchA.resize(n);
            for (size_t i = 0; i < n; ++i)
                scratchA[i] = boxes[i].c[k];
            std::nth_element(scratchA.begin(), scratchA.begin() + qsizetype(n / 2), scratchA.end());
            median[k] = scratchA[n / 2];
        }
        scratchB.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const SceneBox &b = boxes[i];
            float reach = 0.0f;
            for (int k = 0; k < 3; ++k)
                reach = std::max(reach, std::abs(b.c[k] - median[k]) + b.h[k]);
            scratchB[i] = reach;
        }
        scratchA = scratchB;
        const size_t k = std::min(n - 1, (9 * n) / 10);
        std::nth_element(scratchA.begin(), scratchA.begin() + qsizetype(k), scratchA.end());
        const float threshold = std::max(1.0f, 4.0f * scratchA[k]);
        for (size_t i = 0; i < n; ++i) {
            if (scratchB[i] <= threshold)
                unite(boxes[i]);
        }
    }
    if (!(lo[0] <= hi[0]))
        return;
    double d[3];
    double largest = 0.0;
    for (int k = 0; k < 3; ++k) {
        centre[k] = (lo[k] + hi[k]) * 0.5f;
        d[k] = double(hi[k]) - double(lo[k]);
        largest = std::max(largest, std::abs(d[k]));
    }
    if (largest == 0.0)
        return;
    *radius = float(largest * std::sqrt((d[0] / largest) * (d[0] / largest) + (d[1] / largest) * (d[1] / largest)
                                        + (d[2] / largest) * (d[2] / largest))
                    / 2.0);
}

} // namespace Vorn
