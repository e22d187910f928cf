// Paper space and the compressed import, end to end: every layout of a
// drawing becomes a sheet whose paper size and frame follow the layout's
// paper (or its extents when it has none), with the content moved so the
// paper fills the sheet; viewports become sheet viewports showing the model
// at the drawing's scale; block inserts on a sheet become groups of their
// block's entities. The compressed import folds a wipeout's fill onto the
// outline it covers. All of it stays inside the one undo step, and the debug
// side file gets the apply's timings.

#include "DwgApplyTestSupport.h"
#include "ImportTestSupport.h"
#include "io/DwgImporter.h"
#include "io/DwgUnits.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/Viewport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#ifdef VORN_IMPORT_WORKER

namespace {

using DwgApplyTest::all;
using DwgApplyTest::near;

// The sheet named `name`: its page setup and the scene description on it.
struct DwgLayoutsSheet
{
    Vorn::PaperProperties *paper = nullptr;
    Vorn::GeneralSceneDescription *scene = nullptr;
};

DwgLayoutsSheet dwgLayoutsSheet(const Vorn::Document &document, const QString &name)
{
    DwgLayoutsSheet sheet;
    for (Vorn::GeneralSceneDescription *scene : all<Vorn::GeneralSceneDescription>(document)) {
        auto *paper = qobject_cast<Vorn::PaperProperties *>(scene->paperSetupAttribute().target());
        if (paper && scene->labelAttribute().get() == name)
            sheet = {paper, scene};
    }
    return sheet;
}

// The objects of type T that stand on the sheet itself (in no group).
template <typename T>
QList<T *> dwgLayoutsOn(const DwgLayoutsSheet &sheet)
{
    QList<T *> found;
    for (Vorn::DocumentObject *object : sheet.scene->objectsAttribute().targets())
        if (auto *typed = qobject_cast<T *>(object); typed && !typed->parentGroupLink().target())
            found.append(typed);
    return found;
}

struct DwgLayoutsCase
{
    const char *name;
    QByteArray dxf;
    std::function<void(Vorn::Document &, const QStringList &)> check;
};

TEST(DwgLayouts, SheetsTakeTheLayoutsPaperAndContent)
{
    VornImportTest::ensureGuiApplication();
    const QList<DwgLayoutsCase> cases = {
        {"A3 layout at 1:1 with its limits on the paper",
         "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nBLOCK_RECORD\n0\nBLOCK_RECORD\n5\n1F\n2\n*Paper_Space\n"
         "0\nBLOCK_RECORD\n5\n1E\n2\n*Model_Space\n0\nENDTAB\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n67\n1\n8\n0\n10\n0\n20\n0\n11\n420\n21\n297\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n"
         "0\nSECTION\n2\nOBJECTS\n0\nLAYOUT\n5\n50\n100\nAcDbPlotSettings\n40\n7.5\n41\n20\n42\n5\n43\n10\n"
         "44\n420\n45\n297\n46\n0\n47\n0\n72\n1\n73\n0\n142\n1\n143\n1\n"
         "100\nAcDbLayout\n1\n  Sheet A  \n71\n1\n10\n0\n20\n0\n11\n420\n21\n297\n330\n1F\n0\nENDSEC\n0\nEOF\n",
         [](Vorn::Document &document, const QStringList &notes) {
             EXPECT_TRUE(notes.isEmpty());
             const DwgLayoutsSheet sheet = dwgLayoutsSheet(document, QStringLiteral("Sheet A"));
             ASSERT_NE(sheet.scene, nullptr);
             EXPECT_EQ(sheet.paper->labelAttribute().get(), QStringLiteral("Sheet A"));
             double w = 0.0, h = 0.0;
             Vorn::PaperProperties::paperSizeMillimetres(sheet.paper->paperSizeAttribute().get(), w, h);
             EXPECT_EQ(w, 297.0);
             EXPECT_EQ(h, 420.0);
             EXPECT_EQ(sheet.paper->orientationAttribute().get(), 1);
             EXPECT_EQ(sheet.paper->marginLeftAttribute().get(), 7.5);
             EXPECT_EQ(sheet.paper->marginTopAttribute().get(), 10.0);
             EXPECT_EQ(sheet.paper->marginBottomAttribute().get(), 20.0);
             // The paper's lower-left corner at the bottom of the sheet, its
             // upper-right at the sheet's origin's right.
             const auto lines = dwgLayoutsOn<Vorn::LineObject>(sheet);
             ASSERT_EQ(lines.size(), 1);
             const glm::dvec3 at = lines.first()->locationAttribute().get();
             near(at + lines.first()->startPointAttribute().get(), 0, 2970);
             near(at + lines.first()->endPointAttribute().get(), 4200, 0);
             // The model-space line stays in model space.
             EXPECT_EQ(all<Vorn::LineObject>(document).size(), 2);
         }},
        {"paper space without paper: framed by its extents, with a viewport and an insert",
         "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n9\n$PEXTMIN\n10\n0\n20\n0\n9\n$PEXTMAX\n10\n100\n20\n50\n"
         "0\nENDSEC\n"
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA-WALL\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n"
         "0\nENDSEC\n"
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nSEAT\n8\n0\n10\n1\n20\n0\n0\nLINE\n8\n0\n62\n0\n10\n1\n20\n0\n11\n6\n21\n0\n"
         "0\nENDBLK\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n67\n1\n8\n0\n10\n0\n20\n0\n11\n100\n21\n50\n"
         "0\nVIEWPORT\n67\n1\n8\n0\n69\n2\n10\n50\n20\n25\n40\n40\n41\n20\n45\n5000\n12\n0\n22\n0\n"
         "16\n0\n26\n0\n36\n1\n17\n10\n27\n20\n37\n0\n90\n0\n"
         "0\nINSERT\n67\n1\n8\nA-WALL\n2\nSEAT\n10\n10\n20\n20\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n",
         [](Vorn::Document &document, const QStringList &notes) {
             EXPECT_TRUE(notes.isEmpty());
             const DwgLayoutsSheet sheet = dwgLayoutsSheet(document, QStringLiteral("Layout1"));
             ASSERT_NE(sheet.scene, nullptr);
             // Extents padded by 5 % of the larger side: 110 x 60 mm.
             EXPECT_EQ(sheet.paper->paperSizeAttribute().get(), 8);
             EXPECT_NEAR(sheet.paper->customWidthAttribute().get(), 110, 1e-9);
             EXPECT_NEAR(sheet.paper->customHeightAttribute().get(), 60, 1e-9);
             const auto lines = dwgLayoutsOn<Vorn::LineObject>(sheet);
             ASSERT_EQ(lines.size(), 1);
             const glm::dvec3 at = lines.first()->locationAttribute().get();
             near(at + lines.first()->startPointAttribute().get(), 50, 550);
             near(at + lines.first()->endPointAttribute().get(), 1050, 50);

             const auto viewports = dwgLayoutsOn<Vorn::Viewport>(sheet);
             ASSERT_EQ(viewports.size(), 1);
             Vorn::Viewport *viewport = viewports.first();
             EXPECT_EQ(viewport->labelAttribute().get(), QStringLiteral("Viewport 1"));
             near(viewport->locationAttribute().get(), 550, 300);
             EXPECT_NEAR(viewport->widthAttribute().get(), 400, 1e-9);
             EXPECT_NEAR(viewport->heightAttribute().get(), 200, 1e-9);
             EXPECT_NEAR(viewport->sourceScaleAttribute().get(), 250, 1e-9);
             EXPECT_EQ(viewport->sourceKindAttribute().get(), QStringLiteral("2d"));
             near(viewport->sourceCenterAttribute().get(), 100, -200);

             // The insert: a group at (10, 20) on the paper, its line kept
             // about the block's base point and red like the insert's layer.
             const auto groups = dwgLayoutsOn<Vorn::SceneGroup>(sheet);
             ASSERT_EQ(groups.size(), 1);
             EXPECT_EQ(groups.first()->labelAttribute().get(), QStringLiteral("SEAT"));
             near(groups.first()->locationAttribute().get(), 150, 350);
             const std::vector<Vorn::DocumentObject *> children = groups.first()->childrenLinks().targets();
             ASSERT_EQ(children.size(), 1u);
             auto *seatLine = qobject_cast<Vorn::LineObject *>(children.front());
             ASSERT_NE(seatLine, nullptr);
             near(seatLine->locationAttribute().get() + seatLine->startPointAttribute().get(), 0, 0);
             near(seatLine->locationAttribute().get() + seatLine->endPointAttribute().get(), 50, 0);
             EXPECT_EQ(quint32(seatLine->strokeFill().strokeColor.get()), 0xFFFF0000u);
         }},
    };
    for (const DwgLayoutsCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const Vorn::DwgImporter::WorkerResult drawing = DwgApplyTest::read(dir, QStringLiteral("sheet.dxf"), c.dxf);
        ASSERT_TRUE(drawing.ok) << qPrintable(drawing.error);
        Vorn::Document document;
        const size_t before = document.objects().size();
        Vorn::DwgImporter importer;
        const QStringList notes =
            importer.apply(drawing, &document, Vorn::insunitsScale(drawing.insunits), nullptr, false);
        c.check(document, notes);
        EXPECT_EQ(document.undoTexts(), QStringList{QStringLiteral("Import DWG")});
        document.undo();
        EXPECT_EQ(document.objects().size(), before);
    }
}

// Viewport records the worker sends for views this program shows otherwise:
// 3D cameras, twisted and switched-off views, frozen layers and round clips.
TEST(DwgLayouts, ViewportsShowTheModelAsTheDrawingDid)
{
    VornImportTest::ensureGuiApplication();
    Vorn::DwgImporter::WorkerResult drawing;
    drawing.ok = true;
    drawing.baseName = QStringLiteral("views");
    drawing.json = R"({"layers":[{"name":"0"},{"name":"A-WALL"}],"layouts":[
        {"name":"Plan","tabOrder":2,"extMinX":0,"extMinY":0,"extMaxX":100,"extMaxY":50,"entities":[
          {"type":"VIEWPORT","cx":10,"cy":10,"width":0,"height":10},
          {"type":"VIEWPORT","cx":50,"cy":25,"width":20,"height":10,"viewSize":100,"dirX":1,"dirY":-1,"dirZ":1,
           "targetX":0,"targetY":0,"targetZ":0,"status":1,"twist":0.5},
          {"type":"VIEWPORT","cx":20,"cy":20,"width":20,"height":20,"viewSize":20,"status":131072,
           "frozenLayers":["A-WALL","GONE"],"clip":{"type":"CIRCLE","cx":20,"cy":20,"radius":10}}]},
        {"name":"Plan","tabOrder":1}]})";
    Vorn::Document document;
    Vorn::DwgImporter importer;
    const QStringList notes = importer.apply(drawing, &document, 10.0, nullptr, false);
    EXPECT_EQ(notes, (QStringList{QStringLiteral("1 viewport(s) use a twisted view; imported without the twist."),
                                  QStringLiteral("1 viewport(s) were switched off in the DWG; imported showing their "
                                                 "content.")}));
    // Tab order first: the empty layout is "Plan", the one with views "Plan (2)".
    ASSERT_NE(dwgLayoutsSheet(document, QStringLiteral("Plan")).scene, nullptr);
    const DwgLayoutsSheet sheet = dwgLayoutsSheet(document, QStringLiteral("Plan (2)"));
    ASSERT_NE(sheet.scene, nullptr);
    const auto viewports = dwgLayoutsOn<Vorn::Viewport>(sheet);
    ASSERT_EQ(viewports.size(), 2);
    Vorn::Viewport *camera = viewports.at(0);
    EXPECT_EQ(camera->labelAttribute().get(), QStringLiteral("Viewport 1"));
    EXPECT_EQ(camera->sourceKindAttribute().get(), QStringLiteral("3d"));
    EXPECT_EQ(camera->projectionAttribute().get(), QStringLiteral("perspective"));
    EXPECT_NEAR(camera->cameraYawAttribute().get(), 45, 1e-9);
    EXPECT_NEAR(camera->cameraPitchAttribute().get(), -35.26438968, 1e-6);
    EXPECT_NEAR(camera->cameraDistanceAttribute().get(), std::sqrt(3.0) * 10, 1e-9);
    EXPECT_EQ(camera->cameraRevisionAttribute().get(), 1);

    Vorn::Viewport *clipped = viewports.at(1);
    EXPECT_EQ(clipped->labelAttribute().get(), QStringLiteral("Viewport 2"));
    Vorn::ObjectType *wall = nullptr;
    for (Vorn::ObjectType *type : all<Vorn::ObjectType>(document))
        if (type->path() == QStringLiteral("A-WALL"))
            wall = type;
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(QJsonDocument::fromJson(clipped->objectTypeVisibilityAttribute().get().toUtf8()).object(),
              (QJsonObject{{wall->id().toString(), 0}}));
    // The round clip, in the viewport's own frame: a circle of 100 units.
    const std::vector<glm::dvec3> crop = clipped->cropPolygonAttribute().get();
    ASSERT_GE(crop.size(), 16u);
    for (const glm::dvec3 &p : crop)
        EXPECT_NEAR(std::hypot(p.x, p.y), 100, 1e-6);
}

// A closed outline under a wipeout of the same shape: the compressed import
// leaves one filled outline; without it both stay.
TEST(DwgLayouts, CompressedImportFoldsWipeoutsOntoOutlines)
{
    VornImportTest::ensureGuiApplication();
    const QByteArray dxf = DwgApplyTest::dxf(
        4, {},
        QStringLiteral("0\nLWPOLYLINE\n8\nA-WALL\n90\n4\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n5\n10\n0\n20\n5\n"
                       "0\nWIPEOUT\n8\nA-WALL\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n10\n23\n5\n"
                       "0\nWIPEOUT\n8\nA-WALL\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n10\n23\n5\n"));
    QTemporaryDir dir;
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "one to one");
        qputenv("VORN_DWG_IMPORT_DEBUG", "1");
        const Vorn::DwgImporter::WorkerResult drawing =
            DwgApplyTest::read(dir, QStringLiteral("masked.dxf"), dxf);
        qunsetenv("VORN_DWG_IMPORT_DEBUG");
        ASSERT_TRUE(drawing.ok) << qPrintable(drawing.error);
        ASSERT_FALSE(drawing.debugJsonPath.isEmpty());
        Vorn::Document document;
        Vorn::DwgImporter importer;
        importer.apply(drawing, &document, 10.0, nullptr, compress);
        const auto polylines = all<Vorn::PolylineObject>(document);
        // The second wipeout finds the outline taken and stays.
        ASSERT_EQ(polylines.size(), compress ? 2 : 3);
        const Vorn::PolylineObject *outline = polylines.first();
        EXPECT_EQ(outline->strokeFill().fillOpacity.get(), compress ? 1.0 : 0.0);
        if (compress)
            EXPECT_EQ(quint32(outline->strokeFill().fillColor.get()), 0xFF00FFFFu);
        EXPECT_EQ(quint32(outline->strokeFill().strokeColor.get()), 0xFFFF0000u);
        EXPECT_EQ(document.undoTexts(), QStringList{QStringLiteral("Import DWG")});

        QFile side(drawing.debugJsonPath);
        ASSERT_TRUE(side.open(QIODevice::ReadOnly));
        const QJsonObject timings = QJsonDocument::fromJson(side.readAll())
                                        .object()
                                        .value(QLatin1String("timings"))
                                        .toObject();
        side.close();
        QFile::remove(drawing.debugJsonPath);
        EXPECT_TRUE(timings.contains(QLatin1String("worker")));
        const QJsonObject importerTimes = timings.value(QLatin1String("importer")).toObject();
        EXPECT_EQ(importerTimes.value(QLatin1String("compressMode")).toBool(), compress);
        EXPECT_EQ(importerTimes.value(QLatin1String("compressMergedCount")).toInt(), compress ? 1 : -1);
        EXPECT_EQ(importerTimes.value(QLatin1String("compressWipeoutCount")).toInt(), compress ? 2 : 0);
        EXPECT_GE(importerTimes.value(QLatin1String("applyTotalMs")).toInt(-1),
                  importerTimes.value(QLatin1String("pass3EntitiesMs")).toInt());
    }
}

} // namespace

#endif
