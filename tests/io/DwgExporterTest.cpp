// The DXF export end to end: a scene with every exportable kind goes through
// the payload and the real export worker; ezdxf, an independent DXF library,
// opens the file without error or audit finding and finds each entity at the
// inverse of the scene mapping (x / k, −y / k, angles negated); our own import
// reads the file back to the scene's geometry. Texture images are written
// once beside the file. Types without a record, a bad unit scale and a
// failing worker are reported, never half done.

#include "DwgApplyTestSupport.h"
#include "ImportTestSupport.h"
#include "io/DwgExporter.h"
#include "io/DwgImporter.h"
#include "ops/DataTagPlacement.h"
#include "scene/data/Asset.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/ArcObject.h"
#include "scene/data/CircleObject.h"
#include "scene/data/ConstructionLineObject.h"
#include "scene/data/Document.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/HatchObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/PdfObject.h"
#include "scene/data/PointObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SplineObject.h"
#include "scene/data/TextObject.h"
#include "store/DocumentAssetStore.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>

#if defined(VORN_EXPORT_WORKER) && defined(VORN_IMPORT_WORKER)

namespace {

using DwgApplyTest::all;
using DwgApplyTest::near;

constexpr double kExportScale = 10.0; // millimetres

// DwgExportScene: a document with a model-space container that takes every
// object made.
struct DwgExportScene
{
    Vorn::Document document;
    Vorn::GeneralSceneDescription *model = nullptr;

    DwgExportScene()
    {
        auto owned = std::make_unique<Vorn::GeneralSceneDescription>();
        model = owned.get();
        document.addObject(std::move(owned));
        document.setActiveContainer(model);
    }
    template <typename T>
    T *add(double x, double y)
    {
        T *object = document.createObject<T>(nullptr, nullptr);
        object->locationAttribute().set(x, y, 0.0);
        object->strokeFill().fillOpacity.set(0.0);
        object->strokeFill().strokeWidth.set(2.5);
        object->strokeFill().strokeColor.set(qint32(0xFF0000FFu));
        return object;
    }
};

// Every kind with a record, at known places (scene units, Y down).
struct DwgExportKinds
{
    Vorn::LineObject *line = nullptr;
    Vorn::CircleObject *circle = nullptr;
    Vorn::ArcObject *arc = nullptr;
    Vorn::EllipseObject *ellipse = nullptr;
    Vorn::PointObject *point = nullptr;
    Vorn::PolylineObject *polyline = nullptr;
    Vorn::HatchObject *hatch = nullptr;
    Vorn::RectangleObject *filled = nullptr;
    Vorn::RectangleObject *textured = nullptr;
    Vorn::SplineObject *spline = nullptr;
    Vorn::TextObject *text = nullptr;
};

DwgExportKinds dwgExportKinds(DwgExportScene &scene, const QString &textureId)
{
    DwgExportKinds k;
    k.line = scene.add<Vorn::LineObject>(100, 200);
    k.line->startPointAttribute().set(-50, 0, 0);
    k.line->endPointAttribute().set(50, 30, 0);
    k.circle = scene.add<Vorn::CircleObject>(-300, 400);
    k.circle->radiusAttribute().set(80);
    k.arc = scene.add<Vorn::ArcObject>(500, -100);
    k.arc->radiusAttribute().set(60);
    k.arc->startAngleAttribute().set(0.0);
    k.arc->endAngleAttribute().set(std::numbers::pi / 2);
    k.arc->strokeFill().isClosed.set(false);
    k.ellipse = scene.add<Vorn::EllipseObject>(0, 0);
    k.ellipse->semiMajorAttribute().set(120);
    k.ellipse->semiMinorAttribute().set(40);
    k.ellipse->rotationAttribute().set(0, 0, std::numbers::pi / 6);
    k.point = scene.add<Vorn::PointObject>(700, 800);
    k.polyline = scene.add<Vorn::PolylineObject>(1000, 0);
    k.polyline->pointsAttribute().set({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    k.polyline->bulgesAttribute().set({0.5});
    k.polyline->strokeFill().isClosed.set(false);
    k.hatch = scene.add<Vorn::HatchObject>(0, 1000);
    k.hatch->pointsAttribute().set({{0, 0, 0}, {400, 0, 0}, {400, 400, 0}, {0, 400, 0}, {100, 100, 0},
                                    {200, 100, 0}, {200, 200, 0}, {100, 200, 0}});
    k.hatch->loopSizesAttribute().set({4, 4});
    k.hatch->strokeFill().fillColor.set(qint32(0xFF00FF00u));
    k.hatch->strokeFill().fillOpacity.set(0.5);
    k.filled = scene.add<Vorn::RectangleObject>(2000, 0);
    k.filled->corner1Attribute().set(100, 200, 0);
    k.filled->corner2Attribute().set(1100, 700, 0);
    k.filled->strokeFill().isClosed.set(true);
    k.filled->strokeFill().fillOpacity.set(1.0);
    k.filled->strokeFill().fillColor.set(qint32(0xFFFF0000u));
    k.filled->strokeFill().strokeWidth.set(0.0);
    k.textured = scene.add<Vorn::RectangleObject>(-2000, -500);
    k.textured->corner1Attribute().set(-320, -160, 0);
    k.textured->corner2Attribute().set(320, 160, 0);
    k.textured->strokeFill().isClosed.set(true);
    k.textured->strokeFill().fillType.set(1);
    k.textured->strokeFill().fillTextureId.set(textureId);
    k.textured->strokeFill().fillOpacity.set(1.0);
    k.textured->strokeFill().strokeWidth.set(0.0);
    k.spline = scene.add<Vorn::SplineObject>(3000, 3000);
    k.spline->fitPointsAttribute().set({{0, 0, 0}, {100, 50, 0}, {200, 0, 0}});
    k.spline->strokeFill().isClosed.set(false);
    k.text = scene.add<Vorn::TextObject>(-1000, 1500);
    k.text->richTextAttribute().set(QStringLiteral("<p>Stage left</p>"));
    k.text->fontSizeAttribute().set(1.0);
    k.text->textColorAttribute().set(qint32(0xFF000000u));
    return k;
}

QByteArray dwgExportPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// ezdxf's view of a file: audit findings and, per model-space entity, its
// kind and the numbers that place it.
QJsonObject dwgExportEzdxf(const QString &path)
{
    static const char *kScript = R"py(
import ezdxf, json, sys
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
out = {"errors": [e.message for e in audit.errors], "fixes": [e.message for e in audit.fixes], "entities": []}
for e in doc.modelspace():
    t = e.dxftype(); r = {"type": t, "layer": e.dxf.layer}
    if t == "LINE": r["p"] = list(e.dxf.start)[:2] + list(e.dxf.end)[:2]
    elif t == "CIRCLE": r["p"] = list(e.dxf.center)[:2] + [e.dxf.radius]
    elif t == "ARC": r["p"] = list(e.dxf.center)[:2] + [e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
    elif t == "ELLIPSE": r["p"] = list(e.dxf.center)[:2] + list(e.dxf.major_axis)[:2] + [e.dxf.ratio]
    elif t == "POINT": r["p"] = list(e.dxf.location)[:2]
    elif t == "LWPOLYLINE": r["p"] = [c for v in e.get_points("xyb") for c in v]
    elif t == "HATCH": r["p"] = [[c for v in path.vertices for c in v[:2]] for path in e.paths]
    elif t == "SOLID": r["p"] = [c for v in e.vertices() for c in list(v)[:2]]
    elif t == "TEXT": r["p"] = list(e.dxf.insert)[:2] + [e.dxf.height]; r["text"] = e.dxf.text
    elif t == "IMAGE": r["p"] = list(e.dxf.insert)[:2] + list(e.dxf.u_pixel)[:2] + list(e.dxf.v_pixel)[:2]; r["file"] = e.image_def.dxf.filename
    out["entities"].append(r)
print(json.dumps(out))
)py";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << "ezdxf could not read the file: " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

bool dwgExportEzdxfAvailable()
{
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return probe.waitForFinished(60000) && probe.exitCode() == 0;
}

QList<double> dwgExportNumbers(const QJsonValue &value)
{
    QList<double> numbers;
    for (const QJsonValue &n : value.toArray())
        numbers.append(n.toDouble());
    return numbers;
}

void dwgExportExpect(const QList<double> &actual, const QList<double> &expected, const char *what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " #" << i;
}

TEST(DwgExporter, EveryKindOpensInEzdxfAtTheInverseMapping)
{
    VornImportTest::ensureGuiApplication();
    if (!dwgExportEzdxfAvailable())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    QTemporaryDir dir;
    Vorn::DocumentAssetStore store;
    const QString texture = store.storeImageData(dwgExportPng(64, 32), QStringLiteral("wood: oak/2"));
    ASSERT_FALSE(texture.isEmpty());
    DwgExportScene scene;
    dwgExportKinds(scene, texture);
    const QString output = dir.filePath(QStringLiteral("plan.dxf"));
    Vorn::DwgExporter exporter;
    const Vorn::DwgExporter::ExportResult result =
        exporter.exportToDxf(scene.model, output, kExportScale, QStringLiteral(VORN_EXPORT_WORKER), &store);
    ASSERT_TRUE(result.ok) << qPrintable(result.error);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_EQ(result.warnings,
              QStringList{QStringLiteral("1 image file(s) written to plan_images (keep this folder beside the DXF)")});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("plan_images/wood_ oak_2.png"))));

    const QJsonObject read = dwgExportEzdxf(output);
    EXPECT_TRUE(read.value(QLatin1String("errors")).toArray().isEmpty())
        << QJsonDocument(read.value(QLatin1String("errors")).toArray()).toJson().toStdString();
    EXPECT_TRUE(read.value(QLatin1String("fixes")).toArray().isEmpty())
        << QJsonDocument(read.value(QLatin1String("fixes")).toArray()).toJson().toStdString();
    QMap<QString, QList<QJsonObject>> byKind;
    for (const QJsonValue &entity : read.value(QLatin1String("entities")).toArray())
        byKind[entity.toObject().value(QLatin1String("type")).toString()].append(entity.toObject());
    // One of each, the textured rectangle as its image only, the filled one
    // as its solid only, the spline as a polyline beside the open polyline.
    const QMap<QString, int> expectedCounts{{QStringLiteral("LINE"), 1},  {QStringLiteral("CIRCLE"), 1},
                                            {QStringLiteral("ARC"), 1},   {QStringLiteral("ELLIPSE"), 1},
                                            {QStringLiteral("POINT"), 1}, {QStringLiteral("LWPOLYLINE"), 2},
                                            {QStringLiteral("HATCH"), 1}, {QStringLiteral("SOLID"), 1},
                                            {QStringLiteral("IMAGE"), 1}, {QStringLiteral("TEXT"), 1}};
    QMap<QString, int> counts;
    for (auto it = byKind.cbegin(); it != byKind.cend(); ++it)
        counts.insert(it.key(), int(it.value().size()));
    ASSERT_EQ(counts, expectedCounts);
    EXPECT_EQ(result.written, 11);

    const double k = kExportScale, pi = std::numbers::pi;
    const auto numbers = [&byKind](const char *kind, int index = 0) {
        return dwgExportNumbers(byKind.value(QLatin1String(kind)).at(index).value(QLatin1String("p")));
    };
    dwgExportExpect(numbers("LINE"), {50 / k, -200 / k, 150 / k, -230 / k}, "line");
    dwgExportExpect(numbers("CIRCLE"), {-300 / k, -400 / k, 80 / k}, "circle");
    // The quarter from 0 to π/2 (Y down) is the quarter from 270° to 360° (Y up).
    dwgExportExpect(numbers("ARC"), {500 / k, 100 / k, 60 / k, 270, 0}, "arc");
    dwgExportExpect(numbers("ELLIPSE"), {0, 0, 120 / k * std::cos(pi / 6), -120 / k * std::sin(pi / 6), 40.0 / 120.0},
                    "ellipse");
    dwgExportExpect(numbers("POINT"), {700 / k, -800 / k}, "point");
    dwgExportExpect(numbers("SOLID"), {210, -20, 310, -20, 310, -70, 210, -70}, "filled rectangle");
    dwgExportExpect(numbers("IMAGE"), {-232, 34, 1, 0, 0, 1}, "image");
    EXPECT_EQ(byKind.value(QStringLiteral("IMAGE")).first().value(QLatin1String("file")).toString(),
              QStringLiteral("plan_images/wood_ oak_2.png"));
    const QJsonObject text = byKind.value(QStringLiteral("TEXT")).first();
    dwgExportExpect(dwgExportNumbers(text.value(QLatin1String("p"))), {-100, -150, 25.4}, "text");
    EXPECT_EQ(text.value(QLatin1String("text")).toString(), QStringLiteral("Stage left"));
    const QJsonArray loops = byKind.value(QStringLiteral("HATCH")).first().value(QLatin1String("p")).toArray();
    ASSERT_EQ(loops.size(), 2);
    dwgExportExpect(dwgExportNumbers(loops.at(0)), {0, -100, 40, -100, 40, -140, 0, -140}, "hatch outer loop");
    QList<double> polyline;
    for (const QJsonObject &record : byKind.value(QStringLiteral("LWPOLYLINE"))) {
        const QList<double> p = dwgExportNumbers(record.value(QLatin1String("p")));
        if (p.size() == 9)
            polyline = p;
    }
    dwgExportExpect(polyline, {100, 0, -0.5, 110, 0, 0, 110, -10, 0}, "polyline with a bulge");
}

TEST(DwgExporter, OurImportReadsTheExportBackToTheSceneGeometry)
{
    VornImportTest::ensureGuiApplication();
    QTemporaryDir dir;
    DwgExportScene scene;
    dwgExportKinds(scene, QString());
    const QString output = dir.filePath(QStringLiteral("round.dxf"));
    Vorn::DwgExporter exporter;
    const Vorn::DwgExporter::ExportResult result =
        exporter.exportToDxf(scene.model, output, kExportScale, QStringLiteral(VORN_EXPORT_WORKER), nullptr);
    ASSERT_TRUE(result.ok) << qPrintable(result.error);
    // Without an asset store the textured rectangle has no image.
    EXPECT_TRUE(result.warnings.contains(QStringLiteral("1 image(s) could not be written (missing image data)")));

    Vorn::DwgImporter importer;
    const Vorn::DwgImporter::WorkerResult drawing = importer.runWorker(output, QStringLiteral(VORN_IMPORT_WORKER));
    ASSERT_TRUE(drawing.ok) << qPrintable(drawing.error);
    Vorn::Document back;
    importer.apply(drawing, &back, kExportScale, nullptr, false);

    const auto lines = all<Vorn::LineObject>(back);
    ASSERT_EQ(lines.size(), 1);
    near(lines.first()->locationAttribute().get(), 100, 215);
    near(lines.first()->startPointAttribute().get(), -50, -15);
    const auto circles = all<Vorn::CircleObject>(back);
    ASSERT_EQ(circles.size(), 1);
    near(circles.first()->locationAttribute().get(), -300, 400);
    EXPECT_NEAR(circles.first()->radiusAttribute().get(), 80, 1e-6);
    const auto arcs = all<Vorn::ArcObject>(back);
    ASSERT_EQ(arcs.size(), 1);
    near(arcs.first()->locationAttribute().get(), 500, -100);
    // The same quarter: the import measures from the other end of the flip.
    const double start = arcs.first()->startAngleAttribute().get(), end = arcs.first()->endAngleAttribute().get();
    EXPECT_NEAR(end - start, std::numbers::pi / 2, 1e-9);
    const auto points = all<Vorn::PointObject>(back);
    ASSERT_EQ(points.size(), 1);
    near(points.first()->locationAttribute().get(), 700, 800);
    const auto hatches = all<Vorn::HatchObject>(back);
    ASSERT_EQ(hatches.size(), 1);
    near(hatches.first()->locationAttribute().get(), 200, 1200);
    EXPECT_EQ(hatches.first()->loopSizesAttribute().get(), (std::vector<double>{4, 4}));
    Vorn::PolylineObject *polyline = nullptr;
    for (Vorn::PolylineObject *candidate : all<Vorn::PolylineObject>(back))
        if (candidate->pointsAttribute().get().size() == 3)
            polyline = candidate;
    ASSERT_NE(polyline, nullptr);
    near(polyline->locationAttribute().get(), 1050, 50);
    near(polyline->pointsAttribute().get().front(), -50, -50);
    ASSERT_FALSE(polyline->bulgesAttribute().get().empty());
    EXPECT_NEAR(polyline->bulgesAttribute().get().front(), 0.5, 1e-9);
}

// Two tags of one style, a backing box under a text that hides the box when
// the tagged object's source file is empty: the tag of the object with one
// comes out with its box and text, the other without its box; each tag's leader runs
// from its object's anchor to the tag's edge with the filled arrowhead at the
// object, as drawn.
TEST(DwgExporter, TagsLeaveOutTheShapesTheyHideAndDrawTheirLeaders)
{
    VornImportTest::ensureGuiApplication();
    if (!dwgExportEzdxfAvailable())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    DwgExportScene scene;
    Vorn::Document &document = scene.document;
    auto *style = document.createObject<Vorn::Asset>();
    style->isDataTagStyleAttribute().set(true);
    style->dataTagStyleFormatAttribute().set(1);
    auto *box = document.createObject<Vorn::RectangleObject>();
    box->corner1Attribute().set(-300, -100, 0);
    box->corner2Attribute().set(300, 100, 0);
    box->strokeFill().strokeWidth.set(2.0);
    box->strokeFill().fillOpacity.set(0.0);
    auto *label = document.createObject<Vorn::TextObject>();
    label->topLeftAttribute().set(-250, -50, 0);
    label->widthAttribute().set(500);
    label->heightAttribute().set(100);
    label->fontSizeAttribute().set(1.0);
    label->richTextAttribute().set(QStringLiteral("<p>{object.SourceFile|empty=shape}</p>"));
    for (Vorn::SceneObject *member : {static_cast<Vorn::SceneObject *>(box), static_cast<Vorn::SceneObject *>(label)}) {
        member->parentAssetLink().set(style);
        document.removeFromContainers(member);
        style->childObjectsAttribute().append(member);
    }
    auto *named = scene.add<Vorn::CircleObject>(0, 0);
    named->radiusAttribute().set(100);
    named->sourceFileAttribute().set(QStringLiteral("truss.dxf"));
    auto *unnamed = scene.add<Vorn::CircleObject>(5000, 0);
    unnamed->radiusAttribute().set(100);
    for (Vorn::CircleObject *target : {named, unnamed}) {
        const glm::dvec3 at = target->locationAttribute().get();
        Vorn::Ops::PlaceDataTagRequest request;
        request.style = style;
        request.target = target;
        request.attachPoint = QPointF(at.x, at.y);
        request.tagPosition = QPointF(at.x + 2000, at.y - 1000);
        ASSERT_NE(Vorn::Ops::placeDataTag(&document, request), nullptr);
    }

    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("tags.dxf"));
    Vorn::DwgExporter exporter;
    const Vorn::DwgExporter::ExportResult result =
        exporter.exportToDxf(scene.model, output, kExportScale, QStringLiteral(VORN_EXPORT_WORKER), nullptr);
    ASSERT_TRUE(result.ok) << qPrintable(result.error);
    const QJsonObject read = dwgExportEzdxf(output);
    EXPECT_TRUE(read.value(QLatin1String("errors")).toArray().isEmpty());
    const double k = kExportScale;
    // Drawing-unit boxes of the two tags (their centres at +2000, -1000 from
    // each object, Y flipped).
    const QRectF tagBoxes[2] = {QRectF(QPointF(170, 90), QPointF(230, 110)),
                                QRectF(QPointF(670, 90), QPointF(730, 110))};
    int boxes[2] = {0, 0};
    int leaders[2] = {0, 0};
    int arrows[2] = {0, 0};
    QStringList texts;
    for (const QJsonValue &value : read.value(QLatin1String("entities")).toArray()) {
        const QJsonObject entity = value.toObject();
        const QString type = entity.value(QLatin1String("type")).toString();
        const QList<double> p = dwgExportNumbers(entity.value(QLatin1String("p")));
        if (type == QLatin1String("TEXT"))
            texts.append(entity.value(QLatin1String("text")).toString());
        for (int t = 0; t < 2; ++t) {
            const QPointF anchor(t * 5000 / k, 0.0);
            if (type == QLatin1String("LWPOLYLINE") && p.size() == 12
                && tagBoxes[t].adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(QPointF(p[0], p[1])))
                ++boxes[t];
            // A leader: two vertices (x, y, bulge), from the anchor to the tag's edge.
            if (type == QLatin1String("LWPOLYLINE") && p.size() == 6 && std::hypot(p[0] - anchor.x(), p[1] - anchor.y()) < 1e-6) {
                ++leaders[t];
                EXPECT_TRUE(tagBoxes[t].adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(QPointF(p[3], p[4])))
                    << p[3] << ", " << p[4];
            }
            if (type == QLatin1String("SOLID") && p.size() >= 6
                && std::hypot(p[0] - anchor.x(), p[1] - anchor.y()) < 10)
                ++arrows[t];
        }
    }
    EXPECT_EQ(boxes[0], 1) << "the filled field keeps its tag's box";
    EXPECT_EQ(boxes[1], 0) << "the empty field hides the other tag's box; texts: "
                           << qPrintable(texts.join(QLatin1Char('|')));
    EXPECT_EQ(leaders[0], 1);
    EXPECT_EQ(leaders[1], 1);
    EXPECT_EQ(arrows[0], 1);
    EXPECT_EQ(arrows[1], 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("truss.dxf"))) << qPrintable(texts.join(QLatin1Char('|')));
}

TEST(DwgExporter, RefusalsAndWorkerFailuresAreReported)
{
    VornImportTest::ensureGuiApplication();
    QTemporaryDir dir;
    DwgExportScene scene;
    scene.add<Vorn::PdfObject>(0, 0);
    scene.add<Vorn::PdfObject>(10, 0);
    scene.add<Vorn::ConstructionLineObject>(0, 0);
    const QString output = dir.filePath(QStringLiteral("out.dxf"));

    // A fake worker that says why it failed on standard output.
    const QString failing = dir.filePath(QStringLiteral("failing.sh"));
    ASSERT_TRUE(VornImportTest::writeFile(failing, "#!/bin/sh\necho 'payload unreadable'\necho noise >&2\nexit 3\n"));
    QFile::setPermissions(failing, QFile::permissions(failing) | QFileDevice::ExeOwner);

    struct Case
    {
        const char *name;
        Vorn::GeneralSceneDescription *scene;
        double unitScale;
        QString worker;
        bool ok;
        QString error;
    };
    const QList<Case> cases = {
        {"real worker", scene.model, 10.0, QStringLiteral(VORN_EXPORT_WORKER), true, {}},
        {"no scene", nullptr, 10.0, QStringLiteral(VORN_EXPORT_WORKER), false,
         QStringLiteral("exportToDxf: null GeneralSceneDescription")},
        {"zero scale", scene.model, 0.0, QStringLiteral(VORN_EXPORT_WORKER), false,
         QStringLiteral("exportToDxf: unitScale must be > 0")},
        {"failing worker", scene.model, 10.0, failing, false,
         QStringLiteral("Export worker exited with code 3: payload unreadable\n")},
        {"missing worker", scene.model, 10.0, dir.filePath(QStringLiteral("nowhere.exe")), false,
         QStringLiteral("Export worker failed to start: ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(output);
        Vorn::DwgExporter exporter;
        const Vorn::DwgExporter::ExportResult result =
            exporter.exportToDxf(c.scene, output, c.unitScale, c.worker, nullptr);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_TRUE(result.error.startsWith(c.error)) << qPrintable(result.error);
        EXPECT_EQ(QFileInfo::exists(output), c.ok);
        if (!c.scene || c.unitScale <= 0.0)
            continue;
        EXPECT_EQ(result.written, 0);
        EXPECT_EQ(result.skipped, 3);
        QStringList warnings = result.warnings;
        warnings.sort();
        EXPECT_EQ(warnings, (QStringList{QStringLiteral("Skipped 1 ConstructionLineObject (export not yet supported)"),
                                         QStringLiteral("Skipped 2 PdfObject (export not yet supported)")}));
    }
}

} // namespace

#endif
