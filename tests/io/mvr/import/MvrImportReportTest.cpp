// What an apply tells the user: its progress captions in order with rising
// fractions, ending at "Building views…"; the summary line of a first import
// (kinds in the import's order) and of a re-import (what was updated and
// added), and the framing rectangle around what was placed.

#include "MvrImportFixture.h"
#include "MvrImportTestSupport.h"

#include "store/DocumentAssetStore.h"

#include <QFile>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

TEST(MvrImportReport, ProgressInOrderAndTheSummaryLines)
{
    const QString sample = QStringLiteral(VORN_GDTF_MVR_TESTDATA "/basic_gdtf.mvr");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no MVR test data";
    MvrImportProject project;
    QStringList captions;
    QList<double> fractions;
    project.progress = [&](const QString &caption, double fraction, bool) {
        if (captions.isEmpty() || captions.last() != caption)
            captions.append(caption);
        fractions.append(fraction);
    };
    const ImportOutcome first = project.import(sample);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.first(), QStringLiteral("Reading fixture types (1 of 1)\u2026"));
    EXPECT_TRUE(captions.contains(QStringLiteral("Placing fixtures (4 of 4)\u2026"))) << captions.join(u'|').toStdString();
    EXPECT_EQ(captions.last(), QStringLiteral("Building views\u2026"));
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_DOUBLE_EQ(fractions.last(), 1.0);
    EXPECT_EQ(first.summary.toStdString(), "Imported basic_gdtf.mvr: 4 fixtures, 3 scene objects.");
    EXPECT_GT(first.bounds.width(), 20000.0); // a metre of margin on each side
    EXPECT_TRUE(first.zoomToResult);

    const ImportOutcome again = project.import(sample);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.summary.toStdString(), "Updated 4 and added 0 fixtures from basic_gdtf.mvr.");
}


TEST(MvrImportReport, NotesSayWhatDidNotComeInAsItWas)
{
    const QString gdtf = QStringLiteral(VORN_GDTF_MVR_TESTDATA "/Generic@RGBW8@test.gdtf");
    if (!QFile::exists(gdtf))
        GTEST_SKIP() << "no GDTF test data";
    QFile glb(QStringLiteral(VORN_SOURCE_DIR "/fuzz/corpus/ModelGlb/base.glb"));
    ASSERT_TRUE(glb.open(QIODevice::ReadOnly));
    const QString scene = QStringLiteral(
        "<Fixture name=\"Broken\" uuid=\"F2000000-0000-4000-8000-000000000001\"><GDTFSpec>broken.gdtf</GDTFSpec>"
        "<GDTFMode>Default</GDTFMode></Fixture>"
        "<Fixture name=\"Odd\" uuid=\"F2000000-0000-4000-8000-000000000002\"><GDTFSpec>Generic</GDTFSpec>"
        "<GDTFMode>Extended</GDTFMode></Fixture>"
        "<Support name=\"Motor\" uuid=\"F2000000-0000-4000-8000-000000000003\">"
        "<Matrix>{2,0,0}{0,2,0}{0,0,2}{0,0,8000}</Matrix><ChainLength>1500</ChainLength></Support>"
        "<Truss name=\"Pipe\" uuid=\"F2000000-0000-4000-8000-000000000004\"><Geometries>"
        "<Geometry3D fileName=\"base.glb\"/></Geometries></Truss>"
        "<VideoScreen name=\"Screen\" uuid=\"F2000000-0000-4000-8000-000000000005\">"
        "<GDTFSpec>Generic.gdtf</GDTFSpec></VideoScreen>");
    MvrImportProject project;
    const QString path = project.dir() + QStringLiteral("/notes.mvr");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mvrTestArchive(mvrTestSceneXml(scene), {{QStringLiteral("Generic.gdtf"), mvrTestFileBytes(gdtf)},
                                                       {QStringLiteral("broken.gdtf"), QByteArray("not a GDTF file")},
                                                       {QStringLiteral("base.glb"), glb.readAll()}}));
    file.close();
    QStringList captions;
    project.progress = [&](const QString &caption, double, bool) {
        if (captions.isEmpty() || captions.last() != caption)
            captions.append(caption);
    };
    const ImportOutcome outcome = project.import(path);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.notes,
              (QStringList{QStringLiteral("Fixture type \"broken.gdtf\" couldn't be read (damaged file). Its fixture came "
                                          "in as placeholders."),
                           QStringLiteral("1 fixture asked for DMX mode \"Extended\", which their fixture type doesn't "
                                          "have. The first mode was used instead."),
                           QStringLiteral("1 object had a scale in the file that Vorn Mirlow can't apply to that kind of "
                                          "object. They came in at their normal size.")}));
    EXPECT_TRUE(outcome.details.contains(QStringLiteral(
        "Placeholder (fixture type \"broken.gdtf\" unreadable): Broken (F2000000-0000-4000-8000-000000000001)")))
        << outcome.details.join(u'|').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Loading 3D models (1 of 1)\u2026"))) << captions.join(u'|').toStdString();
    EXPECT_LT(captions.indexOf(QStringLiteral("Loading 3D models (1 of 1)\u2026")),
              captions.indexOf(QStringLiteral("Placing fixtures (1 of 2)\u2026")));

    const QHash<QString, SceneObject *> objects = project.byMvrId();
    // The placeholder is a lighting device, so the patch still lists it.
    EXPECT_EQ(objects.value(QStringLiteral("F2000000-0000-4000-8000-000000000001"))->typeName(),
              QStringLiteral("LightingDevice"));
    EXPECT_EQ(attributeValue(objects.value(QStringLiteral("F2000000-0000-4000-8000-000000000002")), QStringLiteral("mode"))
                  .toString(),
              QStringLiteral("Default"));
    // The screen keeps its fixture type's file for a later export.
    const QString blob = attributeValue(objects.value(QStringLiteral("F2000000-0000-4000-8000-000000000005")),
                                        QStringLiteral("mvrGdtfBlob"))
                             .toString();
    ASSERT_FALSE(blob.isEmpty());
    EXPECT_EQ(project.store().assetStore().assetInfo(blob).mimeType, QStringLiteral("application/gdtf"));
}

} // namespace
} // namespace Vorn
