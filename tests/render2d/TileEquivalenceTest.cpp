// Incremental tile updates against full rebuilds. Two renderers receive the
// same seeded random edits (adds, moves inside and across tiles, rotations,
// scaling, colour, alpha, opacity, stacking and visibility changes, reshapes
// into any other kind, removals, re-adds under the same id, preview lifts); one brings its tiles
// up to date with the partial, in-place and lift paths, the other rebuilds
// everything each time. After every round both must draw the same: the same
// baked triangles per tile and in the oversized and lifted batches, the same
// arena and individually drawn members, the same bake state per record and
// the same arena vertices in the same draw order.

#include "TileTestSupport.h"

#include "render2d/GridCoordinates.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

using TileTest::Kind;
using TileTest::RecordSpec;
using Vorn::Renderable2D;
using Vorn::Scene2DRenderer;
using Vorn::UniqueId;

constexpr double kEquivalenceDpr = 1.5;

class TileDriver
{
public:
    explicit TileDriver(unsigned seed)
        : rng(seed)
    {
    }

    // Every edit goes to both renderers alike.
    template <typename Edit>
    void both(Edit edit)
    {
        edit(incremental);
        edit(reference);
    }

    RecordSpec randomSpec()
    {
        RecordSpec s;
        s.kind = Kind(pick(0, Kind::KindCount - 1));
        const bool big = pick(0, 19) == 0;
        std::uniform_real_distribution<double> pos(-70000.0, 70000.0);
        std::uniform_real_distribution<double> small(5.0, 900.0);
        std::uniform_real_distribution<double> large(17000.0, 40000.0);
        s.rect = QRectF(pos(rng), pos(rng), big ? large(rng) : small(rng), big ? large(rng) : small(rng));
        s.z = double(pick(0, 4));
        s.shape = pick(0, 2);
        s.colour = QColor(pick(0, 255), pick(0, 255), pick(0, 255));
        return s;
    }

    void addNew()
    {
        const UniqueId id = TileTest::fixedId(nextId++);
        const RecordSpec s = randomSpec();
        both([&](Scene2DRenderer &r) { TileTest::addRecord(r, id, s); });
        live.push_back(id);
    }

    void randomEdit()
    {
        if (live.empty()) {
            addNew();
            return;
        }
        const UniqueId id = live[size_t(pick(0, int(live.size()) - 1))];
        const Renderable2D *rec = incremental.getRenderable(id, false);
        switch (pick(0, 12)) {
        case 0:
            addNew();
            break;
        case 1:
        case 2: { // small moves stay in their tile mostly; some cross
            QList<UniqueId> ids{id};
            for (int n = pick(0, 3); n > 0; --n)
                ids.append(live[size_t(pick(0, int(live.size()) - 1))]);
            std::uniform_real_distribution<double> d(pick(0, 4) == 0 ? -30000.0 : -300.0,
                                                     pick(0, 4) == 0 ? 30000.0 : 300.0);
            const QTransform t = QTransform::fromTranslate(d(rng), d(rng));
            both([&](Scene2DRenderer &r) { r.transformRenderables(ids, t); });
            break;
        }
        case 3: { // rotation about the record's centre
            const QPointF c = rec->bounds.center();
            QTransform t;
            t.translate(c.x(), c.y());
            t.rotate(double(pick(1, 89)));
            t.translate(-c.x(), -c.y());
            both([&](Scene2DRenderer &r) { r.transformRenderables({id}, t); });
            break;
        }
        case 4: { // colour, keeping or toggling the alpha
            const int alpha = pick(0, 1) ? 255 : 128;
            const QColor c(pick(0, 255), pick(0, 255), pick(0, 255), alpha);
            const bool stroke = pick(0, 1) == 0;
            both([&](Scene2DRenderer &r) {
                Renderable2D *x = r.getRenderable(id, false);
                x->fillColor = c;
                if (x->strokeEnabled && stroke)
                    x->strokeColor = c;
                r.renderableChanged(id);
            });
            break;
        }
        case 5: {
            const double z = double(pick(-3, 6));
            both([&](Scene2DRenderer &r) {
                r.getRenderable(id, false)->z = z;
                r.renderableChanged(id);
            });
            break;
        }
        case 6: { // reshape, often into another kind (baked or drawn one by one)
            RecordSpec s = randomSpec();
            if (pick(0, 2) == 0)
                s.kind = kindOf(rec);
            if (pick(0, 1) == 0) // about the same centre: grows or shrinks inside its tile
                s.rect.moveCenter(rec->bounds.center());
            s.z = rec->z;
            both([&](Scene2DRenderer &r) { TileTest::addRecord(r, id, s); });
            break;
        }
        case 7: { // hide, or show again one hidden earlier (its tile may have been re-baked since)
            UniqueId target = id;
            if (!hidden.empty() && pick(0, 1) == 0) {
                const size_t at = size_t(pick(0, int(hidden.size()) - 1));
                target = hidden[at];
                hidden.erase(hidden.begin() + std::ptrdiff_t(at));
                if (!incremental.getRenderable(target, false))
                    break; // removed meanwhile
            }
            both([&](Scene2DRenderer &r) {
                Renderable2D *x = r.getRenderable(target, false);
                x->visible = !x->visible;
                r.renderableChanged(target);
            });
            if (!incremental.getRenderable(target, false)->visible)
                hidden.push_back(target);
            break;
        }
        case 8: {
            const double opacity = std::array<double, 3>{0.0, 0.5, 1.0}[size_t(pick(0, 2))];
            both([&](Scene2DRenderer &r) {
                r.getRenderable(id, false)->opacity = opacity;
                r.renderableChanged(id);
            });
            break;
        }
        case 9:
        case 10:
            both([&](Scene2DRenderer &r) { r.removeRenderable(id); });
            live.erase(std::find(live.begin(), live.end(), id));
            removed.push_back(id);
            break;
        case 11: {
            if (removed.empty())
                break;
            const size_t at = size_t(pick(0, int(removed.size()) - 1));
            const UniqueId back = removed[at];
            removed.erase(removed.begin() + std::ptrdiff_t(at));
            const RecordSpec s = randomSpec();
            both([&](Scene2DRenderer &r) { TileTest::addRecord(r, back, s); });
            live.push_back(back);
            break;
        }
        case 12: { // grows (or shrinks) about its centre, mostly staying in its tile
            const QPointF c = rec->bounds.center();
            const double f = std::array<double, 3>{0.5, 1.5, 3.0}[size_t(pick(0, 2))];
            QTransform t;
            t.translate(c.x(), c.y());
            t.scale(f, f);
            t.translate(-c.x(), -c.y());
            both([&](Scene2DRenderer &r) { r.transformRenderables({id}, t); });
            break;
        }
        }
    }

    static Kind kindOf(const Renderable2D *r)
    {
        if (r->fillMode == 3)
            return r->strokeEnabled ? TileTest::Textured : TileTest::TexturedOnly;
        if (r->fillMode == 1)
            return TileTest::OpaqueFill;
        return r->strokeEnabled ? TileTest::OpaqueLine : TileTest::Nothing;
    }

    // update: the incremental renderer through its normal tile updates (with
    // a view rectangle, so the first rebuild defers tiles), the reference
    // through a full rebuild of everything.
    void update()
    {
        TileTest::settle(incremental, kEquivalenceDpr, QRectF(-8000, -8000, 16000, 12000));
        TileTest::fullRebuildOf(reference, kEquivalenceDpr);
    }

    QList<UniqueId> someLiveIds(int n)
    {
        QList<UniqueId> ids;
        for (int i = 0; i < n && !live.empty(); ++i)
            ids.append(live[size_t(pick(0, int(live.size()) - 1))]);
        return ids;
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    std::mt19937 rng;
    Scene2DRenderer incremental;
    Scene2DRenderer reference;
    std::vector<UniqueId> live;
    std::vector<UniqueId> removed;
    std::vector<UniqueId> hidden;
    quint32 nextId = 1;
};

TEST(TileEquivalence, IncrementalUpdatesMatchFullRebuilds)
{
    for (unsigned seed : {1u, 7u, 42u, 2024u, 99991u}) {
        TileDriver d(seed);
        for (int i = 0; i < 160; ++i)
            d.addNew();
        d.update();
        ASSERT_TRUE(d.incremental.tilesDeferred || d.incremental.dirtyTiles.empty());
        ASSERT_EQ(TileTest::compareTileState(d.incremental, d.reference), "") << "seed " << seed << " initial";

        qint64 inPlace = 0, partial = 0;
        for (int round = 0; round < 60; ++round) {
            d.incremental.frameStats = {};
            for (int n = d.pick(1, 8); n > 0; --n)
                d.randomEdit();
            d.update();
            inPlace += d.incremental.frameStats.incrementalUpdates;
            partial += d.incremental.frameStats.partialRebuild;
            ASSERT_EQ(TileTest::compareTileState(d.incremental, d.reference), "")
                << "seed " << seed << " round " << round;

            if (round % 10 == 5) {
                // A preview lift, then the committed move the view providers report.
                const QList<UniqueId> ids = d.someLiveIds(4);
                bool lifted = false;
                d.both([&](Scene2DRenderer &r) { lifted = r.beginPreviewLift(ids); });
                d.update();
                if (lifted) {
                    ASSERT_TRUE(d.incremental.liftApplied);
                }
                ASSERT_EQ(TileTest::compareTileState(d.incremental, d.reference), "")
                    << "seed " << seed << " lift " << round;
                const QTransform t = QTransform::fromTranslate(d.pick(-500, 500), d.pick(-500, 500));
                d.both([&](Scene2DRenderer &r) {
                    r.endPreviewLift();
                    r.transformRenderables(ids, t);
                    for (const UniqueId &id : ids)
                        r.renderableChanged(id);
                });
                d.update();
                ASSERT_EQ(TileTest::compareTileState(d.incremental, d.reference), "")
                    << "seed " << seed << " lift end " << round;
            }
        }
        // The cheap paths were really taken.
        EXPECT_GT(inPlace, 0) << seed;
        EXPECT_GT(partial, 0) << seed;
    }
}

TEST(TileEquivalence, DeferredTilesFollowOneUpdateLater)
{
    TileDriver d(5);
    for (int i = 0; i < 300; ++i)
        d.addNew();
    d.incremental.updateTiles(nullptr, 1.0, QRectF(0, 0, 2000, 2000));
    ASSERT_TRUE(d.incremental.tilesDeferred);
    ASSERT_FALSE(d.incremental.dirtyTiles.empty());
    // Only the view range (one ring around the visible tile) was baked.
    for (const auto &entry : d.incremental.tiles) {
        EXPECT_LE(std::abs(Vorn::gridKeyColumn(entry.first)), 1);
        EXPECT_LE(std::abs(Vorn::gridKeyRow(entry.first)), 1);
    }
    d.incremental.updateTiles(nullptr, 1.0, QRectF(0, 0, 2000, 2000));
    EXPECT_FALSE(d.incremental.tilesDeferred);
    EXPECT_TRUE(d.incremental.dirtyTiles.empty());
    TileTest::fullRebuildOf(d.reference, 1.0);
    EXPECT_EQ(TileTest::compareTileState(d.incremental, d.reference), "");
}

} // namespace
