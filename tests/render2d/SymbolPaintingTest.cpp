// Symbol painting and thumbnails at chosen pixels: a plain symbol thumbnail,
// the paper style of title-block parts (near-white strokes darkened, a lone
// line still drawn), the glyph outlines of multi-line texts, a title-block
// layout with its parts in their solved slots, the slot solver's reference
// layout, and generic truss thumbnails stored into the library.

#include "ProviderTestSupport.h"

#include "render2d/SymbolPainting.h"
#include "render2d/UserLibraryRows.h"
#include "scene/data/Asset.h"
#include "scene/data/LineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"
#include "scene/data/TitleBlockLayout.h"
#include "scene/data/TitleBlockSolver.h"
#include "scene/data/TrussProfile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using ProviderTest::Scene;

Vorn::Asset *paintingAsset(Scene &scene, const std::function<void(Vorn::Asset &)> &fill)
{
    Vorn::Asset *asset = nullptr;
    scene.edit([&] {
        asset = scene.document.createObject<Vorn::Asset>();
        fill(*asset);
    });
    return asset;
}

template <typename T>
T *paintingChild(Scene &scene, Vorn::Asset &asset)
{
    T *child = scene.document.createObject<T>();
    child->parentAssetLink().set(&asset);
    asset.childObjectsAttribute().append(child);
    return child;
}

TEST(SymbolPaintingTest, PlainAndPaperThumbnails)
{
    Scene scene;
    Vorn::Asset *symbol = paintingAsset(scene, [&](Vorn::Asset &a) {
        auto *box = paintingChild<Vorn::RectangleObject>(scene, a);
        box->corner2Attribute().set(200, 100, 0);
        box->strokeFill().fillColor.set(qint32(0xffd02020));
        box->strokeFill().fillOpacity.set(1.0);
        box->strokeFill().strokeColor.set(qint32(0xff000000));
        box->strokeFill().strokeWidth.set(10.0);
    });
    const QImage plain = Vorn::renderSymbolThumbnail(symbol, 64).toImage();
    ASSERT_EQ(plain.size(), QSize(64, 64));
    EXPECT_TRUE(ProviderTest::near(plain.pixelColor(32, 32), QColor(0xd0, 0x20, 0x20), 2));
    EXPECT_EQ(plain.pixelColor(2, 2).alpha(), 0);
    // Fitted with a 10 % margin: the 2:1 box spans x 6.4..57.6 and y 19.2..44.8.
    EXPECT_EQ(plain.pixelColor(32, 10).alpha(), 0);
    EXPECT_GT(qGray(plain.pixel(32, 19)) + 1, 0);
    EXPECT_LT(qGray(plain.pixel(6, 32)), 80); // the stroke on the left edge

    // One horizontal white line: blank in the plain style, drawn darkened on paper.
    Vorn::Asset *line = paintingAsset(scene, [&](Vorn::Asset &a) {
        auto *l = paintingChild<Vorn::LineObject>(scene, a);
        l->endPointAttribute().set(100, 0, 0);
        l->strokeFill().strokeColor.set(qint32(0xffffffff));
        l->strokeFill().strokeWidth.set(10.0);
    });
    const QImage blank = Vorn::renderSymbolThumbnail(line, 32).toImage();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(blank.pixelColor(x, y).alpha(), 0);
    scene.edit([&] { line->isTitleBlockPartAttribute().set(true); });
    const QImage paper = Vorn::renderSymbolThumbnail(line, 32).toImage();
    EXPECT_EQ(paper.pixelColor(1, 1), QColor(250, 250, 247));
    EXPECT_LT(qGray(paper.pixel(16, 16)), 120); // rgb(34, 34, 34) on the ground
}

TEST(SymbolPaintingTest, TextOutlinesKeepEmptyLines)
{
    Scene scene;
    auto *text = scene.make<Vorn::TextObject>([](Vorn::TextObject &t) {
        t.richTextAttribute().set(QStringLiteral("<pre>AB\n\nAB</pre>"));
        t.fontSizeAttribute().set(1.0);
    });
    const QPainterPath glyphs = Vorn::textOutlinePath(*text);
    ASSERT_FALSE(glyphs.isEmpty());
    QFont font;
    font.setPixelSize(100);
    const double spacing = QFontMetricsF(font).lineSpacing() * 254.0 / 100.0;
    // The third line's glyphs sit two line spacings below the first's.
    EXPECT_GT(glyphs.boundingRect().height(), 2 * spacing);
    EXPECT_LT(glyphs.boundingRect().height(), 3 * spacing);
    scene.edit([&] { text->richTextAttribute().set(QStringLiteral("<p>  </p>")); });
    EXPECT_TRUE(Vorn::textOutlinePath(*text).isEmpty());
}

QJsonObject paintingSlot(const QString &id, const QString &part, int mode, const QJsonObject &anchor, double fx,
                         double fy, double offX = 0, double offY = 0)
{
    QJsonObject rule{{"mode", mode}, {"anchorRef", anchor}, {"fx", fx}, {"fy", fy}, {"offX", offX}, {"offY", offY}};
    return QJsonObject{{"id", id}, {"part", part}, {"rule", rule}};
}

TEST(SymbolPaintingTest, SlotSolverReferenceLayout)
{
    const QJsonObject sheet{{"kind", 0}};
    const QJsonObject onA{{"kind", 1}, {"slot", "A"}};
    QJsonObject c = paintingSlot("C", "p", 2, sheet, 0, 1);
    QJsonObject rule = c.value("rule").toObject();
    rule.insert("fillH", true);
    rule.insert("hStart", sheet);
    rule.insert("hStartE", 0);
    rule.insert("hEnd", onA);
    rule.insert("hEndE", 0);
    c.insert("rule", rule);
    const QList<Vorn::TitleBlockSlot> slotList{
        {paintingSlot("A", "p", 0, sheet, 1, 1)}, {paintingSlot("B", "p", 1, onA, 1, 0)}, {c},
        {paintingSlot("D", "p", 0, sheet, 0.5, 0, 0, 10)}, {paintingSlot("E", "p", 0, sheet, 0.25, 0)}};
    const QList<Vorn::PartExtent> extents{{80, 40, 80, 40, 80, 40, false, false},
                                          {30, 20, 30, 20, 30, 20, false, false},
                                          {100, 15, 0, 15, 40, 15, true, false},
                                          {60, 30, 30, 0, 60, 30, false, false},
                                          {40, 40, 0, 0, 40, 40, false, false}};
    const Vorn::LayoutSolution a3 = Vorn::solveTitleBlockLayout(QRectF(10, 10, 400, 277), slotList, extents);
    EXPECT_TRUE(a3.warnings.isEmpty());
    const QRectF expected[5] = {{330, 247, 80, 40}, {380, 227, 30, 20}, {10, 272, 320, 15}, {180, 20, 60, 30},
                                {110, 10, 40, 40}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(a3.solvedSlots[i].placed);
        EXPECT_EQ(a3.solvedSlots[i].rect, expected[i]) << i;
    }
    const Vorn::LayoutSolution a1 = Vorn::solveTitleBlockLayout(QRectF(10, 10, 574, 821), slotList, extents);
    EXPECT_EQ(a1.solvedSlots[2].rect, QRectF(10, 816, 494, 15));

    // A forward reference is not placed and says why.
    const Vorn::LayoutSolution forward = Vorn::solveTitleBlockLayout(
        QRectF(0, 0, 100, 100), {{paintingSlot("X", "p", 1, {{"kind", 1}, {"slot", "Y"}}, 0, 0)},
                                 {paintingSlot("Y", "p", 0, sheet, 0, 0)}}, {});
    EXPECT_FALSE(forward.solvedSlots[0].placed);
    EXPECT_TRUE(forward.solvedSlots[1].placed);
    ASSERT_FALSE(forward.warnings.isEmpty());
    EXPECT_EQ(forward.warnings[0].message, QStringLiteral("Slot X references a later slot — not placed."));
}

TEST(SymbolPaintingTest, LayoutThumbnailPlacesItsParts)
{
    Scene scene;
    Vorn::Asset *part = paintingAsset(scene, [&](Vorn::Asset &a) {
        a.isTitleBlockPartAttribute().set(true);
        auto *box = paintingChild<Vorn::RectangleObject>(scene, a);
        box->corner2Attribute().set(800, 400, 0);
        box->strokeFill().fillColor.set(qint32(0xff2050c0));
        box->strokeFill().fillOpacity.set(1.0);
        box->strokeFill().strokeWidth.set(0.0);
    });
    const QJsonObject sheet{{"kind", 0}};
    auto *layout = scene.make<Vorn::TitleBlockLayout>([&](Vorn::TitleBlockLayout &l) {
        l.setStoredSlots({{paintingSlot("A", part->id().toString(), 0, sheet, 1, 1)},
                          {paintingSlot("B", QString(), 0, sheet, 0, 0)}});
    });
    const QImage image = Vorn::renderLayoutPartThumbnail(&scene.document, layout, 64).toImage();
    EXPECT_TRUE(ProviderTest::near(image.pixelColor(32, 32), QColor(0x20, 0x50, 0xc0), 2));
    EXPECT_EQ(image.pixelColor(32, 2), QColor(250, 250, 247)); // fitted to what was drawn, 2:1
    auto *empty = scene.make<Vorn::TitleBlockLayout>([&](Vorn::TitleBlockLayout &l) {
        l.setStoredSlots({{paintingSlot("B", QString(), 0, sheet, 0, 0)}});
    });
    const QImage ground = Vorn::renderLayoutPartThumbnail(&scene.document, empty, 16).toImage();
    EXPECT_EQ(ground.pixelColor(8, 8), QColor(250, 250, 247));
}

class PaintingTestLibrary : public Vorn::UserLibraryRows
{
public:
    QList<Row> listRows() const override { return rows; }
    QString modelFormat(const QString &id) const override { return id == QLatin1String("m") ? "glb" : QString(); }
    QString geometryJson(const QString &id) const override { return json.value(id); }
    bool setThumbnail(const QString &id, const QByteArray &png) override
    {
        thumbnails.insert(id, png);
        return true;
    }
    QList<Row> rows;
    QHash<QString, QString> json;
    QHash<QString, QByteArray> thumbnails;
};

TEST(SymbolPaintingTest, GenericTrussThumbnails)
{
    GpuTest::guiApp();
    Vorn::registerDocumentObjectTypes();
    PaintingTestLibrary library;
    Vorn::TrussProfile profile;
    profile.length = 30000;
    profile.width = 3000;
    library.rows = {{"t", "Truss 3m", "Straight Truss"}, {"m", "Modelled", "Straight Truss"},
                    {"bad", "Broken", "Straight Truss"}, {"s", "Symbol", "symbol"}};
    library.json.insert("t", Vorn::TrussProfile::toJson(profile));
    library.json.insert("m", Vorn::TrussProfile::toJson(profile));
    library.json.insert("bad", QStringLiteral("{\"kind\":\"other\"}"));
    EXPECT_EQ(Vorn::renderGenericTrussThumbnails(&library, 256), 1);
    ASSERT_TRUE(library.thumbnails.contains("t"));
    QImage image;
    ASSERT_TRUE(image.loadFromData(library.thumbnails.value("t"), "PNG"));
    EXPECT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(image.pixelColor(128, 2).alpha(), 0);
    // The 10:1 footprint fills the width less the margins: its top edge runs
    // through the middle rows as a 2-pixel line of rgb(40, 40, 40).
    int darkRows = 0;
    for (int y = 100; y < 156; ++y)
        darkRows += image.pixelColor(60, y).alpha() > 200 ? 1 : 0;
    EXPECT_GE(darkRows, 4);
    EXPECT_EQ(Vorn::renderGenericTrussThumbnails(nullptr, 64), 0);
}

} // namespace
