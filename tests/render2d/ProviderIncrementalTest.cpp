// Providers follow the model: over several seeds of random edit sequences
// (geometry, stroke, fill, visibility, layer opacity and stacking, sort keys,
// grouping, removal, undo and redo) the renderables kept current edit by edit
// equal the renderables built fresh from the document, field by field
// (outline, z and band, fill, stroke, visibility, opacity). The incremental
// path is the one taken: an edit rebuilds only the providers it touches, and
// renderables of untouched objects are never made again.

#include "ProviderTestSupport.h"

#include "render2d/ViewProviderPhaseTiming.h"
#include "scene/data/ArcObject.h"
#include "scene/data/CircleObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SortKey.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using ProviderTest::Scene;

// The fields a provider writes, compared between two renderers.
std::string incrementalDifference(const Vorn::Renderable2D &a, const Vorn::Renderable2D &b)
{
    auto rect = [](const QRectF &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    if (a.path != b.path)
        return "path " + rect(a.path.boundingRect()) + " vs " + rect(b.path.boundingRect());
    if (!(a.z == b.z) || a.zBand != b.zBand)
        return "z " + std::to_string(a.z) + " vs " + std::to_string(b.z);
    // Without a fill the fill colour is left as it was: it draws nothing.
    if (a.fillMode != b.fillMode || (a.fillMode == 1 && a.fillColor != b.fillColor)
        || (a.fillMode != 0 && a.fillOpacity != b.fillOpacity))
        return "fill " + std::to_string(a.fillMode) + " " + a.fillColor.name(QColor::HexArgb).toStdString() + " "
               + std::to_string(a.fillOpacity) + " vs " + std::to_string(b.fillMode) + " "
               + b.fillColor.name(QColor::HexArgb).toStdString() + " " + std::to_string(b.fillOpacity);
    if (a.strokeEnabled != b.strokeEnabled || a.strokeColor != b.strokeColor || a.strokeWidth != b.strokeWidth
        || a.strokeDash != b.strokeDash)
        return "stroke";
    if (a.visible != b.visible || a.opacity != b.opacity)
        return "visibility " + std::to_string(a.visible) + "/" + std::to_string(a.opacity) + " vs "
               + std::to_string(b.visible) + "/" + std::to_string(b.opacity);
    if (a.hasCenter != b.hasCenter || (a.hasCenter && a.center != b.center))
        return "fill apex";
    return {};
}

class ProviderIncrementalTest : public ::testing::TestWithParam<unsigned>
{
protected:
    void SetUp() override
    {
        rng.seed(GetParam());
        for (int i = 0; i < 3; ++i)
            layers.append(scene.document.addDesignLayer(QStringLiteral("Layer %1").arg(i)));
        for (int i = 0; i < 36; ++i)
            addRandomObject(i);
    }

    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void addRandomObject(int i)
    {
        const double x = (i % 6) * 2000.0;
        const double y = (i / 6) * 2000.0;
        Vorn::DesignLayer *layer = layers[pick(layers.size())];
        auto style = [&](Vorn::SceneObject2D &o) {
            o.locationAttribute().set(x, y, 0);
            o.designLayerLink().set(layer);
            o.strokeFill().strokeWidth.set(uniform(0, 30));
            o.strokeFill().strokeColor.set(qint32(0xff000000u | quint32(rng() & 0xffffff)));
            o.strokeFill().fillColor.set(qint32(0xff000000u | quint32(rng() & 0xffffff)));
            o.strokeFill().fillOpacity.set(1.0);
        };
        switch (i % 5) {
        case 0:
            scene.make<Vorn::RectangleObject>([&](Vorn::RectangleObject &o) {
                style(o);
                o.corner2Attribute().set(uniform(100, 1500), uniform(100, 1500), 0);
            });
            break;
        case 1:
            scene.make<Vorn::LineObject>([&](Vorn::LineObject &o) {
                style(o);
                o.endPointAttribute().set(uniform(-900, 900), uniform(-900, 900), 0);
            });
            break;
        case 2:
            scene.make<Vorn::CircleObject>([&](Vorn::CircleObject &o) {
                style(o);
                o.radiusAttribute().set(uniform(50, 900));
            });
            break;
        case 3:
            scene.make<Vorn::PolylineObject>([&](Vorn::PolylineObject &o) {
                style(o);
                o.pointsAttribute().set({{0, 0, 0}, {uniform(200, 900), 0, 0}, {uniform(200, 900), uniform(200, 900), 0}});
                o.bulgesAttribute().set({uniform(-1, 1)});
                o.strokeFill().isClosed.set(pick(2) == 0);
            });
            break;
        default:
            scene.make<Vorn::ArcObject>([&](Vorn::ArcObject &o) {
                style(o);
                o.radiusAttribute().set(uniform(100, 900));
                o.endAngleAttribute().set(uniform(-6, 6));
                o.fillModeAttribute().set(pick(2));
            });
            break;
        }
    }

    QList<Vorn::SceneObject2D *> shapes() const
    {
        QList<Vorn::SceneObject2D *> out;
        for (const auto &o : scene.document.objects())
            if (auto *shape = qobject_cast<Vorn::SceneObject2D *>(o.get()))
                out.append(shape);
        return out;
    }

    QList<Vorn::SceneGroup *> groups() const
    {
        QList<Vorn::SceneGroup *> out;
        for (const auto &o : scene.document.objects())
            if (auto *group = qobject_cast<Vorn::SceneGroup *>(o.get()))
                out.append(group);
        return out;
    }

    // One random edit; `touched` is the one object it edited, or null when it
    // edited several, a layer, or undid or redid.
    void randomEdit(Vorn::SceneObject2D *&touched)
    {
        touched = nullptr;
        const QList<Vorn::SceneObject2D *> all = shapes();
        if (all.isEmpty())
            return;
        Vorn::SceneObject2D *o = all[pick(all.size())];
        const int kind = pick(12);
        if (kind == 10) {
            scene.document.undo();
            return;
        }
        if (kind == 11) {
            scene.document.redo();
            return;
        }
        scene.document.openTransaction(QStringLiteral("Random edit"));
        switch (kind) {
        case 0: {
            const glm::dvec3 at = o->locationAttribute().get();
            o->locationAttribute().set(at.x + uniform(-500, 500), at.y + uniform(-500, 500), 0);
            touched = o;
            break;
        }
        case 1:
            if (auto *rect = qobject_cast<Vorn::RectangleObject *>(o))
                rect->corner1Attribute().set(uniform(-800, 0), uniform(-800, 0), 0);
            else if (auto *circle = qobject_cast<Vorn::CircleObject *>(o))
                circle->radiusAttribute().set(uniform(0, 900));
            else if (auto *line = qobject_cast<Vorn::LineObject *>(o))
                line->startPointAttribute().set(uniform(-900, 0), uniform(-900, 0), 0);
            else
                o->rotationAttribute().set(0, 0, uniform(-3, 3));
            touched = o;
            break;
        case 2:
            o->strokeFill().strokeWidth.set(uniform(0, 40));
            o->strokeFill().strokeStyle.set(pick(6));
            o->strokeFill().strokeColor.set(qint32(0xff000000u | quint32(rng() & 0xffffff)));
            touched = o;
            break;
        case 3:
            o->strokeFill().fillColor.set(qint32(quint32(rng())));
            o->strokeFill().fillOpacity.set(uniform(0, 1));
            o->strokeFill().isClosed.set(pick(3) != 0);
            touched = o;
            break;
        case 4:
            o->visibleAttribute().set(!o->visibleAttribute().get());
            touched = o;
            break;
        case 5:
            layers[pick(layers.size())]->visibilityAttribute().set(pick(3) * 0.5);
            break;
        case 6:
            if (pick(2) == 0)
                layers[pick(layers.size())]->stackOrderAttribute().set(pick(300) - 20);
            else
                o->designLayerLink().set(layers[pick(layers.size())]);
            break;
        case 7:
            o->sortKeyAttribute().set(Vorn::sortKeyAfter(QString::number(pick(1000), 36)));
            touched = o;
            break;
        case 8: {
            if (pick(2) == 0 || groups().isEmpty()) {
                auto *group = scene.document.createObject<Vorn::SceneGroup>();
                for (int i = 0; i < 2; ++i) {
                    Vorn::SceneObject2D *member = all[pick(all.size())];
                    if (!member->parentGroupLink().target())
                        group->appendChild(member);
                }
                group->visibleAttribute().set(pick(4) != 0);
            } else {
                const QList<Vorn::SceneGroup *> existing = groups();
                Vorn::SceneGroup *group = existing[pick(existing.size())];
                scene.document.removeObject(group->id());
            }
            break;
        }
        default:
            scene.document.removeObject(o->id());
            break;
        }
        scene.document.commitTransaction();
    }

    // expectSameAsFresh: a renderer built fresh from the document holds the
    // same renderables with the same fields.
    void expectSameAsFresh(int step)
    {
        Vorn::Scene2DRenderer fresh;
        {
            Vorn::DocumentViewProviders freshProviders(&scene.document, &fresh);
            freshProviders.rebuild();
            ASSERT_EQ(fresh.renderables.size(), scene.renderer.renderables.size()) << "step " << step;
            for (const auto &[id, built] : fresh.renderables) {
                const Vorn::Renderable2D *kept = scene.renderer.getRenderable(id, false);
                ASSERT_NE(kept, nullptr) << "step " << step;
                const std::string difference = incrementalDifference(*kept, *built);
                EXPECT_TRUE(difference.empty()) << "step " << step << ": " << difference;
            }
        }
    }

    std::mt19937 rng;
    Scene scene;
    QList<Vorn::DesignLayer *> layers;
};

TEST_P(ProviderIncrementalTest, IncrementalUpdatesEqualAFreshBuild)
{
    Vorn::ViewProviderPhaseTiming &timing = Vorn::viewProviderPhaseTiming();
    timing.enabled = true;
    for (int step = 0; step < 80; ++step) {
        std::map<Vorn::UniqueId, quint64> sequences;
        for (const auto &[id, r] : scene.renderer.renderables)
            sequences.emplace(id, r->sequence);
        timing.reset();
        Vorn::SceneObject2D *touched = nullptr;
        randomEdit(touched);
        if (touched) {
            // One object edited: only its provider rebuilt (its attribute
            // setters may each announce a change).
            EXPECT_LE(timing.count, 4u) << "step " << step;
        }
        // Renderables of objects that stayed are the same records, never made again.
        for (const auto &[id, sequence] : sequences)
            if (const Vorn::Renderable2D *r = scene.renderer.getRenderable(id, false);
                r && scene.document.findObject(id) && !touched)
                EXPECT_EQ(r->sequence, sequence) << "step " << step;
        if (step % 8 == 7)
            expectSameAsFresh(step);
    }
    expectSameAsFresh(80);
    timing.enabled = false;
}

INSTANTIATE_TEST_SUITE_P(Seeds, ProviderIncrementalTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

} // namespace
