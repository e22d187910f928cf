#include "render2d/ProjectionInk.h"

#include "render2d/Renderable2D.h"

#include <algorithm>

namespace Vorn {

namespace {

// inkPointDepth: where a point of projected depth z lands in the batch's
// depth range. Each stacking group owns one slice 1/G (the first group the
// farthest); inside it nearer geometry gets the smaller depth, successive
// renderables of a group are nudged nearer in a cycle, and edges sit the
// stroke bias nearer than faces so they win against their own faces.
float inkPointDepth(const InkParameters &p, double z, bool edge)
{
    if (!p.depthEnabled)
        return 0.0f;
    const double bandCount = std::max(p.bandCount, 1);
    const qint32 cycle = std::max(p.tieCycle, 1);
    double t = p.bandMinZ < p.bandMaxZ ? 1.0 - (z - p.bandMinZ) / (p.bandMaxZ - p.bandMinZ) : 0.5;
    t = t * (1.0 - p.tieRange) + p.tieRange - double(p.indexInBand % cycle) * double(p.tieStep);
    if (edge)
        t -= double(p.strokeBias);
    t = std::clamp(t, 0.0, 1.0);
    return float(((bandCount - 1.0 - double(p.bandIndex)) + t) / bandCount);
}

} // namespace

void InkZRange::include(double z)
{
    if (!valid) {
        min = max = z;
        valid = true;
        return;
    }
    min = std::min(min, z);
    max = std::max(max, z);
}

void InkZRange::include(const InkZRange &other)
{
    if (!other.valid)
        return;
    include(other.min);
    include(other.max);
}

InkZRange projectedZRange(const ProjectedGeometry &geometry)
{
    InkZRange range;
    for (const ProjectedVertex &v : geometry.vertices)
        range.include(v.z);
    for (const ProjectedGeometry::Line &s : geometry.lines) {
        range.include(s.start.z);
        range.include(s.end.z);
    }
    return range;
}

qint32 inkFaceVertexCount(const ProjectedGeometry &geometry)
{
    const qsizetype count = geometry.vertices.size();
    if (count == 0 || geometry.indices.isEmpty())
        return 0;
    for (quint32 index : geometry.indices) {
        if (qsizetype(index) >= count)
            return 0;
    }
    return qint32(count);
}

void appendInkGeometry(const Renderable2D &r, const InkParameters &p, std::vector<FillBatchVertex> &fillVertices,
                       std::vector<quint32> &fillIndices, std::vector<StrokeBatchVertex> &strokeVertices,
                       std::vector<quint32> &strokeIndices)
{
    if (!r.projected)
        return;
    const ProjectedGeometry &g = *r.projected;
    const double opacityProduct = r.opacity * r.opacityFactor;

    if (inkFaceVertexCount(g) > 0) {
        const float red = float(g.fillColour.redF());
        const float green = float(g.fillColour.greenF());
        const float blue = float(g.fillColour.blueF());
        const float alpha = float(g.fillColour.alphaF() * g.fillOpacity * opacityProduct);

        float minZ = g.vertices.first().z;
        float maxZ = minZ;
        for (const ProjectedVertex &v : g.vertices) {
            minZ = std::min(minZ, v.z);
            maxZ = std::max(maxZ, v.z);
        }
        const double spread = double(maxZ) - double(minZ);
        const bool shade = p.zShade > 0.0f && spread > 1e-6;

        const quint32 base = quint32(fillVertices.size());
        for (const ProjectedVertex &v : g.vertices) {
            // The lowest vertex is darkened by the full shade, the highest not at all.
            const float factor = shade ? float(1.0 - (1.0 - (double(v.z) - minZ) / spread) * p.zShade) : 1.0f;
            fillVertices.push_back({v.x, v.y, inkPointDepth(p, v.z, false), red * factor, green * factor,
                                    blue * factor, alpha});
        }
        // Only whole triangles: a stray trailing index would shift the
        // triangles of every renderable appended after this one.
        const qsizetype usable = g.indices.size() - g.indices.size() % 3;
        for (qsizetype i = 0; i < usable; ++i)
            fillIndices.push_back(base + g.indices.at(i));
    }

    // Strong lines are the object's outline seen from above (silhouettes,
    // contours): nothing of the object itself is above them, so they are
    // drawn at the height of its top; at their own height (a tube's
    // equator) the object's upper faces, within a pixel of them when it is
    // drawn small, would hide them. Other objects higher up still do.
    const InkZRange ownRange = projectedZRange(g);
    for (const ProjectedGeometry::Line &s : g.lines) {
        const quint32 b0 = quint32(strokeVertices.size());
        const float red = float(s.colour.redF());
        const float green = float(s.colour.greenF());
        const float blue = float(s.colour.blueF());
        const float alpha = float(s.colour.alphaF() * opacityProduct);
        const float halfWidth = float(double(s.width) * 0.5 * p.devicePixelRatio);
        const bool lifted = s.strong && ownRange.valid;
        const float depthA = inkPointDepth(p, lifted ? ownRange.max : s.start.z, true);
        const float depthB = inkPointDepth(p, lifted ? ownRange.max : s.end.z, true);
        static constexpr float corners[4][2] = {{0.0f, -1.0f}, {0.0f, 1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};
        for (const auto &corner : corners) {
            StrokeBatchVertex v;
            v.segA[0] = s.start.x;
            v.segA[1] = s.start.y;
            v.segB[0] = s.end.x;
            v.segB[1] = s.end.y;
            v.endSel = corner[0];
            v.side = corner[1];
            v.arc = 0.0f;
            v.r = red;
            v.g = green;
            v.b = blue;
            v.a = alpha;
            v.halfWidthPx = halfWidth;
            v.depth = corner[0] == 0.0f ? depthA : depthB;
            strokeVertices.push_back(v);
        }
        for (quint32 k : {0u, 1u, 2u, 2u, 1u, 3u})
            strokeIndices.push_back(b0 + k);
    }
}

} // namespace Vorn
