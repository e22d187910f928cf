// The scene follows the model: after every step of random edit sequences
// (add, move, rotate, resize, remove, undo, redo of 2D and 3D objects) the
// scene a viewport keeps up to date incrementally equals the scene a second
// viewport bakes from scratch from the same canvas and document: the
// geometry pushed into every scene item, the text faces, the instance
// tables, the text faces as the atlas pages draw them, the mesh model rows
// and the world boxes of the mesh objects. The
// incremental viewport re-bakes only what an edit touched. A text moved, or
// given new content, is drawn from its page exactly as a fresh bake draws
// it: the same corners and opacity, over the same pixels of its raster (a
// moved face is written straight over its old place in its page).

#include "Viewport3DTestSupport.h"

#include "view3d/scene/AssetInstanceTable.h"
#include "view3d/scene/MeshModelList.h"
#include "view3d/scene/SceneGeometry3D.h"
#include "view3d/scene/TextAtlas.h"
#include "view3d/scene/TextPageGeometry.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QRandomGenerator>

#include <functional>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

// A text face as its page draws it: the corners and the opacity of its
// four vertices, and the pixels of the page under its atlas coordinates.
using DrawnTextFace = std::pair<std::vector<float>, QByteArray>;

// Every face of the view's text pages, sorted (two atlases may pack the same
// rasters on other pages and places).
std::vector<DrawnTextFace> rebuildEquivalenceTextFaces(const Viewport3D &view)
{
    std::vector<DrawnTextFace> out;
    const int pages = view.textAtlas ? view.textAtlas->pageCount() : 0;
    constexpr int kFloats = 4 * 9; // four vertices of nine floats a face
    for (int p = 0; p < pages && p < view.textPageSlots.size(); ++p) {
        const QImage page = view.textAtlas->pageImage(p).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        const QByteArray bytes = view.textPageSlots[p].geometry->vertexData();
        const auto *v = reinterpret_cast<const float *>(bytes.constData());
        for (qsizetype f = 0; (f + 1) * kFloats * qsizetype(sizeof(float)) <= bytes.size(); ++f) {
            const float *face = v + f * kFloats;
            DrawnTextFace drawn;
            for (int c = 0; c < 4; ++c)
                drawn.first.insert(drawn.first.end(), {face[c * 9], face[c * 9 + 1], face[c * 9 + 2], face[c * 9 + 8]});
            // Top left (u0, v1), top right (u1, v1), bottom left (u0, v0).
            const double k = TextAtlas::kPageSize;
            const QPoint from(qRound(face[0 * 9 + 3] * k), qRound(face[2 * 9 + 4] * k));
            const QPoint to(qRound(face[1 * 9 + 3] * k), qRound(face[0 * 9 + 4] * k));
            const QImage raster = page.copy(QRect(from, to - QPoint(1, 1)));
            drawn.second = QByteArray(reinterpret_cast<const char *>(raster.constBits()), raster.sizeInBytes());
            drawn.second.prepend(QByteArray::number(raster.width()) + 'x' + QByteArray::number(raster.height()));
            out.push_back(std::move(drawn));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class RebuildEquivalence : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fresh = std::make_unique<Viewport3D>();
        fresh->setAttribute(Qt::WA_DontShowOnScreen);
        fresh->resize(640, 480);
        fresh->setDocument(document.get());
        fresh->setCanvasView(canvas.get());
        ASSERT_TRUE(fresh->sceneRoot());
    }
    void TearDown() override
    {
        fresh.reset();
        Viewport3DFixture::TearDown();
    }

    // bothRebuilt: the live view rebuilds incrementally; the fresh one forgets
    // everything and bakes again around the same render origin. Both first
    // raster every text still waiting (a shown view does so over its next
    // frames), so that a slow machine cannot leave a face out of one.
    void bothRebuilt()
    {
        QCoreApplication::processEvents();
        viewport->forceRebuildNow();
        fresh->invalidateBakeCache();
        fresh->bakeCache->clearChunks();
        fresh->renderOrigin = viewport->renderOrigin;
        fresh->renderOriginSet = viewport->renderOriginSet;
        fresh->forceRebuildNow();
    }

    void expectSameScene(const QString &step)
    {
        SCOPED_TRACE(step.toStdString());
        for (int k = 0; k < Viewport3D::kChunkCount; ++k) {
            for (int bucket = 0; bucket < 4; ++bucket) {
                SceneGeometry3D *a = viewport->chunkItem(bucket, k);
                SceneGeometry3D *b = fresh->chunkItem(bucket, k);
                ASSERT_TRUE(a && b);
                EXPECT_EQ(a->hasData(), b->hasData()) << "bucket " << bucket << " chunk " << k;
                EXPECT_TRUE(a->vertexBytes() == b->vertexBytes()) << "bucket " << bucket << " chunk " << k;
                EXPECT_TRUE(a->indexBytes() == b->indexBytes()) << "bucket " << bucket << " chunk " << k;
            }
        }
        // A face's raster revision names the image a bake drew, different
        // for every view that rasters the text itself.
        const auto faces = [](const QVariantList &quads) {
            QVariantList out;
            for (const QVariant &quad : quads) {
                QVariantMap map = quad.toMap();
                map.remove(QStringLiteral("rev"));
                out.append(map);
            }
            return out;
        };
        EXPECT_EQ(faces(viewport->textQuads()), faces(fresh->textQuads()));
        // The faces as the atlas pages draw them: corners and opacity, on
        // whichever page and place each atlas put the raster.
        const auto drawn = [](const QVariantList &pages) {
            std::vector<std::vector<float>> out;
            for (const QVariant &page : pages) {
                const auto *geometry =
                    qobject_cast<TextPageGeometry *>(page.toMap().value(QStringLiteral("geometry")).value<QObject *>());
                const QByteArray bytes = geometry ? geometry->vertexData() : QByteArray();
                const auto *v = reinterpret_cast<const float *>(bytes.constData());
                for (qsizetype f = 0; f + 4 * 36 <= bytes.size(); f += 4 * 36) {
                    std::vector<float> face;
                    for (int c = 0; c < 4; ++c) {
                        const float *vertex = v + f / 4 + c * 9;
                        face.insert(face.end(), {vertex[0], vertex[1], vertex[2], vertex[8]});
                    }
                    out.push_back(face);
                }
            }
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_EQ(drawn(viewport->textPages()), drawn(fresh->textPages()));
        ASSERT_TRUE(viewport->rigBraceTable() && fresh->rigBraceTable());
        EXPECT_TRUE(viewport->rigBraceTable()->tableBytes() == fresh->rigBraceTable()->tableBytes());
        ASSERT_EQ(viewport->assetInstanceGroups().size(), fresh->assetInstanceGroups().size());
        for (int i = 0; i < viewport->assetInstanceGroups().size(); ++i) {
            EXPECT_TRUE(viewport->instanceSlotList()[i].table->tableBytes()
                        == fresh->instanceSlotList()[i].table->tableBytes());
            EXPECT_TRUE(viewport->instanceSlotList()[i].opaque->vertexBytes()
                        == fresh->instanceSlotList()[i].opaque->vertexBytes());
        }
        EXPECT_EQ(viewport->suppressedActorSet(), fresh->suppressedActorSet());
        const auto &rowsA = viewport->meshModelList()->rows();
        const auto &rowsB = fresh->meshModelList()->rows();
        ASSERT_EQ(rowsA.size(), rowsB.size());
        for (size_t i = 0; i < rowsA.size(); ++i) {
            EXPECT_EQ(rowsA[i].key(), rowsB[i].key());
            EXPECT_TRUE(rowsA[i].sameTransform(rowsB[i]));
        }
        const auto &boxesA = viewport->meshObjectBoxList();
        const auto &boxesB = fresh->meshObjectBoxList();
        ASSERT_EQ(boxesA.size(), boxesB.size());
        for (size_t i = 0; i < boxesA.size(); ++i) {
            EXPECT_EQ(boxesA[i].objectId, boxesB[i].objectId);
            EXPECT_EQ(boxesA[i].min, boxesB[i].min);
            EXPECT_EQ(boxesA[i].max, boxesB[i].max);
        }
        EXPECT_EQ(viewport->sceneCenter(), fresh->sceneCenter());
        EXPECT_EQ(viewport->sceneRadius(), fresh->sceneRadius());
    }

    std::unique_ptr<Viewport3D> fresh;
};

TEST_F(RebuildEquivalence, RandomEditSequencesMatchAFreshBake)
{
    // Some fixed content so that single edits are small against the whole.
    for (int i = 0; i < 6; ++i)
        filledRectangle(QRectF(-60000 + i * 15000, 40000, 8000, 6000), 0xff4080c0);
    trussRun({-40000, -40000, 6000}, 4, 20000, 1);
    bothRebuilt();
    expectSameScene(QStringLiteral("start"));

    for (quint32 seed : {1u, 2u, 3u, 4u}) {
        // The first seeds in the hidden-line mode, the others shaded, where
        // the equal boxes and fixture bodies are drawn from instance tables.
        const int mode = seed <= 2 ? 1 : 0;
        viewport->setRenderMode(mode);
        fresh->setRenderMode(mode);
        QRandomGenerator random(seed);
        // A text among the edited objects: its face moves with it.
        QList<SceneObject *> mine{text(QPointF(-20000.0 * seed, 25000.0), QStringLiteral("Seed %1").arg(seed))};
        for (int step = 0; step < 18; ++step) {
            const int action = random.bounded(mine.isEmpty() ? 2 : 8);
            const auto place = [&random] {
                return QPointF(random.bounded(-50000, 50000), random.bounded(-30000, 30000));
            };
            QString what;
            switch (action) {
            case 0: {
                const QPointF at = place();
                mine.append(filledRectangle(QRectF(at, QSizeF(random.bounded(2000, 12000), random.bounded(2000, 12000))),
                                            0xff000000u | random.bounded(0x1000000u)));
                what = QStringLiteral("add rectangle");
                break;
            }
            case 1: {
                const QPointF at = place();
                mine.append(boxSolid({at.x(), at.y(), 2000.0}, {4000.0, 5000.0, 4000.0}, 0xffd08020));
                what = QStringLiteral("add box");
                break;
            }
            case 2: {
                SceneObject *o = mine[random.bounded(int(mine.size()))];
                document->openTransaction(QStringLiteral("Move"));
                const glm::dvec3 l = o->locationAttribute().get();
                o->locationAttribute().set(l + glm::dvec3(random.bounded(-5000, 5000), random.bounded(-5000, 5000), 0.0));
                document->commitTransaction();
                what = QStringLiteral("move");
                break;
            }
            case 3: {
                SceneObject *o = mine[random.bounded(int(mine.size()))];
                document->openTransaction(QStringLiteral("Rotate"));
                o->rotationAttribute().set(0.0, 0.0, random.bounded(360) * M_PI / 180.0);
                document->commitTransaction();
                what = QStringLiteral("rotate");
                break;
            }
            case 4: {
                SceneObject *o = mine[random.bounded(int(mine.size()))];
                document->openTransaction(QStringLiteral("Scale"));
                const double f = 0.5 + random.bounded(150) / 100.0;
                o->scaleAttribute().set(f, f, f);
                document->commitTransaction();
                what = QStringLiteral("resize");
                break;
            }
            case 5: {
                SceneObject *o = mine.takeAt(random.bounded(int(mine.size())));
                document->openTransaction(QStringLiteral("Delete"));
                document->removeObject(o->id());
                document->commitTransaction();
                what = QStringLiteral("remove");
                break;
            }
            case 6:
                document->undo();
                what = QStringLiteral("undo");
                break;
            default:
                document->redo();
                what = QStringLiteral("redo");
                break;
            }
            // Undo and redo recreate or delete objects: forget pointers that
            // are no longer in the document.
            mine.erase(std::remove_if(mine.begin(), mine.end(), [this](SceneObject *o) {
                           const auto &objects = document->objects();
                           return std::none_of(objects.begin(), objects.end(),
                                               [o](const auto &owned) { return owned.get() == o; });
                       }), mine.end());
            bothRebuilt();
            expectSameScene(QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(what));
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_F(RebuildEquivalence, OneEditRebakesOnlyWhatItTouched)
{
    for (int i = 0; i < 40; ++i)
        filledRectangle(QRectF(-60000 + (i % 10) * 12000, -20000 + (i / 10) * 12000, 8000, 6000), 0xff4080c0);
    auto *moved = filledRectangle(QRectF(0, 50000, 8000, 6000), 0xffc04040);
    bothRebuilt();
    const int everything = fresh->rebakedLastPass();
    ASSERT_GT(everything, 40);

    // The live view may rebuild by itself as the edit is announced; count
    // every pass it makes for this one edit.
    int rebaked = 0, chunks = 0, patched = 0, passes = 0, visited = 0;
    QObject::connect(viewport.get(), &Viewport3D::rebuildFinished, viewport.get(), [&] {
        rebaked += viewport->rebakedLastPass();
        visited += viewport->visitedLastPass();
        chunks += viewport->chunksRebuiltLastPass();
        patched += viewport->patchedLastPass();
        ++passes;
    });
    document->openTransaction(QStringLiteral("Move"));
    moved->locationAttribute().set(moved->locationAttribute().get() + glm::dvec3(1000.0, 0.0, 0.0));
    document->commitTransaction();
    bothRebuilt();
    expectSameScene(QStringLiteral("after the move"));
    EXPECT_GE(passes, 1);
    EXPECT_EQ(rebaked, 1) << "only the moved rectangle is baked again";
    EXPECT_EQ(patched, 1) << "the moved rectangle is written over its place in its chunk";
    EXPECT_EQ(chunks, 0) << "no chunk is merged again for a move";
    EXPECT_EQ(visited, 1) << "the pass starts from the last one and looks at the moved record only";
    EXPECT_GT(fresh->visitedLastPass(), 40) << "a fresh bake looks at every record";

    EXPECT_EQ(fresh->rebakedLastPass(), everything);

    // A removal does not fit the old places: only the chunk that held it is
    // merged again.
    chunks = patched = 0;
    document->openTransaction(QStringLiteral("Delete"));
    document->removeObject(moved->id());
    document->commitTransaction();
    bothRebuilt();
    expectSameScene(QStringLiteral("after the delete"));
    EXPECT_EQ(patched, 0);
    EXPECT_EQ(chunks, 1);
}

TEST_F(RebuildEquivalence, EditedTextsAreDrawnFromTheirPagesAsAFreshBakeDrawsThem)
{
    TextObject *first = text(QPointF(-30000.0, 20000.0), QStringLiteral("<p>First</p>"), 10.0);
    TextObject *second = text(QPointF(10000.0, -15000.0), QStringLiteral("<p>Second text</p>"), 10.0);
    TextObject *third = text(QPointF(-5000.0, -30000.0), QStringLiteral("<p>Third</p>"), 10.0);
    bothRebuilt();
    const std::vector<DrawnTextFace> start = rebuildEquivalenceTextFaces(*viewport);
    ASSERT_EQ(start.size(), 3u);
    ASSERT_TRUE(start == rebuildEquivalenceTextFaces(*fresh));

    // As the move tool ends a drag: the model moved while the canvas holds
    // its drawing still, then the canvas's drawings moved by the same amount,
    // rasters kept; the 3D view then writes the moved faces over their
    // places in the pages.
    const auto drag = [this](const QList<TextObject *> &texts, double dx, double dy) {
        document->openTransaction(QStringLiteral("Move"));
        canvas->onBulkRenderSuppress(true);
        QList<UniqueId> ids;
        for (TextObject *t : texts) {
            const glm::dvec3 at = t->topLeftAttribute().get();
            t->topLeftAttribute().set(at.x + dx, at.y + dy, at.z);
            ids.append(t->id());
        }
        canvas->onBulkRenderSuppress(false);
        canvas->onBulkRenderTransform(QTransform::fromTranslate(dx, dy), ids);
        document->commitTransaction();
    };
    // As a typed value or a script writes it: the canvas draws the text anew.
    const auto set = [this](const std::function<void()> &change) {
        document->openTransaction(QStringLiteral("Edit"));
        change();
        document->commitTransaction();
    };
    const struct
    {
        const char *step;
        std::function<void()> run;
    } steps[] = {
        {"drag one", [&] { drag({first}, 7000.0, -3000.0); }},
        {"drag another", [&] { drag({second}, -12000.0, 9000.0); }},
        {"drag two at once", [&] { drag({first, third}, 4000.0, 4000.0); }},
        {"move by value", [&] { set([&] { second->topLeftAttribute().set(20000.0, 0.0, 0.0); }); }},
        {"new content", [&] { set([&] { third->richTextAttribute().set(QStringLiteral("<p>Longer third</p>")); }); }},
        {"drag the new content", [&] { drag({third}, 1000.0, -6000.0); }},
        {"undo the drag", [&] { document->undo(); }},
        {"undo the content", [&] { document->undo(); }},
        {"redo", [&] { document->redo(); }},
    };
    std::vector<DrawnTextFace> last = start;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.run();
        bothRebuilt();
        const std::vector<DrawnTextFace> live = rebuildEquivalenceTextFaces(*viewport);
        EXPECT_TRUE(live != last) << "the step changed what is drawn";
        EXPECT_EQ(live.size(), 3u);
        EXPECT_TRUE(live == rebuildEquivalenceTextFaces(*fresh)) << "drawn as a fresh bake draws it";
        last = live;
    }
}

} // namespace


