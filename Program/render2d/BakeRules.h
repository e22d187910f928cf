#pragma once

#include "render2d/BatchVertex.h"
#include "render2d/Renderable2D.h"
#include "render2d/TileGeometry.h"

#include <algorithm>

namespace Vorn {

// The rules by which a renderable's solid fill and stroke go into the baked
// batches, and the two vertex generators that write them. Shared by tile
// baking, the arena placement and the in-place rewrites, which must produce
// exactly the same vertices for an unchanged renderable. Everything here
// reads only the renderable, so baking threads may call it concurrently.

// bakeDepthCode: the depth a baked vertex carries: -(slot + 1), the slot's
// entry in the depth table.
inline float bakeDepthCode(const Renderable2D &r)
{
    return -float(qint64(r.slot) + 1);
}

// fillBakeable: a triangulated solid fill that is not projected content.
inline bool fillBakeable(const Renderable2D &r)
{
    return r.fillMode == 1 && !r.solidFill.indices.isEmpty() && !r.hasProjectedContent();
}

inline bool strokeBakeable(const Renderable2D &r)
{
    return r.strokeEnabled && !r.strokeMesh.indices.isEmpty() && !r.hasProjectedContent();
}

// fillOpaque / strokeOpaque: every alpha factor is at least 0.999, so the
// part can be merged into its tile and drawn in any order under depth test.
inline bool fillOpaque(const Renderable2D &r)
{
    return r.effectiveOpacity() >= 0.999 && r.fillOpacity >= 0.999 && r.fillColor.alphaF() >= 0.999f;
}

inline bool strokeOpaque(const Renderable2D &r)
{
    return r.strokeColor.alphaF() >= 0.999f && r.effectiveOpacity() >= 0.999;
}

inline bool holdsArenaSlice(const Renderable2D &r)
{
    return r.fillArenaOffset >= 0 || r.strokeArenaOffset >= 0;
}

// reserveForAppend: room for `extra` more elements, growing geometrically.
// An exact reserve per append would copy a tile's whole list for every
// renderable baked into it.
template <typename List>
void reserveForAppend(List &list, qsizetype extra)
{
    const qsizetype needed = qsizetype(list.size()) + extra;
    if (qsizetype(list.capacity()) < needed)
        list.reserve(std::max(needed, qsizetype(list.capacity()) * 2));
}

// appendOffsetIndices: the mesh's indices shifted by base.
template <typename Indices>
void appendOffsetIndices(Indices &indices, const QList<quint32> &mesh, qsizetype base)
{
    using Index = typename Indices::value_type;
    const qsizetype start = qsizetype(indices.size());
    reserveForAppend(indices, mesh.size());
    indices.resize(start + mesh.size());
    Index *out = indices.data() + start;
    for (qsizetype i = 0; i < mesh.size(); ++i)
        out[i] = Index(quint32(base) + mesh[i]);
}

// appendFillVertices: the solid fill as batched vertices with the fill
// colour and effective alpha, its indices offset by the list's old size.
// Works for QList and std::vector of any integer index type.
template <typename Vertices, typename Indices>
void appendFillVertices(const Renderable2D &r, Vertices &vertices, Indices &indices, float depthCode)
{
    const qsizetype base = qsizetype(vertices.size());
    const float alpha = float(double(r.fillColor.alphaF()) * r.fillOpacity * r.effectiveOpacity());
    const float red = r.fillColor.redF(), green = r.fillColor.greenF(), blue = r.fillColor.blueF();
    const QList<float> &xy = r.solidFill.vertices;
    const qsizetype count = xy.size() / 2;
    reserveForAppend(vertices, count);
    vertices.resize(base + count);
    FillBatchVertex *out = vertices.data() + base;
    for (qsizetype i = 0; i < count; ++i)
        out[i] = FillBatchVertex{xy[2 * i], xy[2 * i + 1], depthCode, red, green, blue, alpha};
    appendOffsetIndices(indices, r.solidFill.indices, base);
}

// appendStrokeVertices: the stroke mesh with colour, effective alpha and the
// half width in device pixels (the reason a pixel-ratio change re-bakes).
template <typename Vertices, typename Indices>
void appendStrokeVertices(const Renderable2D &r, Vertices &vertices, Indices &indices, float depthCode,
                          double devicePixelRatio)
{
    const qsizetype base = qsizetype(vertices.size());
    const float alpha = float(r.effectiveOpacity() * double(r.strokeColor.alphaF()));
    const float red = r.strokeColor.redF(), green = r.strokeColor.greenF(), blue = r.strokeColor.blueF();
    const float halfWidthPx = float(r.strokeWidth * 0.5 * devicePixelRatio);
    const QList<StrokeVertex> &mesh = r.strokeMesh.vertices;
    reserveForAppend(vertices, mesh.size());
    vertices.resize(base + mesh.size());
    StrokeBatchVertex *out = vertices.data() + base;
    for (qsizetype i = 0; i < mesh.size(); ++i) {
        const StrokeVertex &v = mesh[i];
        out[i] = StrokeBatchVertex{{v.segA[0], v.segA[1]}, {v.segB[0], v.segB[1]}, v.endSel, v.side, v.arc,
                                   red, green, blue, alpha, halfWidthPx, depthCode};
    }
    appendOffsetIndices(indices, r.strokeMesh.indices, base);
}

// BakeSize: an upper bound of what baking a set of renderables appends to a
// tile's lists (translucent parts counted too), so that a tile reserves its
// lists once instead of growing them while tens of megabytes of stroke
// vertices stream in.
struct BakeSize
{
    qsizetype fillVertices = 0;
    qsizetype fillIndices = 0;
    qsizetype strokeVertices = 0;
    qsizetype strokeIndices = 0;

    void add(const Renderable2D &r)
    {
        if (fillBakeable(r)) {
            fillVertices += r.solidFill.vertices.size() / 2;
            fillIndices += r.solidFill.indices.size();
        }
        if (strokeBakeable(r)) {
            strokeVertices += r.strokeMesh.vertices.size();
            strokeIndices += r.strokeMesh.indices.size();
        }
    }

    void reserveIn(TileGeometry &g) const
    {
        reserveForAppend(g.fillVertices, fillVertices);
        reserveForAppend(g.fillIndices, fillIndices);
        reserveForAppend(g.strokeVertices, strokeVertices);
        reserveForAppend(g.strokeIndices, strokeIndices);
    }
};

} // namespace Vorn
