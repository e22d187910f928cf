// Actors: the proxy rectangle and the piece renderables (owner, pick and snap
// flags, block colours per actor from one shared flattening, text pieces and
// their hit area), a flattening shared by every actor on every canvas and made
// again once per asset change, item renderables re-made when their count
// changes, opacity override and z offset on every renderable.

#include "ProviderTestSupport.h"

#include "diagnostics/PerfCounters.h"
#include "render2d/ActorViewProvider.h"
#include "render2d/DerivedRenderableId.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/LineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using ProviderTest::Scene;

qint64 actorTestFlattenings()
{
    return Vorn::perf::snapshot().value(QStringLiteral("vp.actor.flatten")).count;
}

struct ActorTestSymbol
{
    Vorn::Asset *asset = nullptr;
    Vorn::LineObject *line = nullptr;
    Vorn::RectangleObject *box = nullptr;
    Vorn::TextObject *text = nullptr;
};

ActorTestSymbol actorTestSymbol(Scene &scene)
{
    ActorTestSymbol s;
    scene.edit([&] {
        s.asset = scene.document.createObject<Vorn::Asset>();
        s.line = scene.document.createObject<Vorn::LineObject>();
        s.line->endPointAttribute().set(100, 0, 0);
        s.line->strokeFill().strokeWidth.set(5);
        s.line->strokeFill().strokeInherited.set(true);
        s.box = scene.document.createObject<Vorn::RectangleObject>();
        s.box->corner1Attribute().set(0, -20, 0);
        s.box->corner2Attribute().set(40, 20, 0);
        s.box->strokeFill().fillColor.set(qint32(0xff00aa00));
        s.box->strokeFill().fillOpacity.set(1.0);
        s.text = scene.document.createObject<Vorn::TextObject>();
        s.text->richTextAttribute().set(QStringLiteral("<p>A</p>"));
        s.text->fontSizeAttribute().set(0.1);
        for (Vorn::SceneObject *o : {static_cast<Vorn::SceneObject *>(s.line), static_cast<Vorn::SceneObject *>(s.box),
                                     static_cast<Vorn::SceneObject *>(s.text)}) {
            s.asset->childObjectsAttribute().append(o);
            o->parentAssetLink().set(s.asset);
        }
    });
    return s;
}

Vorn::Actor *actorTestPlace(Scene &scene, Vorn::Asset *asset, double x, quint32 colour)
{
    return scene.make<Vorn::Actor>([&](Vorn::Actor &a) {
        a.assetDefLink().set(asset);
        a.locationAttribute().set(x, 0, 0);
        a.blockColorAttribute().set(qint32(colour));
    });
}

TEST(ActorViewProviderTest, PiecesProxyAndBlockColours)
{
    Scene scene;
    ActorTestSymbol symbol = actorTestSymbol(scene);
    Vorn::Actor *red = actorTestPlace(scene, symbol.asset, 1000, 0xffff0000);
    Vorn::Actor *blue = actorTestPlace(scene, symbol.asset, 2000, 0xff0000ff);

    auto piece = [&](const Vorn::Actor *a, quint32 k) {
        return scene.renderer.getRenderable(Vorn::derivedRenderableId(a->id(), k), false);
    };
    ASSERT_NE(piece(red, 1), nullptr);
    ASSERT_NE(piece(red, 3), nullptr);
    EXPECT_EQ(piece(red, 4), nullptr);
    EXPECT_EQ(piece(red, 1)->strokeColor, QColor(255, 0, 0)); // by block, per actor
    EXPECT_EQ(piece(blue, 1)->strokeColor, QColor(0, 0, 255));
    EXPECT_EQ(piece(red, 1)->path.boundingRect(), QRectF(1000, 0, 100, 0));
    EXPECT_EQ(piece(red, 2)->fillMode, 1);
    EXPECT_EQ(piece(red, 2)->fillColor, QColor(0, 0xaa, 0));
    EXPECT_TRUE(piece(red, 1)->noPick && piece(red, 1)->picksAsOwner && piece(red, 1)->noSnap);
    EXPECT_EQ(piece(red, 1)->ownerId, red->id());
    EXPECT_TRUE(piece(red, 1)->selectionOutlineHidden);
    // The text piece: no background, so its whole quad is the hit area.
    EXPECT_EQ(piece(red, 3)->fillMode, 3);
    EXPECT_TRUE(piece(red, 3)->hasImageQuad);
    EXPECT_TRUE(piece(red, 3)->imagePick);

    Vorn::Renderable2D *proxy = scene.primary(red);
    EXPECT_FALSE(proxy->noPick);
    EXPECT_EQ(proxy->fillMode, 0);
    EXPECT_FALSE(proxy->strokeEnabled);
    EXPECT_TRUE(proxy->path.boundingRect().contains(QRectF(1000, -20, 100, 40)));
    auto *provider = scene.providers.provider(red->id());
    provider->setSelected(true);
    EXPECT_TRUE(proxy->selected);
    provider->setSelectionOutlineHidden(true);
    EXPECT_FALSE(proxy->selected);

    provider->setOpacityOverride(0.0);
    EXPECT_FALSE(proxy->visible);
    EXPECT_FALSE(piece(red, 2)->visible);
    provider->setOpacityOverride(-1.0);
    EXPECT_TRUE(piece(red, 2)->visible);
    const double z = piece(red, 2)->z;
    provider->setZOffset(2000000.0);
    EXPECT_DOUBLE_EQ(piece(red, 2)->z, z + 2000000.0);
    EXPECT_DOUBLE_EQ(proxy->z, z + 2000000.0);
    EXPECT_EQ(proxy->zBand, piece(red, 2)->zBand);

    // Without an asset: no pieces, a 100 x 100 proxy around the location.
    Vorn::Actor *empty = actorTestPlace(scene, nullptr, 500, 0xff000000);
    EXPECT_EQ(scene.primary(empty)->path.boundingRect(), QRectF(450, -50, 100, 100));
    EXPECT_EQ(piece(empty, 1), nullptr);
}

TEST(ActorViewProviderTest, OneFlatteningPerAssetChangeAcrossCanvases)
{
    Vorn::ActorViewProvider::clearSymbolCaches();
    Scene scene;
    Vorn::Scene2DRenderer second;
    Vorn::DocumentViewProviders secondCanvas(&scene.document, &second);
    ActorTestSymbol symbol = actorTestSymbol(scene);
    Vorn::perf::reset();
    QList<Vorn::Actor *> actors;
    for (int i = 0; i < 50; ++i)
        actors.append(actorTestPlace(scene, symbol.asset, i * 300.0, 0xff000000));
    EXPECT_EQ(actorTestFlattenings(), 1);

    // Three pieces become two: one asset change, one flattening for all 50 x 2.
    QCoreApplication::processEvents(); // a new event-loop turn
    Vorn::perf::reset();
    scene.edit([&] {
        symbol.asset->childObjectsAttribute().remove(symbol.text);
        symbol.asset->nameAttribute().set(QStringLiteral("two pieces"));
    });
    EXPECT_EQ(actorTestFlattenings(), 1);
    for (Vorn::Actor *a : std::as_const(actors)) {
        auto *p = qobject_cast<Vorn::ActorViewProvider *>(scene.providers.provider(a->id()));
        ASSERT_EQ(p->itemIds().size(), 2);
        EXPECT_EQ(p->itemIds().last(), Vorn::derivedRenderableId(a->id(), 2));
        EXPECT_EQ(second.getRenderable(Vorn::derivedRenderableId(a->id(), 3), false), nullptr);
    }
    EXPECT_EQ(scene.renderer.getRenderable(Vorn::derivedRenderableId(actors.first()->id(), 3), false), nullptr);
}

} // namespace
