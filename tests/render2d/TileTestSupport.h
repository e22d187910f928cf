#pragma once

// Helpers of the tile tests: deterministic ids, records of every kind the
// tiles treat differently, and a canonical picture of the tile state (per
// tile the baked triangles, the arena and live members; the arena draw
// sequence; the lifted batch) so that an incrementally updated renderer can
// be compared with a full rebuild of the same scene.

#include "render2d/BakeRules.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/UniqueId.h"

#include <QPainterPath>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace TileTest {

inline Vorn::UniqueId fixedId(quint32 n)
{
    return Vorn::UniqueId(QUuid(n, 0x7a11, 0x4e00, 0x80, 0, 0, 0, 0, 0, 0, 1));
}

// Kinds of records, by how the tile code treats them.
enum Kind {
    OpaqueFill,       // merged into the tile's fill buffer
    TranslucentFill,  // fill arena, opaque stroke in the tile
    OpaqueLine,       // polyline stroke in the tile
    TranslucentLine,  // stroke arena
    Textured,         // drawn one by one, stroke baked
    TexturedOnly,     // drawn one by one, never baked
    HalfOpacity,      // both parts in the arenas through the record opacity
    Nothing,          // nothing to draw
    KindCount
};

struct RecordSpec
{
    Kind kind = OpaqueFill;
    QRectF rect;
    double z = 0.0;
    int shape = 0; // 0 rectangle, 1 ellipse, 2 zig-zag polyline
    QColor colour = QColor(200, 40, 40);
};

inline QPainterPath specPath(const RecordSpec &s)
{
    QPainterPath p;
    const QRectF &r = s.rect;
    if (s.kind == OpaqueLine || s.kind == TranslucentLine || s.shape == 2) {
        p.moveTo(r.topLeft());
        const int n = 3 + int(std::abs(r.width())) % 5;
        for (int i = 1; i <= n; ++i)
            p.lineTo(r.x() + r.width() * i / n, (i % 2) ? r.bottom() : r.top());
        if (s.kind != OpaqueLine && s.kind != TranslucentLine)
            p.closeSubpath();
    } else if (s.shape == 1) {
        p.addEllipse(r);
    } else {
        p.addRect(r);
    }
    return p;
}

// applySpec: writes the record's style fields and outline like a view provider.
inline void applySpec(Vorn::Renderable2D *rec, const RecordSpec &s)
{
    rec->setPath(specPath(s));
    rec->z = s.z;
    rec->fillMode = 0;
    rec->strokeEnabled = false;
    rec->opacity = 1.0;
    rec->fillOpacity = 1.0;
    QColor opaque = s.colour;
    opaque.setAlpha(255);
    QColor translucent = s.colour;
    translucent.setAlpha(128);
    rec->fillColor = opaque;
    rec->strokeColor = QColor(20, 20, 20);
    rec->strokeWidth = 1.0 + double(int(std::abs(s.rect.x())) % 3);
    switch (s.kind) {
    case OpaqueFill:
        rec->fillMode = 1;
        rec->strokeEnabled = s.shape == 1;
        break;
    case TranslucentFill:
        rec->fillMode = 1;
        rec->fillColor = translucent;
        rec->strokeEnabled = true;
        break;
    case OpaqueLine:
        rec->strokeEnabled = true;
        rec->strokeColor = opaque;
        break;
    case TranslucentLine:
        rec->strokeEnabled = true;
        rec->strokeColor = translucent;
        break;
    case Textured:
        rec->fillMode = 3;
        rec->strokeEnabled = true;
        break;
    case TexturedOnly:
        rec->fillMode = 3;
        break;
    case HalfOpacity:
        rec->fillMode = 1;
        rec->strokeEnabled = true;
        rec->opacity = 0.5;
        break;
    case Nothing:
    case KindCount:
        break;
    }
}

inline Vorn::Renderable2D *addRecord(Vorn::Scene2DRenderer &r, const Vorn::UniqueId &id, const RecordSpec &s)
{
    Vorn::Renderable2D *rec = r.getRenderable(id, true);
    applySpec(rec, s);
    r.renderableChanged(id);
    return rec;
}

inline std::string idText(const Vorn::Renderable2D *r)
{
    return r->id.toString().toStdString();
}

template <typename Vertex>
bool sameVertex(const Vertex &a, const Vertex &b)
{
    return std::memcmp(&a, &b, sizeof(Vertex)) == 0;
}

// Triangles of a baked part in index order, skipping triangles erased by a
// lift (all three vertices zero: real baked vertices carry a negative depth
// code, never 0).
template <typename Vertex>
std::vector<Vertex> liveTriangles(const QList<Vertex> &vertices, const QList<qint32> &indices)
{
    std::vector<Vertex> out;
    for (qsizetype i = 0; i + 2 < indices.size(); i += 3) {
        const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
        if (a.depth == 0.0f && b.depth == 0.0f && c.depth == 0.0f)
            continue;
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    }
    return out;
}

template <typename Vertex>
void compareVertexLists(std::ostringstream &diff, const std::string &what, const std::vector<Vertex> &a,
                        const std::vector<Vertex> &b)
{
    if (a.size() != b.size()) {
        diff << what << ": " << a.size() << " vs " << b.size() << " vertices\n";
        return;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!sameVertex(a[i], b[i])) {
            diff << what << ": vertex " << i << " differs\n";
            return;
        }
    }
}

// The members a frame would draw from the batch's lists.
inline std::set<std::string> shownArenaMembers(const Vorn::TileBatch &t)
{
    std::set<std::string> out;
    for (const Vorn::Renderable2D *r : t.arenaMembers) {
        if (r->isDrawable() && !r->lifted && Vorn::holdsArenaSlice(*r))
            out.insert(idText(r));
    }
    return out;
}

inline std::set<std::string> shownLive(const Vorn::TileBatch &t)
{
    std::set<std::string> out;
    for (const Vorn::Renderable2D *r : t.liveRenderables) {
        if (r->isDrawable() && !r->lifted && r->fillMode == 3)
            out.insert(idText(r));
    }
    return out;
}

inline bool hasShownContent(const Vorn::TileBatch &t)
{
    return !liveTriangles(t.fillVertices, t.fillIndices).empty()
        || !liveTriangles(t.strokeVertices, t.strokeIndices).empty() || !shownArenaMembers(t).empty()
        || !shownLive(t).empty();
}

inline void compareBatches(std::ostringstream &diff, const std::string &name, const Vorn::TileBatch &a,
                           const Vorn::TileBatch &b)
{
    compareVertexLists(diff, name + " fills", liveTriangles(a.fillVertices, a.fillIndices),
                       liveTriangles(b.fillVertices, b.fillIndices));
    compareVertexLists(diff, name + " strokes", liveTriangles(a.strokeVertices, a.strokeIndices),
                       liveTriangles(b.strokeVertices, b.strokeIndices));
    if (shownArenaMembers(a) != shownArenaMembers(b))
        diff << name << ": arena members differ\n";
    if (shownLive(a) != shownLive(b))
        diff << name << ": live members differ\n";
}

inline bool covers(const QRectF &outer, const QRectF &inner)
{
    const double eps = 1e-6 * std::max({1.0, std::abs(inner.x()), std::abs(inner.y())});
    return outer.left() <= inner.left() + eps && outer.top() <= inner.top() + eps
        && outer.right() >= inner.right() - eps && outer.bottom() >= inner.bottom() - eps;
}

inline std::vector<const Vorn::TileBatch *> allBatches(const Vorn::Scene2DRenderer &r)
{
    std::vector<const Vorn::TileBatch *> out;
    for (const auto &entry : r.tiles)
        out.push_back(&entry.second);
    return out;
}

// arenaSequence: the arena vertices in the order the index buffers draw them.
template <typename Vertex>
std::vector<Vertex> arenaSequence(const std::vector<Vertex> &arena, const std::vector<quint32> &indices)
{
    std::vector<Vertex> out;
    out.reserve(indices.size());
    for (quint32 i : indices)
        out.push_back(arena[i]);
    return out;
}

// compareTileState: empty when the incrementally updated renderer a draws
// the same as the fully rebuilt b (built from the same operations, so ids,
// slots and sequences agree); otherwise a description of the differences.
// Tile bounds of a may be larger (they only grow between bakes) but must
// cover every baked or textured member.
inline std::string compareTileState(Vorn::Scene2DRenderer &a, Vorn::Scene2DRenderer &b)
{
    std::ostringstream diff;
    std::set<qint64> keys;
    for (const auto &e : a.tiles) {
        if (hasShownContent(e.second))
            keys.insert(e.first);
    }
    for (const auto &e : b.tiles) {
        if (hasShownContent(e.second))
            keys.insert(e.first);
    }
    static const Vorn::TileBatch empty;
    for (qint64 key : keys) {
        const auto fa = a.tiles.find(key), fb = b.tiles.find(key);
        const Vorn::TileBatch &ta = fa == a.tiles.end() ? empty : fa->second;
        const Vorn::TileBatch &tb = fb == b.tiles.end() ? empty : fb->second;
        compareBatches(diff, "tile " + std::to_string(key), ta, tb);
    }
    compareBatches(diff, "oversized", a.oversizedTile, b.oversizedTile);
    if (a.liftApplied)
        compareBatches(diff, "lifted", a.liftedBatch, b.liftedBatch);

    for (const auto &e : a.tileMembers) {
        const Vorn::TileBatch *batch = e.first == Vorn::kTileOversized ? &a.oversizedTile : nullptr;
        if (!batch) {
            const auto found = a.tiles.find(e.first);
            batch = found == a.tiles.end() ? nullptr : &found->second;
        }
        for (const Vorn::Renderable2D *r : e.second) {
            // Baked and textured records alike: culling trusts the tile bounds.
            const bool drawn = Vorn::fillBakeable(*r) || Vorn::strokeBakeable(*r) || r->fillMode == 3;
            if (!drawn || !r->isDrawable() || r->lifted)
                continue;
            if (!batch || !covers(batch->bounds, r->bounds))
                diff << "tile bounds miss " << idText(r) << "\n";
        }
    }

    for (const auto &e : a.renderables) {
        const Vorn::Renderable2D *ra = e.second;
        const Vorn::Renderable2D *rb = b.getRenderable(e.first, false);
        if (!rb) {
            diff << "missing " << idText(ra) << "\n";
            continue;
        }
        if (ra->tileKey != rb->tileKey || ra->fillSlice.count != rb->fillSlice.count
            || ra->strokeSlice.count != rb->strokeSlice.count
            || (ra->fillSlice.count > 0 && ra->fillSlice.inTile != rb->fillSlice.inTile)
            || (ra->strokeSlice.count > 0 && ra->strokeSlice.inTile != rb->strokeSlice.inTile) || ra->fillArenaCount != rb->fillArenaCount
            || ra->strokeArenaCount != rb->strokeArenaCount || ra->fillIndexHash != rb->fillIndexHash)
            diff << "bake state of " << idText(ra) << " differs: key " << ra->tileKey << "/" << rb->tileKey
                 << " fill " << ra->fillSlice.count << (ra->fillSlice.inTile ? "t" : "a") << "/"
                 << rb->fillSlice.count << (rb->fillSlice.inTile ? "t" : "a") << " stroke " << ra->strokeSlice.count
                 << (ra->strokeSlice.inTile ? "t" : "a") << "/" << rb->strokeSlice.count
                 << (rb->strokeSlice.inTile ? "t" : "a") << " arena " << ra->fillArenaCount << ","
                 << ra->strokeArenaCount << "/" << rb->fillArenaCount << "," << rb->strokeArenaCount << " mode "
                 << ra->fillMode << " stroke " << ra->strokeEnabled << " vis " << ra->isDrawable() << "\n";
    }

    std::vector<quint32> fa, sa, fb, sb;
    a.arenaDrawIndices(allBatches(a), fa, sa);
    b.arenaDrawIndices(allBatches(b), fb, sb);
    compareVertexLists(diff, "fill arena draw", arenaSequence(a.fillArena, fa), arenaSequence(b.fillArena, fb));
    compareVertexLists(diff, "stroke arena draw", arenaSequence(a.strokeArena, sa), arenaSequence(b.strokeArena, sb));
    return diff.str();
}

// settle: tile updates until nothing is left for the next one (a failed
// in-place patch leaves its tile dirty for one more update).
inline void settle(Vorn::Scene2DRenderer &r, double dpr, const QRectF &visible = QRectF())
{
    for (int i = 0; i < 3; ++i) {
        r.updateTiles(nullptr, dpr, visible);
        if (r.dirtyTiles.empty() && !r.oversizedChanged)
            return;
    }
}

inline void fullRebuildOf(Vorn::Scene2DRenderer &r, double dpr)
{
    r.markFullRebuild();
    r.updateTiles(nullptr, dpr, QRectF());
}

} // namespace TileTest
