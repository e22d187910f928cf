// The importers besides SVG, each through its own read and apply:
// - the factory makes one importer per suffix, case-insensitively, and the
//   unit choices pick the nearest unit on a logarithmic scale;
// - PDF pages become page objects on the layer named after the file, the PDF
//   is stored once, undo removes pages and layer, and the stored PDF is back
//   after the project file is reopened; damaged PDFs are refused by code;
// - 3D models from Debian's assimp test models are stored and placed at the
//   chosen unit, one undo step; an unsaved document is refused;
// - real GDTF files join the saved document's library (once per fixture
//   type) or place one lighting device in a document never saved.

#include "ImportTestSupport.h"

#include "DocumentTestSupport.h"
#include "IoTestSupport.h"
#include "io/GdtfImportSource.h"
#include "io/ImportUnits.h"
#include "io/ImporterFactory.h"
#include "io/Model3DImportSource.h"
#include "io/PdfImportSource.h"
#include "scene/data/Asset.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/PdfObject.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentAssetStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

using Vorn::Testing::objectsOf;

TEST(ImporterFactory, OneImporterPerSuffix)
{
    VornImportTest::ensureGuiApplication();
    struct Case
    {
        const char *suffix;
        const char *title; // empty: no importer
    };
    const Case cases[] = {
        {"svg", "Import SVG"}, {"SVG", "Import SVG"}, {"pdf", "Import PDF"}, {"gdtf", "Import GDTF Fixture"},
        {"glb", "Import 3D Model"}, {"Gltf", "Import 3D Model"}, {"obj", "Import 3D Model"},
        {"stl", "Import 3D Model"}, {"fbx", "Import 3D Model"}, {"dae", "Import 3D Model"},
        {"ply", "Import 3D Model"}, {"3ds", "Import 3D Model"}, {".svg", ""}, {"", ""}, {"png", ""},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<Vorn::Importer> importer = Vorn::createImporter(QString::fromLatin1(c.suffix), false);
        EXPECT_EQ(importer ? importer->title() : QString(), QString::fromLatin1(c.title)) << c.suffix;
    }
    const auto svg = Vorn::createImporter(QStringLiteral("svg"), false);
    const auto pdf = Vorn::createImporter(QStringLiteral("pdf"), false);
    const auto model = Vorn::createImporter(QStringLiteral("obj"), false);
    const auto gdtf = Vorn::createImporter(QStringLiteral("gdtf"), false);
    EXPECT_EQ((QList<bool>{svg->readsOnGuiThread(), pdf->readsOnGuiThread(), model->readsOnGuiThread(),
                           gdtf->readsOnGuiThread()}),
              (QList<bool>{true, true, true, false}));
    EXPECT_EQ((QList<bool>{svg->needsSavedDocument(), pdf->needsSavedDocument(), model->needsSavedDocument(),
                           gdtf->needsSavedDocument()}),
              (QList<bool>{false, true, true, false}));
    EXPECT_EQ(Vorn::importableExtensions().size(), 14);
}

TEST(ImportUnits, NearestUnitOnALogScale)
{
    EXPECT_EQ(&Vorn::importUnitChoices(), &Vorn::importUnitChoices());
    const struct
    {
        double scale;
        const char *label;
    } cases[] = {{1.0, "Meters (m)"}, {0.0254, "Inches (in)"}, {0.1, "Feet (ft)"}, {0.0, "Millimeters (mm)"},
                 {-3, "Millimeters (mm)"}, {std::nan(""), "Meters (m)"}, {0.002, "Millimeters (mm)"}, {0.004, "Centimeters (cm)"}};
    for (const auto &c : cases)
        EXPECT_EQ(Vorn::importUnitChoices().at(Vorn::closestImportUnitChoice(c.scale)).label,
                  QString::fromLatin1(c.label))
            << c.scale;
}

// A PDF written by Qt with the given page sizes in points.
bool writePdf(const QString &path, const QList<QSizeF> &pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(pages.first(), QPageSize::Point));
    QPainter painter(&writer);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(pages.at(i), QPageSize::Point));
            writer.newPage();
        }
        painter.drawText(100, 100, QStringLiteral("Page %1").arg(i + 1));
    }
    return painter.end();
}

TEST(PdfImportSource, PagesOnTheFilesLayerAndThePdfStoredOnce)
{
    VornImportTest::SavedDocument saved;
    const QString path = saved.folder.filePath(QStringLiteral("Plan.pdf"));
    ASSERT_TRUE(writePdf(path, {QSizeF(595, 842), QSizeF(595, 842), QSizeF(300, 200)}));
    Vorn::ImportContext context;
    context.document = &saved.document;
    context.assetStore = &saved.store.assetStore();

    Vorn::PdfImportSource source;
    const Vorn::ImportReport report = source.read(path, context);
    ASSERT_TRUE(report.ok) << qPrintable(report.error);
    ASSERT_EQ(report.contents.size(), 1);
    EXPECT_EQ(report.contents.first().count, 3);
    ASSERT_EQ(report.info.size(), 1);
    EXPECT_EQ(report.info.first().value, QStringLiteral("595 \u00d7 842 pt"));
    const Vorn::ImportOutcome outcome = source.apply(report, {}, context);
    ASSERT_TRUE(outcome.ok) << qPrintable(outcome.error);
    EXPECT_EQ(outcome.summary, QStringLiteral("Imported Plan.pdf (3 pages)"));
    ASSERT_EQ(outcome.assets.size(), 1);
    EXPECT_EQ(saved.document.undoText(), QStringLiteral("Import PDF"));

    const auto pages = objectsOf<Vorn::PdfObject>(saved.document);
    ASSERT_EQ(pages.size(), 3);
    auto *layer = qobject_cast<Vorn::DesignLayer *>(saved.document.activeDesignLayer());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->name(), QStringLiteral("Plan"));
    const double unit = 3.5277777777777777 * 10;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages.at(i)->label(), QStringLiteral("Plan p%1").arg(i + 1));
        EXPECT_EQ(pages.at(i)->pageNumberAttribute().get(), i + 1);
        EXPECT_EQ(pages.at(i)->sourceAssetIdAttribute().get(), outcome.assets.first().id);
        EXPECT_EQ(pages.at(i)->designLayerLink().target(), layer);
    }
    EXPECT_NEAR(pages.at(0)->widthAttribute().get(), 595 * unit, 0.01);
    EXPECT_NEAR(pages.at(0)->locationAttribute().get().y, 842 * unit / 2, 0.01);
    EXPECT_NEAR(pages.at(1)->locationAttribute().get().y, 842 * unit + 1000 + 842 * unit / 2, 0.01);
    EXPECT_NEAR(pages.at(2)->heightAttribute().get(), 200 * unit, 0.01);

    // A second import uses the layer and stores a second PDF.
    Vorn::PdfImportSource again;
    ASSERT_TRUE(again.read(path, context).ok);
    ASSERT_TRUE(again.apply(report, {}, context).ok);
    EXPECT_EQ(objectsOf<Vorn::DesignLayer>(saved.document).size(), 1);
    EXPECT_EQ(objectsOf<Vorn::PdfObject>(saved.document).size(), 6);
    saved.document.undo();
    saved.document.undo();
    EXPECT_TRUE(objectsOf<Vorn::PdfObject>(saved.document).isEmpty());
    saved.document.redo();

    ASSERT_TRUE(saved.store.save(&saved.document)) << qPrintable(saved.store.lastError());
    saved.store.close();
    Vorn::DocumentStore store;
    const std::unique_ptr<Vorn::Document> back = VornImportTest::reopened(saved.path(), store);
    ASSERT_TRUE(back);
    const auto reloaded = objectsOf<Vorn::PdfObject>(*back);
    ASSERT_EQ(reloaded.size(), 3);
    EXPECT_TRUE(store.assetStore().hasBlob(reloaded.first()->sourceAssetIdAttribute().get()));
}

TEST(PdfImportSource, DamagedOrMissingPdfsAreRefusedByCode)
{
    VornImportTest::SavedDocument saved;
    const QString good = saved.folder.filePath(QStringLiteral("Good.pdf"));
    ASSERT_TRUE(writePdf(good, {QSizeF(100, 100)}));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    const QString cut = saved.folder.filePath(QStringLiteral("Cut.pdf"));
    ASSERT_TRUE(VornImportTest::writeFile(cut, whole.left(whole.size() / 3)));
    const QString lies = saved.folder.filePath(QStringLiteral("Lies.pdf"));
    ASSERT_TRUE(VornImportTest::writeFile(lies, "<svg xmlns='http://www.w3.org/2000/svg'/>"));
    Vorn::ImportContext context;
    context.document = &saved.document;
    for (const QString &name : {QStringLiteral("Cut.pdf"), QStringLiteral("Lies.pdf"), QStringLiteral("None.pdf")}) {
        Vorn::PdfImportSource source;
        const Vorn::ImportReport report = source.read(saved.folder.filePath(name), context);
        EXPECT_FALSE(report.ok) << qPrintable(name);
        EXPECT_EQ(report.error, QStringLiteral("PDF import failed: could not read %1").arg(name));
        EXPECT_EQ(report.errorCode, QStringLiteral("pdf-import-failed"));
    }
    // PDFs that Debian's packages ship read with all their pages.
    for (const QString &real : {QStringLiteral("/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf"),
                                QStringLiteral("/usr/share/doc/libtasn1-doc/libtasn1.pdf")}) {
        if (!QFile::exists(real))
            continue;
        Vorn::PdfImportSource source;
        const Vorn::ImportReport report = source.read(real, context);
        ASSERT_TRUE(report.ok) << qPrintable(real);
        EXPECT_GT(report.contents.first().count, 1) << qPrintable(real);
    }
    // Apply without a project file refuses and changes nothing.
    Vorn::PdfImportSource source;
    const Vorn::ImportReport report = source.read(good, context);
    ASSERT_TRUE(report.ok);
    const Vorn::ImportOutcome outcome = source.apply(report, {}, context);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, QStringLiteral("No asset store \u2014 a PDF can only be imported into a saved document."));
    EXPECT_FALSE(saved.document.canUndo());
}

const QString assimpModels = QStringLiteral("/usr/share/assimp/models");

TEST(Model3DImportSource, RealModelsAreStoredAndPlacedAtTheChosenUnit)
{
    if (!QDir(assimpModels).exists())
        GTEST_SKIP() << "assimp-testmodels is not installed";
    VornImportTest::SavedDocument saved;
    Vorn::ImportContext context;
    context.document = &saved.document;
    context.assetStore = &saved.store.assetStore();
    context.placeAt = QPointF(5000, -2000);

    struct Case
    {
        const char *file;
        const char *preselected;
        const char *detection;
    };
    const Case cases[] = {
        {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", "Meters (m)", "glTF spec"},
        {"STL/Spider_binary.stl", "Millimeters (mm)", "assumed for STL"},
        {"FBX/box.fbx", "Meters (m)", "FBX header"}, // a factor of 100 cm
        {"OBJ/box.obj", "Meters (m)", "assumed for OBJ"},
    };
    for (const Case &c : cases) {
        Vorn::Model3DImportSource source;
        const QString path = assimpModels + QLatin1Char('/') + QString::fromLatin1(c.file);
        const Vorn::ImportReport report = source.read(path, context);
        ASSERT_TRUE(report.ok) << c.file << qPrintable(report.error);
        const QList<Vorn::ImportOption> options = source.options(report);
        ASSERT_EQ(options.size(), 1);
        EXPECT_EQ(options.first().choiceLabels.at(options.first().defaultIndex), QString::fromLatin1(c.preselected))
            << c.file;
        EXPECT_TRUE(options.first().help.contains(QString::fromLatin1(c.detection))) << c.file;
    }

    // The same box in metres and in feet: the feet one is 0.3048 times the
    // size, each import one undo step.
    const QString box = assimpModels + QStringLiteral("/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb");
    QList<double> widths;
    for (const double unit : {1.0, 0.3048}) {
        Vorn::Model3DImportSource source;
        const Vorn::ImportReport report = source.read(box, context);
        ASSERT_TRUE(report.ok);
        const Vorn::ImportOutcome outcome = source.apply(report, {{QStringLiteral("unitScale"), unit}}, context);
        ASSERT_TRUE(outcome.ok) << qPrintable(outcome.error);
        EXPECT_FALSE(outcome.zoomToResult);
        EXPECT_EQ(outcome.summary, QStringLiteral("Imported 3D model BoxTextured \u2014 shown in the 3D view"));
        ASSERT_EQ(outcome.assets.size(), 1);
        EXPECT_EQ(saved.document.undoText(), QStringLiteral("Import 3D Model"));
        auto *top = qobject_cast<Vorn::SceneObject3D *>(outcome.objects.first());
        ASSERT_TRUE(top);
        const glm::dvec3 at = top->locationAttribute().get();
        EXPECT_NEAR(at.x, 5000, 1e-6); // the box is centred on its origin
        EXPECT_NEAR(at.y, -2000, 1e-6);
        widths.append(top->meshLocalMaxAttribute().get().x - top->meshLocalMinAttribute().get().x);
    }
    ASSERT_GT(widths.first(), 0.0);
    EXPECT_NEAR(widths.last() / widths.first(), 0.3048, 1e-4);
    EXPECT_EQ(objectsOf<Vorn::SceneObject3D>(saved.document).size(), 2);
    saved.document.undo();
    EXPECT_EQ(objectsOf<Vorn::SceneObject3D>(saved.document).size(), 1);
    saved.document.redo();
    ASSERT_TRUE(saved.store.save(&saved.document)) << qPrintable(saved.store.lastError());
    saved.store.close();
    Vorn::DocumentStore store;
    const std::unique_ptr<Vorn::Document> back = VornImportTest::reopened(saved.path(), store);
    ASSERT_TRUE(back);
    const auto reloaded = objectsOf<Vorn::SceneObject3D>(*back);
    ASSERT_FALSE(reloaded.isEmpty());
    EXPECT_TRUE(store.assetStore().hasBlob(reloaded.first()->meshAssetIdAttribute().get()));
}

// Files that crash or assert inside the model import library (found by
// fuzzing) are refused with the converter's message, nothing is placed or
// undoable, and the next model imports as usual: the program survived them.
TEST(Model3DImportSource, FilesThatCrashTheImportLibraryAreRefusedWithAMessage)
{
    if (!QDir(assimpModels).exists())
        GTEST_SKIP() << "assimp-testmodels is not installed";
    VornImportTest::SavedDocument saved;
    Vorn::ImportContext context;
    context.document = &saved.document;
    context.assetStore = &saved.store.assetStore();
    const QString corpus = QStringLiteral(VORN_FUZZ_CORPUS_DIR);
    const struct
    {
        const char *file;
        double unit; // glTF text is converted only when a unit scale applies
    } cases[] = {
        {"ModelObj/regression-importer-segv.obj", 1.0},
        {"ModelGltf/regression-importer-postprocess-null.gltf", 0.001},
        {"ModelGltf/regression-importer-assert-validres.gltf", 0.001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        Vorn::Model3DImportSource source;
        const Vorn::ImportReport report = source.read(corpus + QLatin1Char('/') + QLatin1String(c.file), context);
        ASSERT_TRUE(report.ok) << qPrintable(report.error);
        const Vorn::ImportOutcome outcome = source.apply(report, {{QStringLiteral("unitScale"), c.unit}}, context);
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("The model could not be converted: ")))
            << qPrintable(outcome.error);
        EXPECT_TRUE(outcome.objects.isEmpty());
    }
    EXPECT_TRUE(objectsOf<Vorn::SceneObject3D>(saved.document).isEmpty());
    EXPECT_TRUE(saved.store.assetStore().assetIds().isEmpty());
    EXPECT_FALSE(saved.document.canUndo());

    Vorn::Model3DImportSource box;
    const Vorn::ImportReport report = box.read(assimpModels + QStringLiteral("/OBJ/box.obj"), context);
    ASSERT_TRUE(report.ok);
    const Vorn::ImportOutcome outcome = box.apply(report, {}, context);
    ASSERT_TRUE(outcome.ok) << qPrintable(outcome.error);
    EXPECT_EQ(objectsOf<Vorn::SceneObject3D>(saved.document).size(), 1);
}

TEST(Model3DImportSource, UnsavedEmptyAndMissingFilesAreRefused)
{
    VornImportTest::SavedDocument saved;
    const QString empty = saved.folder.filePath(QStringLiteral("Empty.obj"));
    ASSERT_TRUE(VornImportTest::writeFile(empty, QByteArray()));
    Vorn::ImportContext unsaved;
    unsaved.document = &saved.document;
    Vorn::ImportContext context = unsaved;
    context.assetStore = &saved.store.assetStore();
    EXPECT_EQ(Vorn::Model3DImportSource().read(empty, unsaved).error,
              QStringLiteral("No asset store \u2014 a model can only be imported into a saved document."));
    EXPECT_EQ(Vorn::Model3DImportSource().read(empty, context).error, QStringLiteral("Empty.obj is empty"));
    EXPECT_EQ(Vorn::Model3DImportSource().read(saved.folder.filePath(QStringLiteral("Gone.glb")), context).error,
              QStringLiteral("Could not open Gone.glb"));
    EXPECT_TRUE(saved.document.objects().empty());
}

TEST(GdtfImportSource, RealFixturesJoinTheLibraryOnceOrArePlaced)
{
    const QString folder = VornIoTest::gdtfMvrFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no GDTF test data";
    const QString path = folder + QStringLiteral("/Robe_Lighting@Robin_Tetra2@04062021.gdtf");
    VornImportTest::SavedDocument saved;
    Vorn::ImportContext context;
    context.document = &saved.document;
    context.assetStore = &saved.store.assetStore();

    QString firstId;
    for (int round = 0; round < 2; ++round) {
        Vorn::GdtfImportSource source;
        const Vorn::ImportReport report = source.read(path, context);
        ASSERT_TRUE(report.ok) << qPrintable(report.error);
        EXPECT_EQ(report.info.first().label, QStringLiteral("Manufacturer"));
        EXPECT_EQ(report.info.first().value, QStringLiteral("Robe Lighting"));
        ASSERT_EQ(report.contents.size(), 1);
        EXPECT_GT(report.contents.first().count, 0);
        const Vorn::ImportOutcome outcome = source.apply(report, {}, context);
        ASSERT_TRUE(outcome.ok) << qPrintable(outcome.error);
        EXPECT_TRUE(outcome.objects.isEmpty());
        EXPECT_FALSE(outcome.zoomToResult);
        EXPECT_EQ(outcome.librarySourceId, QStringLiteral("document"));
        EXPECT_EQ(outcome.libraryItemId.size(), 36);
        if (round == 0)
            firstId = outcome.libraryItemId;
        EXPECT_EQ(outcome.libraryItemId, firstId);
    }
    EXPECT_EQ(objectsOf<Vorn::Asset>(saved.document).size(), 1);
    EXPECT_TRUE(objectsOf<Vorn::LightingDevice>(saved.document).isEmpty());

    // Never saved: one lighting device at the placement point, one step.
    Vorn::Document fresh;
    Vorn::ImportContext unsaved;
    unsaved.document = &fresh;
    unsaved.placeAt = QPointF(1200, 300);
    Vorn::GdtfImportSource source;
    const Vorn::ImportReport report = source.read(path, unsaved);
    ASSERT_TRUE(report.ok);
    const Vorn::ImportOutcome outcome = source.apply(report, {}, unsaved);
    ASSERT_TRUE(outcome.ok);
    ASSERT_EQ(outcome.objects.size(), 1);
    const auto devices = objectsOf<Vorn::LightingDevice>(fresh);
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first()->locationAttribute().get(), glm::dvec3(1200, 300, 0));
    EXPECT_EQ(fresh.undoText(), QStringLiteral("Import GDTF Fixture"));
    fresh.undo();
    EXPECT_TRUE(objectsOf<Vorn::LightingDevice>(fresh).isEmpty());
}

TEST(GdtfImportSource, FixtureTypeIdsAndBadArchives)
{
    Vorn::GdtfImporter::GdtfFixture fixture;
    fixture.fixtureTypeId = QStringLiteral("  ABC-1 ");
    EXPECT_EQ(Vorn::gdtfFixtureTypeId(fixture), QStringLiteral("gdtf-ABC-1"));
    fixture.fixtureTypeId.clear();
    fixture.manufacturer = QStringLiteral("Maker");
    fixture.longName = QStringLiteral("Spot");
    EXPECT_EQ(Vorn::gdtfFixtureTypeId(fixture),
              QStringLiteral("gdtf-")
                  + QString::fromLatin1(QCryptographicHash::hash("Maker|Spot", QCryptographicHash::Md5).toHex()));

    QTemporaryDir folder;
    const QString notZip = folder.filePath(QStringLiteral("Not.gdtf"));
    ASSERT_TRUE(VornImportTest::writeFile(notZip, "this is no archive"));
    Vorn::ImportContext context;
    EXPECT_EQ(Vorn::GdtfImportSource().read(notZip, context).error, QStringLiteral("Not a valid GDTF (ZIP) archive."));
    EXPECT_EQ(Vorn::GdtfImportSource().read(folder.filePath(QStringLiteral("Gone.gdtf")), context).error,
              QStringLiteral("Could not open Gone.gdtf"));
}

} // namespace
