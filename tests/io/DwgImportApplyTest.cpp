// Drawings imported end to end: small DXF files written here go through the
// real import worker and the apply step, and land as scene objects with the
// drawing's Y axis flipped, lengths in scene units (0.1 mm) and several
// points kept about the centre of their bounds; the whole import is one undo
// step; a block that places itself is left out with a note.

#include "DwgApplyTestSupport.h"
#include "ImportTestSupport.h"
#include "io/DwgImporter.h"
#include "io/DwgUnits.h"
#include "render2d/SymbolFlattening.h"
#include "scene/data/Actor.h"
#include "scene/data/ArcObject.h"
#include "scene/data/Asset.h"
#include "scene/data/CircleObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/DimensionAlignedObject.h"
#include "scene/data/Document.h"
#include "scene/data/LeaderObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/TextObject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <numbers>

#ifdef VORN_IMPORT_WORKER

namespace {

struct DwgApplyCase
{
    const char *name;
    int insunits;
    QString blocks;
    QString entities;
    std::function<void(Vorn::Document &)> check;
};

TEST(DwgImportApply, EntityKindsLandAtTheirSceneGeometry)
{
    VornImportTest::ensureGuiApplication();
    const double pi = std::numbers::pi;
    const QList<DwgApplyCase> cases = {
        {"line in millimetres", 4, {}, QStringLiteral("0\nLINE\n8\nA-WALL\n10\n0\n20\n0\n11\n10\n21\n20\n"),
         [](Vorn::Document &document) {
             const auto lines = DwgApplyTest::all<Vorn::LineObject>(document);
             ASSERT_EQ(lines.size(), 1);
             DwgApplyTest::near(lines.first()->locationAttribute().get(), 50, -100);
             DwgApplyTest::near(lines.first()->startPointAttribute().get(), -50, 100);
             DwgApplyTest::near(lines.first()->endPointAttribute().get(), 50, -100);
             auto *type = qobject_cast<Vorn::ObjectType *>(lines.first()->objectTypeLink().target());
             ASSERT_NE(type, nullptr);
             EXPECT_EQ(type->path(), QStringLiteral("A-WALL"));
         }},
        {"circle in inches", 1, {}, QStringLiteral("0\nCIRCLE\n8\n0\n10\n5\n20\n7\n40\n2\n"),
         [](Vorn::Document &document) {
             const auto circles = DwgApplyTest::all<Vorn::CircleObject>(document);
             ASSERT_EQ(circles.size(), 1);
             DwgApplyTest::near(circles.first()->locationAttribute().get(), 1270, -1778);
             EXPECT_NEAR(circles.first()->radiusAttribute().get(), 508, 1e-9);
         }},
        {"arc across zero degrees", 4, {}, QStringLiteral("0\nARC\n8\n0\n10\n1\n20\n1\n40\n3\n50\n350\n51\n10\n"),
         [pi](Vorn::Document &document) {
             const auto arcs = DwgApplyTest::all<Vorn::ArcObject>(document);
             ASSERT_EQ(arcs.size(), 1);
             DwgApplyTest::near(arcs.first()->locationAttribute().get(), 10, -10);
             EXPECT_NEAR(arcs.first()->radiusAttribute().get(), 30, 1e-9);
             EXPECT_NEAR(arcs.first()->startAngleAttribute().get(), 350 * pi / 180, 1e-9);
             EXPECT_NEAR(arcs.first()->endAngleAttribute().get(), 370 * pi / 180, 1e-9);
         }},
        {"closed polyline with a bulge in metres", 6, {},
         QStringLiteral("0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n10\n0\n20\n0\n42\n0.5\n10\n2\n20\n0\n10\n2\n20\n1\n"),
         [](Vorn::Document &document) {
             const auto polylines = DwgApplyTest::all<Vorn::PolylineObject>(document);
             ASSERT_EQ(polylines.size(), 1);
             DwgApplyTest::near(polylines.first()->locationAttribute().get(), 10000, -5000);
             const std::vector<glm::dvec3> points = polylines.first()->pointsAttribute().get();
             ASSERT_EQ(points.size(), 3u);
             DwgApplyTest::near(points[0], -10000, 5000);
             DwgApplyTest::near(points[2], 10000, -5000);
             ASSERT_FALSE(polylines.first()->bulgesAttribute().get().empty());
             EXPECT_NEAR(polylines.first()->bulgesAttribute().get().front(), -0.5, 1e-12);
             EXPECT_TRUE(polylines.first()->strokeFill().isClosed.get());
         }},
        {"turned text", 4, {}, QStringLiteral("0\nTEXT\n8\n0\n10\n1\n20\n2\n40\n2.5\n1\nHello\n50\n90\n"),
         [pi](Vorn::Document &document) {
             const auto texts = DwgApplyTest::all<Vorn::TextObject>(document);
             ASSERT_EQ(texts.size(), 1);
             // The top-left of its box: up the turned text, off the baseline.
             EXPECT_NEAR(texts.first()->locationAttribute().get().y, -20, 1e-6);
             EXPECT_LT(texts.first()->locationAttribute().get().x, 10);
             DwgApplyTest::near(texts.first()->rotationAttribute().get(), 0, 0, -pi / 2);
             EXPECT_NEAR(texts.first()->fontSizeAttribute().get(), 25.0 / 254.0, 1e-12);
             EXPECT_TRUE(texts.first()->richTextAttribute().get().contains(QStringLiteral("Hello")));
         }},
        {"mirrored, turned insert of nested blocks", 4,
         QStringLiteral("0\nBLOCK\n2\nB\n8\n0\n10\n2\n20\n1\n0\nLINE\n8\n0\n10\n2\n20\n1\n11\n3\n21\n1\n0\nENDBLK\n"
                        "0\nBLOCK\n2\nA\n8\n0\n10\n0\n20\n0\n0\nINSERT\n2\nB\n8\n0\n10\n5\n20\n0\n0\nENDBLK\n"),
         QStringLiteral("0\nINSERT\n2\nA\n8\n0\n10\n100\n20\n50\n41\n-1\n50\n30\n"),
         [pi](Vorn::Document &document) {
             Vorn::Asset *a = nullptr;
             Vorn::Asset *b = nullptr;
             for (Vorn::Asset *asset : DwgApplyTest::all<Vorn::Asset>(document))
                 (asset->nameAttribute().get() == QStringLiteral("A") ? a : b) = asset;
             ASSERT_NE(a, nullptr);
             ASSERT_NE(b, nullptr);
             // B's line is kept about B's base point (2, 1).
             ASSERT_EQ(b->childObjectsAttribute().size(), 1);
             auto *line = qobject_cast<Vorn::LineObject *>(b->childObjectsAttribute().targetAt(0));
             ASSERT_NE(line, nullptr);
             DwgApplyTest::near(line->locationAttribute().get(), 5, 0);
             ASSERT_EQ(a->childObjectsAttribute().size(), 1);
             auto *inner = qobject_cast<Vorn::Actor *>(a->childObjectsAttribute().targetAt(0));
             ASSERT_NE(inner, nullptr);
             EXPECT_EQ(inner->assetDefLink().target(), b);
             DwgApplyTest::near(inner->locationAttribute().get(), 50, 0);
             Vorn::Actor *outer = nullptr;
             for (Vorn::Actor *actor : DwgApplyTest::all<Vorn::Actor>(document))
                 if (actor != inner)
                     outer = actor;
             ASSERT_NE(outer, nullptr);
             EXPECT_EQ(outer->assetDefLink().target(), a);
             DwgApplyTest::near(outer->locationAttribute().get(), 1000, -500);
             DwgApplyTest::near(outer->rotationAttribute().get(), 0, 0, -pi / 6);
             DwgApplyTest::near(outer->scaleAttribute().get(), -1, 1, 1);
         }},
    };
    for (const DwgApplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const Vorn::DwgImporter::WorkerResult drawing =
            DwgApplyTest::read(dir, QStringLiteral("plan.dxf"), DwgApplyTest::dxf(c.insunits, c.blocks, c.entities));
        ASSERT_TRUE(drawing.ok) << qPrintable(drawing.error);
        Vorn::Document document;
        Vorn::DwgImporter importer;
        const QStringList notes = importer.apply(drawing, &document, Vorn::insunitsScale(drawing.insunits), nullptr, false);
        EXPECT_TRUE(notes.isEmpty());
        c.check(document);
    }
}

TEST(DwgImportApply, OneUndoStepNamedAfterTheImport)
{
    VornImportTest::ensureGuiApplication();
    QTemporaryDir dir;
    const Vorn::DwgImporter::WorkerResult drawing = DwgApplyTest::read(
        dir, QStringLiteral("stage.dxf"),
        DwgApplyTest::dxf(4, {}, QStringLiteral("0\nLINE\n8\nRISER\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                          "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n")));
    ASSERT_TRUE(drawing.ok) << qPrintable(drawing.error);
    Vorn::Document document;
    const size_t before = document.objects().size();
    Vorn::DwgImporter importer;
    importer.apply(drawing, &document, 10.0, nullptr, false);
    const size_t after = document.objects().size();
    EXPECT_EQ(DwgApplyTest::all<Vorn::LineObject>(document).size(), 1);
    ASSERT_EQ(DwgApplyTest::all<Vorn::DesignLayer>(document).size(), 1);
    EXPECT_EQ(DwgApplyTest::all<Vorn::DesignLayer>(document).first()->nameAttribute().get(), QStringLiteral("stage"));
    EXPECT_EQ(document.undoTexts(), QStringList{QStringLiteral("Import DWG")});
    document.undo();
    EXPECT_EQ(document.objects().size(), before);
    EXPECT_TRUE(DwgApplyTest::all<Vorn::ObjectType>(document).isEmpty());
    document.redo();
    EXPECT_EQ(document.objects().size(), after);
    EXPECT_EQ(DwgApplyTest::all<Vorn::CircleObject>(document).size(), 1);
}

TEST(DwgImportApply, BadDrawingsGiveAMessageAndNoHalfDrawing)
{
    VornImportTest::ensureGuiApplication();
    QTemporaryDir dir;
    // A truncated file never reaches the document: the read fails with a message.
    const QByteArray whole = DwgApplyTest::dxf(4, {}, QStringLiteral("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"));
    const Vorn::DwgImporter::WorkerResult truncated =
        DwgApplyTest::read(dir, QStringLiteral("cut.dxf"), whole.left(whole.size() / 2));
    EXPECT_FALSE(truncated.ok);
    EXPECT_FALSE(truncated.error.isEmpty());

    // A block that places itself, directly or through another block: the
    // worker leaves those inserts out and says so.
    const Vorn::DwgImporter::WorkerResult looped = DwgApplyTest::read(
        dir, QStringLiteral("loop.dxf"),
        DwgApplyTest::dxf(4,
                    QStringLiteral("0\nBLOCK\n2\nS\n10\n0\n20\n0\n0\nINSERT\n2\nS\n8\n0\n10\n1\n20\n0\n"
                                   "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n"
                                   "0\nBLOCK\n2\nP\n10\n0\n20\n0\n0\nINSERT\n2\nQ\n8\n0\n10\n0\n20\n0\n0\nENDBLK\n"
                                   "0\nBLOCK\n2\nQ\n10\n0\n20\n0\n0\nINSERT\n2\nP\n8\n0\n10\n0\n20\n0\n0\nENDBLK\n"),
                    QStringLiteral("0\nINSERT\n2\nS\n8\n0\n10\n0\n20\n0\n")));
    ASSERT_TRUE(looped.ok) << qPrintable(looped.error);
    EXPECT_EQ(looped.warnings.size(), 2);
    // A drawing read by another reader may still carry such a loop: the apply
    // step leaves the closing insert out itself.
    Vorn::DwgImporter::WorkerResult handMade;
    handMade.ok = true;
    handMade.baseName = QStringLiteral("loop");
    handMade.json = R"({"assets":[
        {"name":"P","entities":[{"type":"INSERT","blockName":"Q"}]},
        {"name":"Q","entities":[{"type":"INSERT","blockName":"P"},{"type":"LINE","endX":1}]}],
        "entities":[{"type":"INSERT","blockName":"P"}]})";
    const Vorn::DwgImporter::WorkerResult *const drawings[] = {&looped, &handMade};
    for (const Vorn::DwgImporter::WorkerResult *drawing : drawings) {
        Vorn::Document document;
        Vorn::DwgImporter importer;
        const QStringList notes = importer.apply(*drawing, &document, 10.0, nullptr, false);
        EXPECT_EQ(notes.isEmpty(), drawing == &looped);
        for (Vorn::Asset *asset : DwgApplyTest::all<Vorn::Asset>(document)) {
            // Follow the inserts down from each block: none leads back to it.
            QList<Vorn::Asset *> pending{asset};
            for (int guard = 0; !pending.isEmpty() && guard < 100; ++guard) {
                Vorn::Asset *next = pending.takeLast();
                for (Vorn::DocumentObject *child : next->childObjectsAttribute().targets()) {
                    const auto *actor = qobject_cast<Vorn::Actor *>(child);
                    auto *placed = actor ? qobject_cast<Vorn::Asset *>(actor->assetDefLink().target()) : nullptr;
                    ASSERT_NE(placed, asset) << qPrintable(asset->nameAttribute().get()) << " contains itself";
                    if (placed)
                        pending.append(placed);
                }
            }
        }
        EXPECT_EQ(DwgApplyTest::all<Vorn::LineObject>(document).size(), 1) << "the rest of the block stays";
        EXPECT_EQ(document.undoTexts(), QStringList{QStringLiteral("Import DWG")});
    }
}

// A dimension and a leader drawn inside a block belong to the block: they are
// drawn through each insert, at the insert's place and relative to the
// block's base point, and nothing of them stays in model space.
TEST(DwgImportApply, DimensionsAndLeadersInABlockMoveWithItsInserts)
{
    VornImportTest::ensureGuiApplication();
    QTemporaryDir dir;
    const Vorn::DwgImporter::WorkerResult drawing = DwgApplyTest::read(
        dir, QStringLiteral("marked.dxf"),
        DwgApplyTest::dxf(4,
                          QStringLiteral("0\nBLOCK\n2\nMARKED\n8\n0\n70\n0\n10\n10\n20\n0\n"
                                         "0\nDIMENSION\n8\n0\n70\n33\n13\n10\n23\n0\n14\n30\n24\n0\n10\n10\n20\n5\n"
                                         "0\nLEADER\n8\n0\n71\n0\n76\n2\n10\n10\n20\n0\n10\n20\n20\n10\n"
                                         "0\nENDBLK\n"),
                          QStringLiteral("0\nINSERT\n2\nMARKED\n8\n0\n10\n100\n20\n50\n")));
    ASSERT_TRUE(drawing.ok) << qPrintable(drawing.error);
    Vorn::Document document;
    Vorn::DwgImporter importer;
    importer.apply(drawing, &document, 10.0, nullptr, false);

    // Model space holds the insert and nothing else.
    QList<Vorn::SceneObject *> placed;
    for (Vorn::SceneObject *object : DwgApplyTest::all<Vorn::SceneObject>(document))
        if (!object->parentAssetLink().target() && !object->parentGroupLink().target())
            placed.append(object);
    ASSERT_EQ(placed.size(), 1);
    auto *actor = qobject_cast<Vorn::Actor *>(placed.first());
    ASSERT_NE(actor, nullptr);
    auto *asset = qobject_cast<Vorn::Asset *>(actor->assetDefLink().target());
    ASSERT_NE(asset, nullptr);
    const std::vector<Vorn::DocumentObject *> children = asset->childObjectsAttribute().targets();
    ASSERT_EQ(children.size(), 2u);
    auto *dimension = qobject_cast<Vorn::DimensionAlignedObject *>(children[0]);
    auto *leader = qobject_cast<Vorn::LeaderObject *>(children[1]);
    ASSERT_TRUE(dimension && leader);
    // The dimension's middle (20, 0) less the base point (10, 0).
    DwgApplyTest::near(dimension->locationAttribute().get(), 100, 0);
    for (Vorn::SceneObject *part : dimension->sceneDescendants() + leader->sceneDescendants())
        EXPECT_EQ(part->parentAssetLink().target(), asset);
    EXPECT_EQ(leader->sceneDescendants().size(), 2);

    // Drawn through the insert: the dimension from (100, 50) to (120, 50)
    // and the leader up to (110, 60), drawing units, Y flipped.
    QList<Vorn::SymbolItem> items;
    Vorn::flattenSymbolChildren({actor}, QTransform(), items, QColor(), true, 0);
    QRectF drawn;
    for (const Vorn::SymbolItem &item : std::as_const(items))
        if (!item.isImage)
            drawn = drawn.united(item.transform.map(item.path).boundingRect());
    EXPECT_NEAR(drawn.left(), 1000, 15);
    EXPECT_NEAR(drawn.right(), 1200, 15);
    EXPECT_NEAR(drawn.top(), -600, 15);
    EXPECT_NEAR(drawn.bottom(), -500, 15);
    document.undo();
    EXPECT_TRUE(DwgApplyTest::all<Vorn::SceneObject>(document).isEmpty());
}

// How many top-level objects a record makes under the conversion rules: one
// for every kind that converts, none for records too thin to draw.
int dwgApplyTopLevelObjects(const QJsonObject &record, double scale)
{
    static const QStringList kAlwaysOne = {
        QStringLiteral("LINE"), QStringLiteral("POINT"), QStringLiteral("RAY"), QStringLiteral("XLINE"),
        QStringLiteral("CIRCLE"), QStringLiteral("ARC"), QStringLiteral("ELLIPSE"), QStringLiteral("LWPOLYLINE"),
        QStringLiteral("POLYLINE_2D"), QStringLiteral("POLYLINE_3D"), QStringLiteral("SPLINE"),
        QStringLiteral("TEXT"), QStringLiteral("MTEXT"), QStringLiteral("DYNTEXT"), QStringLiteral("INSERT"),
        QStringLiteral("DIMENSION_LINEAR"), QStringLiteral("DIMENSION_ALIGNED"), QStringLiteral("DIMENSION_RADIUS")};
    const QString type = record.value(QLatin1String("type")).toString();
    if (kAlwaysOne.contains(type))
        return 1;
    const auto count = [&record](const char *key) { return record.value(QLatin1String(key)).toArray().size(); };
    const auto anyLonger = [&record](const char *key, qsizetype least) {
        for (const QJsonValue &inner : record.value(QLatin1String(key)).toArray())
            if (inner.toArray().size() >= least)
                return 1;
        return 0;
    };
    if (type == QLatin1String("LEADER"))
        return count("points") >= 2 ? 1 : 0;
    if (type == QLatin1String("MULTILEADER"))
        return anyLonger("lines", 4);
    if (type == QLatin1String("SOLID"))
        return count("pts") >= 3 ? 1 : 0;
    if (type == QLatin1String("WIPEOUT"))
        return count("verts") > 0 ? 1 : 0;
    if (type == QLatin1String("HATCH"))
        return anyLonger("loops", 6);
    if (type == QLatin1String("IMAGE")) {
        const auto n = [&record](const char *key) { return record.value(QLatin1String(key)).toDouble(); };
        const double w = std::hypot(n("ux"), n("uy")) * n("sw") * scale;
        const double h = std::hypot(n("vx"), n("vy")) * n("sh") * scale;
        return w >= 1e-9 && h >= 1e-9 ? 1 : 0;
    }
    return 0;
}

// Every drawing of LibreCAD's part library goes through the worker and the
// apply step: one undo step, and every model-space record that converts is
// one object outside the blocks (dimensions and leaders hold their parts).
TEST(DwgImportApply, EveryLibreCadDrawingAppliesInOneStep)
{
    VornImportTest::ensureGuiApplication();
    const QString root = QStringLiteral("/usr/share/librecad");
    if (!QFileInfo::exists(root))
        GTEST_SKIP() << "librecad-data is not installed";
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.dxf"), QStringLiteral("*.DXF")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    ASSERT_GT(files.size(), 1000);
    for (const QString &path : files) {
        SCOPED_TRACE(qPrintable(path));
        Vorn::DwgImporter importer;
        const Vorn::DwgImporter::WorkerResult drawing = importer.runWorker(path, QStringLiteral(VORN_IMPORT_WORKER));
        ASSERT_TRUE(drawing.ok) << qPrintable(drawing.error);
        const double scale = Vorn::insunitsScale(drawing.insunits);
        Vorn::Document document;
        importer.apply(drawing, &document, scale, nullptr, false);
        const QJsonObject root = QJsonDocument::fromJson(drawing.json).object();
        int expected = 0;
        for (const QJsonValue &entity : root.value(QLatin1String("entities")).toArray())
            expected += dwgApplyTopLevelObjects(entity.toObject(), scale);
        int placed = 0;
        for (Vorn::SceneObject *object : DwgApplyTest::all<Vorn::SceneObject>(document))
            placed += object->parentAssetLink().target() || object->parentGroupLink().target() ? 0 : 1;
        EXPECT_EQ(placed, expected);
        EXPECT_EQ(document.undoTexts(), QStringList{QStringLiteral("Import DWG")});
    }
}

} // namespace

#endif
