// Entity kinds beyond plain line work, imported end to end: small DXF files
// written here go through the real import worker and the apply step. Points,
// guide lines, aligned texts, attribute definitions, dimensions, leaders,
// fills, images and PDF pages land at their scene geometry (Y flipped, lengths
// in 0.1 mm, several points about the centre of their bounds); texts sit at
// the top-left corner of the box their font gives them; images and PDF files
// are copied into the document's asset store. Records that carry too little
// create nothing, and the whole import stays one undo step.

#include "DwgApplyTestSupport.h"
#include "ImportTestSupport.h"
#include "io/DwgImporter.h"
#include "io/DwgUnits.h"
#include "scene/data/Asset.h"
#include "scene/data/ConstructionLineObject.h"
#include "scene/data/DimensionAlignedObject.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/DimensionRadiusObject.h"
#include "scene/data/Document.h"
#include "scene/data/HatchObject.h"
#include "scene/data/LeaderObject.h"
#include "scene/data/PdfObject.h"
#include "scene/data/PointObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"
#include "store/DocumentAssetStore.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <numbers>

#ifdef VORN_IMPORT_WORKER

namespace {

using DwgApplyTest::all;
using DwgApplyTest::near;

// The metrics the text layout measures with: the default font at the text's
// height in scene units as its pixel size.
QFontMetricsF dwgConversionMetrics(double height)
{
    QFont font;
    font.setPixelSize(std::max(1, int(height)));
    return QFontMetricsF(font);
}

struct DwgConversionCase
{
    const char *name;
    QString blocks;
    QString entities;
    QString objects;
    // Files the drawing refers to, written beside it first.
    std::function<void(const QTemporaryDir &)> prepare;
    std::function<void(Vorn::Document &, Vorn::DocumentAssetStore &, const QTemporaryDir &)> check;
};

// A drawing of one kind in millimetres (k = 10), read by the worker and
// applied with an asset store.
void dwgConversionRun(const DwgConversionCase &c)
{
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    if (c.prepare)
        c.prepare(dir);
    const Vorn::DwgImporter::WorkerResult drawing =
        DwgApplyTest::read(dir, QStringLiteral("plan.dxf"), DwgApplyTest::dxf(4, c.blocks, c.entities, c.objects));
    ASSERT_TRUE(drawing.ok) << qPrintable(drawing.error);
    Vorn::Document document;
    Vorn::DocumentAssetStore store;
    Vorn::DwgImporter importer;
    importer.apply(drawing, &document, Vorn::insunitsScale(drawing.insunits), &store, false);
    c.check(document, store, dir);
    EXPECT_EQ(document.undoTexts(), QStringList{QStringLiteral("Import DWG")});
}

TEST(DwgEntityConversion, PointsGuidesFillsAndPicturesLandAtTheirSceneGeometry)
{
    VornImportTest::ensureGuiApplication();
    const QList<DwgConversionCase> cases = {
        {"point on a red layer", {}, QStringLiteral("0\nPOINT\n8\nA-WALL\n10\n1\n20\n2\n"), {}, {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto points = all<Vorn::PointObject>(document);
             ASSERT_EQ(points.size(), 1);
             near(points.first()->locationAttribute().get(), 10, -20);
             EXPECT_EQ(quint32(points.first()->strokeFill().strokeColor.get()), 0xFFFF0000u);
         }},
        {"ray and construction line", {},
         QStringLiteral("0\nRAY\n8\n0\n10\n1\n20\n1\n11\n3\n21\n4\n0\nXLINE\n8\n0\n10\n-2\n20\n0\n11\n0\n21\n0\n"), {}, {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto guides = all<Vorn::ConstructionLineObject>(document);
             ASSERT_EQ(guides.size(), 2);
             for (Vorn::ConstructionLineObject *guide : guides) {
                 if (guide->infiniteAttribute().get()) {
                     // No direction at all: along +X.
                     near(guide->locationAttribute().get(), -20, 0);
                     near(guide->directionAttribute().get(), 1, 0);
                 } else {
                     near(guide->locationAttribute().get(), 10, -10);
                     near(guide->directionAttribute().get(), 0.6, -0.8);
                 }
             }
         }},
        {"solid in outline order", {},
         QStringLiteral("0\nSOLID\n8\nA-WALL\n10\n0\n20\n0\n11\n2\n21\n0\n12\n0\n22\n2\n13\n2\n23\n2\n"), {}, {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto fills = all<Vorn::PolylineObject>(document);
             ASSERT_EQ(fills.size(), 1);
             near(fills.first()->locationAttribute().get(), 10, -10);
             const std::vector<glm::dvec3> points = fills.first()->pointsAttribute().get();
             ASSERT_EQ(points.size(), 4u);
             near(points[0], -10, 10);
             near(points[1], 10, 10);
             near(points[2], 10, -10);
             near(points[3], -10, -10);
             EXPECT_EQ(quint32(fills.first()->strokeFill().fillColor.get()), 0xFFFF0000u);
             EXPECT_EQ(fills.first()->strokeFill().fillOpacity.get(), 1.0);
             EXPECT_EQ(fills.first()->strokeFill().strokeWidth.get(), 0.0);
         }},
        {"wipeout filled with the inverse colour", {},
         QStringLiteral("0\nWIPEOUT\n8\nA-WALL\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n10\n23\n5\n"), {}, {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto fills = all<Vorn::PolylineObject>(document);
             ASSERT_EQ(fills.size(), 1);
             near(fills.first()->locationAttribute().get(), 50, -25);
             ASSERT_EQ(fills.first()->pointsAttribute().get().size(), 4u);
             for (const glm::dvec3 &p : fills.first()->pointsAttribute().get()) {
                 EXPECT_NEAR(std::abs(p.x), 50, 1e-9);
                 EXPECT_NEAR(std::abs(p.y), 25, 1e-9);
             }
             // Red on the layer: cyan mask.
             EXPECT_EQ(quint32(fills.first()->strokeFill().fillColor.get()), 0xFF00FFFFu);
         }},
        {"pattern hatch with a hole", {},
         QStringLiteral("0\nHATCH\n8\nA-WALL\n2\nANSI31\n70\n0\n71\n0\n91\n2\n"
                        "92\n2\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n97\n0\n"
                        "92\n2\n72\n0\n73\n1\n93\n3\n10\n2\n20\n2\n10\n4\n20\n2\n10\n2\n20\n4\n97\n0\n75\n0\n76\n1\n98\n0\n"),
         {}, {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto hatches = all<Vorn::HatchObject>(document);
             ASSERT_EQ(hatches.size(), 1);
             Vorn::HatchObject *hatch = hatches.first();
             near(hatch->locationAttribute().get(), 50, -50);
             EXPECT_EQ(hatch->loopSizesAttribute().get(), (std::vector<double>{4, 3}));
             const std::vector<glm::dvec3> points = hatch->pointsAttribute().get();
             ASSERT_EQ(points.size(), 7u);
             near(points[2], 50, -50);
             near(points[4], -30, 30);
             // A pattern shows as a half-transparent solid fill.
             EXPECT_NEAR(hatch->strokeFill().fillOpacity.get(), 0.5, 1e-12);
             EXPECT_EQ(quint32(hatch->strokeFill().fillColor.get()), 0xFFFF0000u);
             ASSERT_EQ(hatch->drawnLoops().size(), 2);
         }},
        {"image found beside the drawing",
         {},
         QStringLiteral("0\nIMAGE\n5\n30\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n640\n23\n480\n340\n40\n"),
         QStringLiteral("0\nIMAGEDEF\n5\n40\n1\nC:\\plans\\logo.png\n10\n640\n20\n480\n"),
         [](const QTemporaryDir &dir) {
             QImage logo(4, 3, QImage::Format_RGB32);
             logo.fill(Qt::darkGreen);
             ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
         },
         [](Vorn::Document &document, Vorn::DocumentAssetStore &store, const QTemporaryDir &) {
             const auto images = all<Vorn::RectangleObject>(document);
             ASSERT_EQ(images.size(), 1);
             Vorn::RectangleObject *image = images.first();
             near(image->locationAttribute().get(), 3200, -2400);
             near(image->rotationAttribute().get(), 0, 0);
             near(image->corner1Attribute().get(), -3200, -2400);
             near(image->corner2Attribute().get(), 3200, 2400);
             EXPECT_EQ(image->strokeFill().fillType.get(), 1);
             const QString id = image->strokeFill().fillTextureId.get();
             ASSERT_FALSE(id.isEmpty());
             EXPECT_EQ(store.assetInfo(id).id, id);
             EXPECT_EQ(image->strokeFill().strokeWidth.get(), 0.0);
         }},
        {"image without its file is an outline", {},
         QStringLiteral("0\nIMAGE\n5\n30\n8\nA-WALL\n10\n1\n20\n1\n11\n0\n21\n1\n12\n-1\n22\n0\n13\n20\n23\n10\n340\n40\n"),
         QStringLiteral("0\nIMAGEDEF\n5\n40\n1\nmissing.png\n"), {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &store, const QTemporaryDir &) {
             const auto images = all<Vorn::RectangleObject>(document);
             ASSERT_EQ(images.size(), 1);
             Vorn::RectangleObject *image = images.first();
             // Turned a quarter: U runs up the drawing, V to the left.
             near(image->locationAttribute().get(), 10 - 50, -10 - 100);
             EXPECT_NEAR(image->rotationAttribute().get().z, -std::numbers::pi / 2, 1e-12);
             near(image->corner2Attribute().get(), 100, 50);
             EXPECT_TRUE(image->strokeFill().fillTextureId.get().isEmpty());
             EXPECT_EQ(image->strokeFill().fillOpacity.get(), 0.0);
             EXPECT_EQ(quint32(image->strokeFill().strokeColor.get()), 0xFFFF0000u);
             EXPECT_EQ(image->strokeFill().strokeWidth.get(), 1.0);
             EXPECT_TRUE(store.assetIds().isEmpty());
         }},
        {"A4 PDF page keeps its printed size", {},
         QStringLiteral("0\nPDFUNDERLAY\n5\n31\n8\n0\n340\n41\n10\n1\n20\n2\n41\n1\n42\n1\n50\n0\n"),
         QStringLiteral("0\nPDFDEFINITION\n5\n41\n1\n%1\n2\n2\n"), {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &store, const QTemporaryDir &) {
             const auto pages = all<Vorn::PdfObject>(document);
             ASSERT_EQ(pages.size(), 1);
             Vorn::PdfObject *page = pages.first();
             EXPECT_NEAR(page->widthAttribute().get(), 2100, 1);
             EXPECT_NEAR(page->heightAttribute().get(), 2970, 1);
             near(page->locationAttribute().get(), 10 + page->widthAttribute().get() / 2,
                  -20 - page->heightAttribute().get() / 2);
             EXPECT_EQ(page->pageNumberAttribute().get(), 2);
             EXPECT_EQ(page->sourceFileAttribute().get(), QStringLiteral("venue.pdf"));
             const QString id = page->sourceAssetIdAttribute().get();
             EXPECT_EQ(store.assetInfo(id).mimeType, QStringLiteral("application/pdf"));
         }},
    };
    for (DwgConversionCase c : cases) {
        if (c.objects.contains(QLatin1String("%1"))) {
            // The PDF is written first: its absolute path goes into the drawing.
            QTemporaryDir pdfDir;
            const QString pdfPath = pdfDir.filePath(QStringLiteral("venue.pdf"));
            {
                QPdfWriter writer(pdfPath);
                writer.setPageSize(QPageSize(QPageSize::A4));
                QPainter painter(&writer);
                painter.drawText(100, 100, QStringLiteral("page 1"));
                writer.newPage();
                painter.drawText(100, 100, QStringLiteral("page 2"));
            }
            c.objects = c.objects.arg(pdfPath);
            dwgConversionRun(c);
            continue;
        }
        dwgConversionRun(c);
    }
}

TEST(DwgEntityConversion, TextsSitAtTheTopLeftOfTheirBox)
{
    VornImportTest::ensureGuiApplication();
    // Text height 2.5 mm: a 25-unit font.
    const QFontMetricsF metrics = dwgConversionMetrics(25);
    const double pi = std::numbers::pi;
    const QList<DwgConversionCase> cases = {
        {"centred on the baseline", {},
         QStringLiteral("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nHi\n72\n1\n11\n5\n21\n3\n"), {}, {},
         [&metrics](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto texts = all<Vorn::TextObject>(document);
             ASSERT_EQ(texts.size(), 1);
             Vorn::TextObject *text = texts.first();
             EXPECT_EQ(text->alignmentAttribute().get(), 1);
             EXPECT_EQ(text->verticalAnchorAttribute().get(), 2);
             EXPECT_NEAR(text->widthAttribute().get(), metrics.horizontalAdvance(QStringLiteral("Hi")), 1e-9);
             EXPECT_NEAR(text->heightAttribute().get(), metrics.lineSpacing(), 1e-9);
             near(text->locationAttribute().get(), 50 - text->widthAttribute().get() / 2, -30 - metrics.ascent());
         }},
        {"fit text keeps its insertion point", {},
         QStringLiteral("0\nTEXT\n8\n0\n10\n1\n20\n1\n40\n2.5\n1\nHi\n72\n5\n11\n9\n21\n1\n"), {}, {},
         [&metrics](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto texts = all<Vorn::TextObject>(document);
             ASSERT_EQ(texts.size(), 1);
             EXPECT_EQ(texts.first()->alignmentAttribute().get(), 0);
             near(texts.first()->locationAttribute().get(), 10, -10 - metrics.ascent());
         }},
        {"top-aligned text hangs from its alignment point", {},
         QStringLiteral("0\nTEXT\n8\n0\n10\n1\n20\n1\n40\n2.5\n1\nHi\n73\n3\n11\n4\n21\n6\n"), {}, {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto texts = all<Vorn::TextObject>(document);
             ASSERT_EQ(texts.size(), 1);
             EXPECT_EQ(texts.first()->alignmentAttribute().get(), 0);
             EXPECT_EQ(texts.first()->verticalAnchorAttribute().get(), 0);
             near(texts.first()->locationAttribute().get(), 40, -60);
         }},
        {"turned text moves along its own axes", {},
         QStringLiteral("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nHi\n50\n90\n"), {}, {},
         [&metrics, pi](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto texts = all<Vorn::TextObject>(document);
             ASSERT_EQ(texts.size(), 1);
             EXPECT_NEAR(texts.first()->rotationAttribute().get().z, -pi / 2, 1e-12);
             near(texts.first()->locationAttribute().get(), -metrics.ascent(), 0);
         }},
        {"paragraphs anchored at their middle", {},
         QStringLiteral("0\nMTEXT\n8\nA-WALL\n10\n10\n20\n-5\n40\n2.5\n71\n5\n1\nOne\\PTwo and three\n"), {}, {},
         [&metrics](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto texts = all<Vorn::TextObject>(document);
             ASSERT_EQ(texts.size(), 1);
             Vorn::TextObject *text = texts.first();
             EXPECT_EQ(text->alignmentAttribute().get(), 1);
             EXPECT_EQ(text->verticalAnchorAttribute().get(), 1);
             EXPECT_EQ(text->widthAttribute().get(), 0.0);
             EXPECT_NEAR(text->heightAttribute().get(), 2 * metrics.lineSpacing(), 1e-9);
             const double widest = metrics.horizontalAdvance(QStringLiteral("Two and three"));
             near(text->locationAttribute().get(), 100 - widest / 2, 50 - metrics.lineSpacing());
             EXPECT_EQ(quint32(text->textColorAttribute().get()), 0xFFFF0000u);
         }},
        {"invisible attribute definition in a block",
         QStringLiteral("0\nBLOCK\n2\nTAGGED\n8\n0\n10\n0\n20\n0\n"
                        "0\nATTDEF\n8\nA-WALL\n10\n1\n20\n2\n40\n2.5\n1\nDefault\n2\nSEAT\n3\nSeat number?\n70\n9\n"
                        "0\nENDBLK\n"),
         QStringLiteral("0\nPOINT\n8\n0\n10\n0\n20\n0\n"), {}, {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto texts = all<Vorn::TextObject>(document);
             ASSERT_EQ(texts.size(), 1);
             Vorn::TextObject *text = texts.first();
             EXPECT_TRUE(text->isDynamicAttribute().get());
             EXPECT_EQ(text->dynamicTagAttribute().get(), QStringLiteral("SEAT"));
             EXPECT_EQ(text->dynamicPromptAttribute().get(), QStringLiteral("Seat number?"));
             EXPECT_EQ(text->dynamicDefaultAttribute().get(), QStringLiteral("Default"));
             EXPECT_EQ(text->dynamicFlagsAttribute().get(), 9);
             EXPECT_EQ(text->labelAttribute().get(), QStringLiteral("SEAT"));
             // Invisible: red kept, alpha 0.
             EXPECT_EQ(quint32(text->textColorAttribute().get()), 0x00FF0000u);
             near(text->locationAttribute().get(), 10, -20);
             ASSERT_NE(text->parentAssetLink().target(), nullptr);
         }},
    };
    for (const DwgConversionCase &c : cases)
        dwgConversionRun(c);
}

TEST(DwgEntityConversion, DimensionsAndLeadersBecomeLiveObjects)
{
    VornImportTest::ensureGuiApplication();
    const QList<DwgConversionCase> cases = {
        {"linear dimension with its own text", {},
         QStringLiteral("0\nDIMENSION\n8\n0\n70\n32\n13\n0\n23\n0\n14\n100\n24\n0\n10\n50\n20\n10\n50\n90\n1\n  Stage  \n"),
         {}, {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto dimensions = all<Vorn::DimensionLinearObject>(document);
             ASSERT_EQ(dimensions.size(), 1);
             Vorn::DimensionLinearObject *dimension = dimensions.first();
             EXPECT_EQ(qobject_cast<Vorn::DimensionAlignedObject *>(dimension), nullptr);
             near(dimension->locationAttribute().get(), 500, 0);
             near(dimension->point1Attribute().get(), -500, 0);
             near(dimension->point2Attribute().get(), 500, 0);
             near(dimension->linePointAttribute().get(), 0, -100);
             EXPECT_NEAR(dimension->dimLineAngleAttribute().get(), -std::numbers::pi / 2, 1e-12);
             EXPECT_EQ(dimension->displayText(), QStringLiteral("Stage"));
             ASSERT_NE(dimension->labelObject(), nullptr);
             EXPECT_EQ(dimension->parentAssetLink().target(), nullptr);
         }},
        {"aligned dimension measuring its value", {},
         QStringLiteral("0\nDIMENSION\n8\n0\n70\n33\n13\n0\n23\n0\n14\n30\n24\n40\n10\n0\n20\n0\n1\n<>\n"), {}, {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto dimensions = all<Vorn::DimensionAlignedObject>(document);
             ASSERT_EQ(dimensions.size(), 1);
             near(dimensions.first()->locationAttribute().get(), 150, -200);
             EXPECT_TRUE(dimensions.first()->overrideTextAttribute().get().isEmpty());
             EXPECT_NEAR(dimensions.first()->measuredValue(), 500, 1e-9);
         }},
        {"radius dimension", {},
         QStringLiteral("0\nDIMENSION\n8\n0\n70\n36\n10\n1\n20\n1\n15\n4\n25\n5\n40\n2\n"), {}, {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto dimensions = all<Vorn::DimensionRadiusObject>(document);
             ASSERT_EQ(dimensions.size(), 1);
             near(dimensions.first()->locationAttribute().get(), 10, -10);
             near(dimensions.first()->arcPointAttribute().get(), 30, -40);
             EXPECT_NEAR(dimensions.first()->leaderLengthAttribute().get(), 20, 1e-9);
             EXPECT_NEAR(dimensions.first()->measuredValue(), 50, 1e-9);
         }},
        {"leader with an automatic arrowhead", {},
         QStringLiteral("0\nLEADER\n8\nA-WALL\n71\n0\n76\n2\n10\n0\n20\n0\n10\n10\n20\n0\n"), {}, {},
         [](Vorn::Document &document, Vorn::DocumentAssetStore &, const QTemporaryDir &) {
             const auto groups = all<Vorn::LeaderObject>(document);
             ASSERT_EQ(groups.size(), 1);
             const std::vector<Vorn::DocumentObject *> parts = groups.first()->childrenLinks().targets();
             ASSERT_EQ(parts.size(), 2);
             auto *line = qobject_cast<Vorn::PolylineObject *>(parts[0]);
             auto *arrow = qobject_cast<Vorn::PolylineObject *>(parts[1]);
             ASSERT_NE(line, nullptr);
             ASSERT_NE(arrow, nullptr);
             near(line->locationAttribute().get(), 50, 0);
             EXPECT_FALSE(line->strokeFill().isClosed.get());
             EXPECT_EQ(quint32(line->strokeFill().strokeColor.get()), 0xFFFF0000u);
             // Half of the first segment long, 0.18 of that each side.
             near(arrow->locationAttribute().get(), 25, 0);
             const std::vector<glm::dvec3> tip = arrow->pointsAttribute().get();
             ASSERT_EQ(tip.size(), 3u);
             near(tip[0], -25, 0);
             near(tip[1], 25, 9);
             near(tip[2], 25, -9);
             EXPECT_TRUE(arrow->strokeFill().isClosed.get());
             EXPECT_EQ(arrow->strokeFill().fillOpacity.get(), 1.0);
         }},
    };
    for (const DwgConversionCase &c : cases)
        dwgConversionRun(c);
}

// Records the worker never sends but another reader might: the conversions
// read what is there and create nothing from too little.
TEST(DwgEntityConversion, ThinRecordsCreateWhatTheyCanAndNoMore)
{
    VornImportTest::ensureGuiApplication();
    struct ThinCase
    {
        const char *records;
        std::function<void(Vorn::Document &)> check;
    };
    const QList<ThinCase> cases = {
        {R"([{"type":"DIMENSION_LINEAR"},{"type":"dimension_linear"}])",
         [](Vorn::Document &document) {
             ASSERT_EQ(all<Vorn::DimensionLinearObject>(document).size(), 1);
             near(all<Vorn::DimensionLinearObject>(document).first()->locationAttribute().get(), 0, 0);
         }},
        {R"([{"type":"LEADER","points":[[0,0]]},{"type":"MULTILEADER","lines":[[1,2,3]],"text":{"html":"x"}},
             {"type":"HATCH","loops":[[0,0,1,0,1]]},{"type":"SOLID","pts":[[0,0],[1,1]]},{"type":"WIPEOUT"},
             {"type":"IMAGE","sw":10,"sh":10},{"type":"PDFUNDERLAY","path":"/nowhere/venue.pdf"}])",
         [](Vorn::Document &document) { EXPECT_TRUE(all<Vorn::SceneObject>(document).isEmpty()); }},
        {R"([{"type":"MULTILEADER","lines":[[0,0,5,5],[1,2,3]],"text":{"x":5,"y":5,"html":"<p>A</p>","height":2}}])",
         [](Vorn::Document &document) {
             const auto groups = all<Vorn::LeaderObject>(document);
             ASSERT_EQ(groups.size(), 1);
             // One line, its arrowhead, the text.
             ASSERT_EQ(groups.first()->childrenLinks().targets().size(), 3);
             auto *text = qobject_cast<Vorn::TextObject *>(groups.first()->childrenLinks().targets().at(2));
             ASSERT_NE(text, nullptr);
             near(text->locationAttribute().get(), 50, -50);
             EXPECT_NEAR(text->fontSizeAttribute().get(), 20.0 / 254.0, 1e-12);
         }},
        {R"([{"type":"HATCH","loops":[[0,0,1,0,1,1],[0,0,1],[0,0,2,0,2,2,0,2]],"solid":true}])",
         [](Vorn::Document &document) {
             const auto hatches = all<Vorn::HatchObject>(document);
             ASSERT_EQ(hatches.size(), 1);
             EXPECT_EQ(hatches.first()->loopSizesAttribute().get(), (std::vector<double>{3, 4}));
             EXPECT_EQ(hatches.first()->pointsAttribute().get().size(), 7u);
             EXPECT_EQ(hatches.first()->strokeFill().fillOpacity.get(), 1.0);
         }},
        {R"([{"type":"DIMENSION_ALIGNED","dimPost":"<> mm<>","dimZin":12,"dimLUnit":4,"dimDec":1,"userText":"   "}])",
         [](Vorn::Document &document) {
             const auto dimensions = all<Vorn::DimensionAlignedObject>(document);
             ASSERT_EQ(dimensions.size(), 1);
             Vorn::DimensionAlignedObject *dimension = dimensions.first();
             EXPECT_TRUE(dimension->textPrefixAttribute().get().isEmpty());
             EXPECT_EQ(dimension->textSuffixAttribute().get(), QStringLiteral(" mm<>"));
             EXPECT_TRUE(dimension->suppressTrailingZerosAttribute().get());
             EXPECT_EQ(dimension->unitAttribute().get(), 5);
             EXPECT_EQ(dimension->precisionAttribute().get(), 1);
             EXPECT_TRUE(dimension->overrideTextAttribute().get().isEmpty());
         }},
    };
    for (const ThinCase &c : cases) {
        SCOPED_TRACE(c.records);
        Vorn::DwgImporter::WorkerResult drawing;
        drawing.ok = true;
        drawing.baseName = QStringLiteral("thin");
        drawing.json = QByteArray(R"({"layers":[{"name":"0"}],"entities":)") + c.records + "}";
        Vorn::Document document;
        Vorn::DocumentAssetStore store;
        Vorn::DwgImporter importer;
        importer.apply(drawing, &document, 10.0, &store, false);
        c.check(document);
    }
}

TEST(DwgEntityConversion, EveryKindUndoesAsOneStep)
{
    VornImportTest::ensureGuiApplication();
    QTemporaryDir dir;
    const Vorn::DwgImporter::WorkerResult drawing = DwgApplyTest::read(
        dir, QStringLiteral("all.dxf"),
        DwgApplyTest::dxf(
            4, {},
            QStringLiteral("0\nPOINT\n8\n0\n10\n1\n20\n2\n0\nXLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"
                           "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nHi\n72\n2\n11\n5\n21\n3\n"
                           "0\nDIMENSION\n8\n0\n70\n32\n13\n0\n23\n0\n14\n100\n24\n0\n10\n50\n20\n10\n"
                           "0\nLEADER\n8\n0\n10\n0\n20\n0\n10\n10\n20\n0\n"
                           "0\nSOLID\n8\n0\n10\n0\n20\n0\n11\n2\n21\n0\n12\n0\n22\n2\n")));
    ASSERT_TRUE(drawing.ok) << qPrintable(drawing.error);
    Vorn::Document document;
    const size_t before = document.objects().size();
    Vorn::DwgImporter importer;
    importer.apply(drawing, &document, 10.0, nullptr, false);
    const size_t after = document.objects().size();
    EXPECT_EQ(all<Vorn::DimensionLinearObject>(document).size(), 1);
    ASSERT_EQ(all<Vorn::LeaderObject>(document).size(), 1);
    EXPECT_EQ(document.undoTexts(), QStringList{QStringLiteral("Import DWG")});
    document.undo();
    EXPECT_EQ(document.objects().size(), before);
    document.redo();
    EXPECT_EQ(document.objects().size(), after);
    ASSERT_EQ(all<Vorn::LeaderObject>(document).size(), 1);
    EXPECT_EQ(all<Vorn::LeaderObject>(document).first()->childrenLinks().targets().size(), 2);
}

} // namespace

#endif
