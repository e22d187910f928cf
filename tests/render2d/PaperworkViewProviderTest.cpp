// Paperwork providers: the classic title block laid out from its attributes and
// its sheet's name, scale bar and annotation children kept current (and the
// annotation's leader), a dimension's warning frame when its viewport
// attachment breaks, a placed title block rebuilt for its settings but not for
// a move and held back while a transaction is open, and a schedule table whose
// member set follows transactions incrementally.

#include "ProviderTestSupport.h"

#include "render2d/AnnotationViewProvider.h"
#include "render2d/DimensionViewProvider.h"
#include "render2d/ScheduleTableViewProvider.h"
#include "render2d/TitleBlockInstanceViewProvider.h"
#include "scene/data/Annotation.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/ScaleBar.h"
#include "scene/data/ScheduleObject.h"
#include "scene/data/ScheduleTableObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/TextObject.h"
#include "scene/data/TitleBlock.h"
#include "scene/data/TitleBlockInstance.h"
#include "scene/data/TitleBlockLayout.h"
#include "scene/data/Viewport.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ProviderTest::Scene;

TEST(PaperworkViewProviderTest, TitleBlockFollowsItsAttributesAndSheet)
{
    Scene scene;
    auto *sheet = scene.make<Vorn::PaperProperties>([](Vorn::PaperProperties &p) {
        p.labelAttribute().set(QStringLiteral("Sheet 1"));
    });
    Vorn::TitleBlock *block = nullptr;
    scene.edit([&] {
        block = scene.document.createObject<Vorn::TitleBlock>();
        block->createChildren(&scene.document);
        block->sheetLink().set(sheet);
    });
    const std::vector<Vorn::DocumentObject *> children = block->childrenLinks().targets();
    ASSERT_EQ(children.size(), 13u);
    // Model space, text height 35: 980 x 336.
    EXPECT_EQ(scene.primary(children[0])->path.boundingRect(), QRectF(0, 0, 980, 336));
    auto *title = qobject_cast<Vorn::TextObject *>(children[6]);
    EXPECT_TRUE(title->richTextAttribute().get().contains(QStringLiteral(">Sheet 1<")));
    scene.edit([&] { sheet->labelAttribute().set(QStringLiteral("Rigging <A&B>")); });
    EXPECT_TRUE(title->richTextAttribute().get().contains(QStringLiteral("Rigging &lt;A&amp;B&gt;")));
    scene.edit([&] { block->textHeightAttribute().set(0.0); }); // laid out as 35
    EXPECT_EQ(scene.primary(children[0])->path.boundingRect(), QRectF(0, 0, 980, 336));
    scene.edit([&] { block->textHeightAttribute().set(70.0); });
    EXPECT_EQ(scene.primary(children[0])->path.boundingRect(), QRectF(0, 0, 1960, 672));
}

TEST(PaperworkViewProviderTest, ScaleBarAndAnnotationChildren)
{
    Scene scene;
    Vorn::ScaleBar *bar = nullptr;
    Vorn::Annotation *note = nullptr;
    scene.edit([&] {
        bar = scene.document.createObject<Vorn::ScaleBar>();
        bar->createChildren(&scene.document);
        note = scene.document.createObject<Vorn::Annotation>();
        note->createChildren(&scene.document);
    });
    std::vector<Vorn::DocumentObject *> parts = bar->childrenLinks().targets();
    ASSERT_EQ(parts.size(), 61u);
    EXPECT_EQ(scene.primary(parts[4])->path.boundingRect(), QRectF(40000, 0, 10000, 100));
    EXPECT_TRUE(scene.primary(parts[5])->path.isEmpty());
    EXPECT_TRUE(qobject_cast<Vorn::TextObject *>(parts[25])->richTextAttribute().get().contains(QStringLiteral("5 m")));
    scene.edit([&] { bar->totalLengthAttribute().set(25000.0); });
    EXPECT_EQ(scene.primary(parts[2])->path.boundingRect(), QRectF(20000, 0, 5000, 100));
    EXPECT_TRUE(qobject_cast<Vorn::TextObject *>(parts[23])->richTextAttribute().get().contains(QStringLiteral("2.5 m")));

    const std::vector<Vorn::DocumentObject *> noteParts = note->childrenLinks().targets();
    EXPECT_EQ(scene.primary(noteParts[0])->path.boundingRect(), QRectF(0, 0, 900, 200));
    auto *provider = qobject_cast<Vorn::AnnotationViewProvider *>(scene.providers.provider(note->id()));
    EXPECT_TRUE(provider->leaderRenderableIds().isEmpty()); // a box has no leader
    scene.edit([&] {
        note->shapeAttribute().set(3);
        note->leader().objectEnd.set(1);
    });
    EXPECT_EQ(provider->leaderRenderableIds().size(), 2); // line and filled arrow
}

TEST(PaperworkViewProviderTest, DimensionWarningFrame)
{
    Scene scene;
    auto *viewport = scene.make<Vorn::Viewport>();
    Vorn::DimensionLinearObject *dimension = nullptr;
    scene.edit([&] {
        dimension = scene.document.createObject<Vorn::DimensionLinearObject>();
        dimension->point2Attribute().set(1000, 0, 0);
        dimension->linePointAttribute().set(500, -200, 0);
        dimension->createParts(&scene.document);
    });
    auto *provider = qobject_cast<Vorn::DimensionViewProvider *>(scene.providers.provider(dimension->id()));
    ASSERT_NE(provider, nullptr);
    scene.edit([&] { dimension->endpoint(1).valid.set(false); }); // no viewport: never a frame
    EXPECT_FALSE(provider->frameShown());
    scene.edit([&] {
        dimension->endpoint(0).viewport.set(viewport);
        dimension->endpoint(0).valid.set(true);
    });
    EXPECT_TRUE(provider->frameShown());
    const Vorn::Renderable2D *frame = scene.renderer.getRenderable(provider->frameId(), false);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->path.boundingRect(), dimension->boundingRect().adjusted(-80, -80, 80, 80));
    EXPECT_EQ(frame->strokeDash, 1);
    scene.edit([&] { dimension->endpoint(1).valid.set(true); });
    EXPECT_FALSE(provider->frameShown());
    EXPECT_EQ(scene.renderer.getRenderable(provider->frameId(), false), nullptr);
}

int paperworkRebuilds = 0;

void paperworkCountingRebuild(Vorn::TitleBlockInstance &, Vorn::Document &, const QString &)
{
    ++paperworkRebuilds;
}

TEST(PaperworkViewProviderTest, PlacedTitleBlockRebuildsForSettingsNotMoves)
{
    Scene scene;
    Vorn::TitleBlockInstance::rebuildHook() = &paperworkCountingRebuild;
    paperworkRebuilds = 0;
    auto *sheet = scene.make<Vorn::PaperProperties>();
    auto *layout = scene.make<Vorn::TitleBlockLayout>();
    auto *instance = scene.make<Vorn::TitleBlockInstance>([&](Vorn::TitleBlockInstance &t) {
        t.sheetLink().set(sheet);
        t.layoutLink().set(layout);
    });
    EXPECT_EQ(paperworkRebuilds, 0); // deferred
    QCoreApplication::processEvents();
    EXPECT_EQ(paperworkRebuilds, 1); // built although it only rebuilds when empty

    scene.edit([&] { instance->locationAttribute().set(500, 500, 0); });
    QCoreApplication::processEvents();
    EXPECT_EQ(paperworkRebuilds, 1);

    Vorn::DesignLayer *layer = scene.document.addDesignLayer(QStringLiteral("Paper"));
    scene.document.openTransaction(QStringLiteral("Layer"));
    instance->designLayerLink().set(layer);
    QCoreApplication::processEvents();
    EXPECT_EQ(paperworkRebuilds, 1); // held back while the transaction is open
    scene.document.commitTransaction();
    EXPECT_TRUE(QTest::qWaitFor([] { return paperworkRebuilds >= 2; }, 5000));
    EXPECT_EQ(paperworkRebuilds, 2);
    scene.providers.clear();
    Vorn::TitleBlockInstance::rebuildHook() = nullptr;
}

TEST(PaperworkViewProviderTest, ScheduleMembersFollowTransactions)
{
    Scene scene;
    Vorn::ObjectType *truss = scene.document.addObjectType(QStringLiteral("Truss"));
    auto *schedule = scene.make<Vorn::ScheduleObject>([](Vorn::ScheduleObject &s) {
        s.objectTypeAttribute().set(QStringLiteral("Truss"));
    });
    auto makeTruss = [&] {
        return scene.make<Vorn::LineObject>([&](Vorn::LineObject &l) { l.objectTypeLink().set(truss); });
    };
    Vorn::LineObject *a = makeTruss();
    auto *table = scene.make<Vorn::ScheduleTableObject>([&](Vorn::ScheduleTableObject &t) {
        t.scheduleLink().set(schedule);
    });
    QCoreApplication::processEvents();
    auto *provider = qobject_cast<Vorn::ScheduleTableViewProvider *>(scene.providers.provider(table->id()));
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->members().orderedIds(), QList<Vorn::UniqueId>{a->id()});
    EXPECT_EQ(table->lastResult().rows.size(), 1);

    Vorn::LineObject *b = makeTruss();
    QCoreApplication::processEvents();
    EXPECT_EQ(provider->members().size(), 2);
    EXPECT_EQ(table->lastResult().rows.size(), 2);

    // Put into a group: no longer a member.
    scene.edit([&] {
        auto *group = scene.document.createObject<Vorn::SceneGroup>();
        group->appendChild(b);
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(provider->members().contains(a->id()));
    EXPECT_FALSE(provider->members().contains(b->id()));

    // A source change re-scans at the next refresh after the transaction.
    scene.edit([&] { schedule->objectTypeAttribute().set(QStringLiteral("Scenery")); });
    QCoreApplication::processEvents();
    EXPECT_EQ(provider->members().size(), 0);
    scene.edit([&] { schedule->objectTypeAttribute().set(QStringLiteral("Truss")); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(provider->members().contains(a->id()));
    const int applied = table->appliedCount();
    const Vorn::UniqueId removedId = a->id();
    scene.edit([&] { scene.document.removeObject(removedId); });
    QCoreApplication::processEvents();
    EXPECT_FALSE(provider->members().contains(removedId));
    EXPECT_GT(table->appliedCount(), applied);
}

} // namespace
