// Instancing: equal placed symbols, and equal meshes (fixture bodies, boxes),
// are drawn from one instance table with a row per placement and one draw
// per asset (not one per placement), still where each placement stands;
// truss lacing of any number of pieces is one table of one cylinder; small
// groups stay in the merged bake.

#include "Viewport3DTestSupport.h"

#include "scene/data/LineObject.h"
#include "view3d/scene/AssetInstanceTable.h"
#include "view3d/scene/SceneGeometry3D.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QQuick3DInstancing>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class Instancing : public Viewport3DFixture
{
protected:
    // A symbol of a green square 4 m wide and a line across it.
    Asset *symbol()
    {
        document->openTransaction(QStringLiteral("Symbol"));
        auto *asset = document->createObject<Asset>();
        auto *square = document->createObject<RectangleObject>();
        square->corner1Attribute().set(-20000, -20000, 0);
        square->corner2Attribute().set(20000, 20000, 0);
        square->strokeFill().fillColor.set(qint32(0xff20b040));
        square->strokeFill().fillOpacity.set(1.0);
        square->strokeFill().isClosed.set(true);
        auto *line = document->createObject<LineObject>();
        line->startPointAttribute().set(-20000, 0, 0);
        line->endPointAttribute().set(20000, 0, 0);
        for (SceneObject *o : {static_cast<SceneObject *>(square), static_cast<SceneObject *>(line)}) {
            asset->childObjectsAttribute().append(o);
            o->parentAssetLink().set(asset);
        }
        document->commitTransaction();
        return asset;
    }

    QList<Actor *> place(Asset *asset, int count, double y)
    {
        QList<Actor *> placed;
        document->openTransaction(QStringLiteral("Place"));
        for (int i = 0; i < count; ++i) {
            auto *actor = document->createObject<Actor>();
            actor->assetDefLink().set(asset);
            actor->locationAttribute().set(-300000.0 + 60000.0 * double(i % 11), y + 60000.0 * double(i / 11), 0.0);
            actor->rotationAttribute().set(0.0, 0.0, 0.3 * i);
            placed.append(actor);
        }
        document->commitTransaction();
        return placed;
    }

    // draws: the models of the main scene that draw something: every filled
    // chunk and instanced bucket, and the lacing's one cylinder model.
    int draws() const
    {
        int n = 0;
        for (int k = 0; k < Viewport3D::kChunkCount; ++k) {
            for (int bucket = 0; bucket < 4; ++bucket)
                n += viewport->chunkItem(bucket, k)->hasData() ? 1 : 0;
        }
        for (int i = 0; i < viewport->assetInstanceGroups().size(); ++i) {
            const AssetInstanceSlot &slot = viewport->instanceSlotList()[i];
            n += (slot.opaque->hasData() ? 1 : 0) + (slot.blend->hasData() ? 1 : 0) + (slot.edges->hasData() ? 1 : 0);
        }
        n += viewport->rigBraceTable() && viewport->rigBraceTable()->count() > 0 ? 1 : 0;
        return n;
    }
};

TEST_F(Instancing, EqualPlacementsShareOneTableAndOneDrawPerAsset)
{
    Asset *asset = symbol();
    const QList<Actor *> first = place(asset, 12, -100000.0);
    rebuild();
    ASSERT_EQ(viewport->assetInstanceGroups().size(), 1);
    AssetInstanceTable *table = viewport->instanceSlotList()[0].table;
    EXPECT_EQ(table->count(), 12);
    EXPECT_EQ(table->tableBytes().size(), 12 * qsizetype(sizeof(QQuick3DInstancing::InstanceTableEntry)));
    EXPECT_EQ(viewport->suppressedActorSet().size(), 12);
    const int drawsFor12 = draws();
    EXPECT_LE(drawsFor12, 3) << "the group's fills and edges, whatever the count";

    // Twice as many placements: the same draws, twice the rows.
    place(asset, 12, 20000.0);
    rebuild();
    ASSERT_EQ(viewport->assetInstanceGroups().size(), 1);
    EXPECT_EQ(viewport->instanceSlotList()[0].table->count(), 24);
    EXPECT_EQ(draws(), drawsFor12);
    for (int k = 0; k < Viewport3D::kChunkCount; ++k)
        EXPECT_FALSE(viewport->chunkItem(0, k)->hasData()) << "no placement is baked into the merged chunks";

    // Every placement is drawn where it stands (seen from above).
    const CameraProjection camera = setCamera(0.0, -89.99, 800000.0, {0.0, 0.0, 0.0}, true);
    const QImage image = grab().convertToFormat(QImage::Format_RGB32);
    for (Actor *actor : first) {
        const glm::dvec3 at = actor->locationAttribute().get();
        // A point inside the square, clear of the line through its middle.
        const double a = actor->rotationAttribute().get().z;
        const glm::dvec3 inside = at + glm::dvec3(-10000.0 * std::sin(a), 10000.0 * std::cos(a), 0.0);
        EXPECT_TRUE(colourAround(image, camera.project(inside), QColor(0x20, 0xb0, 0x40), 40))
            << "placement at " << at.x << ", " << at.y;
    }
}

TEST_F(Instancing, EqualMeshesShareOneTableAndOneDrawPerAsset)
{
    viewport->setRenderMode(0);
    // Long blue boxes, every other one turned a quarter about Z.
    std::vector<SceneObject3D *> boxes;
    const auto addBoxes = [&](int count, double y) {
        for (int i = 0; i < count; ++i) {
            SceneObject3D *box = boxSolid({-100000.0 + 25000.0 * (i % 4), y + 25000.0 * (i / 4), 0.0},
                                          {8000.0, 2000.0, 2000.0}, 0xff3050d0);
            document->openTransaction(QStringLiteral("Turn"));
            box->rotationAttribute().set(0.0, 0.0, (i % 2) * std::numbers::pi / 2.0);
            document->commitTransaction();
            boxes.push_back(box);
        }
    };
    addBoxes(12, -40000.0);
    rebuild();
    ASSERT_EQ(viewport->assetInstanceGroups().size(), 1);
    EXPECT_EQ(viewport->instanceSlotList()[0].table->count(), 12);
    const int drawsFor12 = draws();
    EXPECT_LE(drawsFor12, 3) << "the mesh's fills and edges, whatever the count";
    for (int k = 0; k < Viewport3D::kChunkCount; ++k)
        EXPECT_FALSE(viewport->chunkItem(0, k)->hasData()) << "no box is baked into the merged chunks";

    // Each box is drawn where it stands, turned as it is (seen from above):
    // blue 3 m along its long side, not 3 m along its short side.
    const CameraProjection camera = setCamera(0.0, -89.99, 300000.0, {-60000.0, 0.0, 0.0}, true);
    const QImage image = grab().convertToFormat(QImage::Format_RGB32);
    const auto blue = [&image](const QPointF &at) {
        const QColor c = image.pixelColor(at.toPoint());
        return c.blue() > c.red() + 60 && c.blue() > c.green() + 40;
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        const glm::dvec3 at = boxes[i]->locationAttribute().get();
        const glm::dvec3 along = i % 2 ? glm::dvec3(0.0, 3000.0, 0.0) : glm::dvec3(3000.0, 0.0, 0.0);
        const glm::dvec3 across = i % 2 ? glm::dvec3(3000.0, 0.0, 0.0) : glm::dvec3(0.0, 3000.0, 0.0);
        EXPECT_TRUE(blue(camera.project(at + along))) << "box " << i;
        EXPECT_FALSE(blue(camera.project(at + across))) << "box " << i;
    }

    // Twice as many: the same draws, twice the rows.
    addBoxes(12, 60000.0);
    rebuild();
    ASSERT_EQ(viewport->assetInstanceGroups().size(), 1);
    EXPECT_EQ(viewport->instanceSlotList()[0].table->count(), 24);
    EXPECT_EQ(draws(), drawsFor12);

    // Fixtures hung on truss are equal meshes too: one more table, a row
    // each; and so are the truss pieces they hang on.
    trussRun({0.0, 200000.0, 6000.0}, 5, 20000.0, 4);
    rebuild();
    ASSERT_EQ(viewport->assetInstanceGroups().size(), 3);
    QList<int> rows;
    for (int i = 0; i < 3; ++i)
        rows.append(viewport->instanceSlotList()[i].table->count());
    EXPECT_EQ(rows, QList<int>({24, 20, 5}));

    // Hidden-line art depends on where a mesh stands: that mode bakes them all.
    viewport->setRenderMode(1);
    rebuild();
    EXPECT_TRUE(viewport->assetInstanceGroups().isEmpty());
}

TEST_F(Instancing, FewPlacementsStayInTheMergedBake)
{
    Asset *asset = symbol();
    place(asset, 3, 0.0);
    rebuild();
    EXPECT_TRUE(viewport->assetInstanceGroups().isEmpty()) << "four placements are needed";
    EXPECT_TRUE(viewport->suppressedActorSet().isEmpty());
    bool baked = false;
    for (int k = 0; k < Viewport3D::kChunkCount; ++k)
        baked = baked || viewport->chunkItem(0, k)->hasData();
    EXPECT_TRUE(baked);
}

TEST_F(Instancing, TrussLacingIsOneTableOfOneCylinder)
{
    viewport->setRenderMode(0);
    const std::vector<RigMemberObject *> run = trussRun({0, 0, 6000}, 5, 20000, 0);
    rebuild();
    size_t braces = 0;
    for (RigMemberObject *member : run)
        braces += member->worldBraces().size();
    ASSERT_GT(braces, 5u);
    ASSERT_TRUE(viewport->rigBraceTable());
    EXPECT_EQ(size_t(viewport->rigBraceTable()->count()), braces);
    // Equal pieces share one table of their chords, a row each.
    ASSERT_EQ(viewport->assetInstanceGroups().size(), 1);
    EXPECT_EQ(viewport->instanceSlotList()[0].table->count(), 5);
    const int drawsFor5 = draws();
    trussRun({0, 40000, 6000}, 5, 20000, 0);
    trussRun({0, 80000, 6000}, 10, 20000, 0);
    rebuild();
    EXPECT_EQ(size_t(viewport->rigBraceTable()->count()), 4 * braces);
    ASSERT_EQ(viewport->assetInstanceGroups().size(), 1);
    EXPECT_EQ(viewport->instanceSlotList()[0].table->count(), 20);
    // The chords' fills and edges and the lacing's one model, however many
    // pieces there are; nothing of them in the merged chunks.
    EXPECT_EQ(draws(), drawsFor5);
    EXPECT_LE(draws(), 3);
    for (int k = 0; k < Viewport3D::kChunkCount; ++k)
        EXPECT_FALSE(viewport->chunkItem(0, k)->hasData()) << "no chord is baked into the merged chunks";

    // Each piece is drawn where it stands (seen from above), and a moved
    // piece where it went.
    const auto greyNear = [](const QImage &image, const QPointF &at) {
        for (int dy = -12; dy <= 12; ++dy) {
            for (int dx = -12; dx <= 12; ++dx) {
                const QPoint p = at.toPoint() + QPoint(dx, dy);
                if (image.rect().contains(p) && colourNear(image.pixelColor(p), QColor(150, 150, 150), 45))
                    return true;
            }
        }
        return false;
    };
    const CameraProjection camera = setCamera(0.0, -89.99, 400000.0, {100000.0, 40000.0, 6000.0}, true);
    QImage image = grab();
    for (double y : {0.0, 40000.0, 80000.0})
        EXPECT_TRUE(greyNear(image, camera.project({10000.0, y, 6000.0}))) << "the piece at y " << y;
    EXPECT_FALSE(greyNear(image, camera.project({10000.0, 20000.0, 6000.0}))) << "nothing between the runs";
    RigMemberObject *first = run.front();
    document->openTransaction(QStringLiteral("Move"));
    first->locationAttribute().set(first->locationAttribute().get() + glm::dvec3(0.0, 20000.0, 0.0));
    document->commitTransaction();
    rebuild();
    EXPECT_EQ(viewport->instanceSlotList()[0].table->count(), 20);
    image = grab();
    EXPECT_TRUE(greyNear(image, camera.project({10000.0, 20000.0, 6000.0}))) << "the moved piece is drawn where it went";

    // Hidden-line art depends on where a mesh stands: that mode bakes the
    // chords into the chunks again.
    viewport->setRenderMode(1);
    rebuild();
    EXPECT_TRUE(viewport->assetInstanceGroups().isEmpty());
    bool baked = false;
    for (int k = 0; k < Viewport3D::kChunkCount; ++k)
        baked = baked || viewport->chunkItem(3, k)->hasData() || viewport->chunkItem(0, k)->hasData();
    EXPECT_TRUE(baked);
}

} // namespace
