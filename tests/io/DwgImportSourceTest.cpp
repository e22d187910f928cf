// The drawing importer through the real import worker: the report names the
// version, the units (or asks for them) and the counts; the options offer
// the unit only when the drawing states none, and the compressed import with
// its default; apply hands the chosen scale and flag to the installed drawing
// apply; the factory offers drawings only once one is installed.

#include "io/DwgImportSource.h"
#include "io/ImporterFactory.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#ifdef VORN_IMPORT_WORKER

namespace {

struct DwgImportSourceApplied
{
    int calls = 0;
    double scale = 0.0;
    bool compress = false;
};

TEST(DwgImportSource, RealDrawingsThroughTheWorker)
{
    Vorn::ImportContext context;
    context.appDir = QFileInfo(QStringLiteral(VORN_IMPORT_WORKER)).absolutePath();
    EXPECT_EQ(Vorn::createImporter(QStringLiteral("dxf"), false), nullptr) << "no drawing apply installed";

    DwgImportSourceApplied applied;
    Vorn::installDwgDrawingApply([&applied](const Vorn::DwgImporter::WorkerResult &drawing, Vorn::Document *,
                                            double scale, Vorn::DocumentAssetStore *, bool compress) {
        ++applied.calls;
        applied.scale = scale;
        applied.compress = compress;
        return QStringList{QStringLiteral("%1 entities seen").arg(drawing.entityCount)};
    });
    const std::unique_ptr<Vorn::Importer> made = Vorn::createImporter(QStringLiteral("DXF"), true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->title(), QStringLiteral("Import DWG / DXF"));
    EXPECT_FALSE(made->readsOnGuiThread());

    // A drawing in millimetres: no unit option, the compress toggle checked.
    Vorn::DwgImportSource millimetres(true);
    const Vorn::ImportReport known = millimetres.read(QStringLiteral(VORN_DXF_CORPUS_DIR "/kinds_2018.dxf"), context);
    ASSERT_TRUE(known.ok) << qPrintable(known.error);
    EXPECT_EQ(known.format, QStringLiteral("AutoCAD DWG / DXF DXF 2018 (AC1032)"));
    EXPECT_EQ(known.displayName, QStringLiteral("kinds_2018"));
    ASSERT_EQ(known.contents.size(), 3);
    EXPECT_EQ(known.contents.at(0).label, QStringLiteral("Layers"));
    EXPECT_GT(known.contents.at(2).count, 20);
    const QList<Vorn::ImportOption> knownOptions = millimetres.options(known);
    ASSERT_EQ(knownOptions.size(), 1);
    EXPECT_EQ(knownOptions.first().key, QStringLiteral("compress"));
    EXPECT_TRUE(knownOptions.first().defaultChecked);
    const Vorn::ImportOutcome outcome = millimetres.apply(known, {}, context);
    EXPECT_TRUE(outcome.ok);
    EXPECT_FALSE(outcome.zoomToResult);
    EXPECT_EQ(applied.scale, 10.0);
    EXPECT_TRUE(applied.compress);
    EXPECT_EQ(outcome.summary,
              QStringLiteral("Imported kinds_2018 (%1 entities)").arg(known.contents.at(2).count));
    EXPECT_EQ(outcome.notes.size(), 1);

    // A drawing without units asks for them; the choice and the toggle arrive.
    Vorn::DwgImportSource unitless(false);
    const Vorn::ImportReport unknown = unitless.read(QStringLiteral(VORN_DXF_CORPUS_DIR "/plain_r12.dxf"), context);
    ASSERT_TRUE(unknown.ok) << qPrintable(unknown.error);
    EXPECT_EQ(unknown.info.at(1).value, QStringLiteral("Unknown \u2014 choose below"));
    const QList<Vorn::ImportOption> unknownOptions = unitless.options(unknown);
    ASSERT_EQ(unknownOptions.size(), 2);
    EXPECT_EQ(unknownOptions.first().key, QStringLiteral("unitScale"));
    EXPECT_EQ(unknownOptions.first().choiceValues.last(), QVariant(3048.0));
    EXPECT_FALSE(unknownOptions.last().defaultChecked);
    ASSERT_TRUE(unitless.apply(unknown, {{QStringLiteral("unitScale"), 3048.0}, {QStringLiteral("compress"), true}},
                               context)
                    .ok);
    EXPECT_EQ(applied.scale, 3048.0);
    EXPECT_TRUE(applied.compress);
    EXPECT_EQ(applied.calls, 2);

    // A file the worker cannot read is refused with its message.
    Vorn::DwgImportSource broken(false);
    const Vorn::ImportReport refused = broken.read(QStringLiteral(VORN_IO_TEST_DIR "/DwgImporterTest.cpp"), context);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty());
    Vorn::installDwgDrawingApply({});
}

} // namespace

#endif
