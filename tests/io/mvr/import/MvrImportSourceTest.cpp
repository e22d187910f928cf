// The read step's report of an MVR file, as the review dialog shows it: the
// format, the summary rows, the contents in the import's kind order and the
// warnings worded for what the file holds; the options and their defaults.

#include "MvrImportFixture.h"
#include "MvrImportTestSupport.h"

#include "io/mvr/import/MvrImportTexts.h"

#include <QFile>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

QString sourceFixture(int n, const QString &spec)
{
    return QStringLiteral("<Fixture name=\"F%1\" uuid=\"F0000000-0000-4000-8000-%2\"><GDTFSpec>%3</GDTFSpec></Fixture>")
        .arg(n)
        .arg(n, 12, 10, QLatin1Char('0'))
        .arg(spec);
}

ImportReport sourceRead(const QByteArray &archive)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rig.mvr"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(archive);
    file.close();
    MvrImportSource importer;
    return importer.read(path, ImportContext());
}

TEST(MvrImportSource, ReportWordsWhatTheFileHolds)
{
    const QByteArray scene = mvrTestSceneXml(
        sourceFixture(1, QStringLiteral("X")) + sourceFixture(2, QStringLiteral("A")) + sourceFixture(3, QStringLiteral("B"))
        + sourceFixture(4, QStringLiteral("C")) + sourceFixture(5, QStringLiteral("D")) + sourceFixture(6, QString())
        + QStringLiteral("<Support name=\"H\" uuid=\"F0000000-0000-4000-8000-0000000000AA\"><Geometries>"
                         "<Geometry3D fileName=\"motor.glb\"/></Geometries></Support>"
                         "<GroupObject name=\"G\" uuid=\"F0000000-0000-4000-8000-0000000000BB\"/>"));
    const ImportReport report = sourceRead(mvrTestArchive(scene));
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_EQ(report.format, QStringLiteral("MVR 1.6"));
    QStringList rows;
    for (const ImportInfoRow &row : report.info)
        rows.append(row.label + QStringLiteral(": ") + row.value);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Layers: 1 (Rig)"),
                                 QStringLiteral("Fixture types: 5 (5 missing from the file)")}));
    QStringList contents;
    for (const ImportCountRow &row : report.contents)
        contents.append(QStringLiteral("%1 %2").arg(row.count).arg(row.label));
    EXPECT_EQ(contents, (QStringList{QStringLiteral("6 Fixtures"), QStringLiteral("1 Hoists"), QStringLiteral("1 Groups")}));
    ASSERT_GE(report.warnings.size(), 3);
    EXPECT_EQ(report.warnings.at(0).toStdString(),
              "5 fixture types aren't in the file (X, A, B and 2 more). 5 fixtures have no fixture type; choose below "
              "whether to bring them in as placeholders.");
    EXPECT_EQ(report.warnings.at(1).toStdString(),
              "1 fixture doesn't name a fixture type; choose below whether to bring it in as a placeholder.");
    EXPECT_TRUE(report.warnings.contains(QStringLiteral("Not used by Vorn Mirlow yet and not kept: hoist 3D shapes (1)."))
                || report.warnings.join(u'|').contains(QStringLiteral("hoist 3D shapes (1)")));
}

TEST(MvrImportSource, FailuresAndEmptyFiles)
{
    const ImportReport empty = sourceRead(mvrTestArchive(mvrTestSceneXml({})));
    EXPECT_FALSE(empty.ok);
    EXPECT_TRUE(empty.nothingToImport);
    EXPECT_EQ(empty.error, QStringLiteral("This MVR file is empty: no layers or objects to bring in."));
    const ImportReport broken = sourceRead("not a zip");
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.errorCode, QStringLiteral("mvr-import-failed"));
    EXPECT_TRUE(broken.error.startsWith(QStringLiteral("This isn't a readable MVR file.")));
    MvrImportSource importer;
    EXPECT_EQ(importer.read(QStringLiteral("/nonexistent/rig.mvr"), ImportContext()).error.toStdString(),
              "Vorn Mirlow couldn't open this file. Check that it still exists and isn't open in another program.");
    // Apply without a successful read changes nothing.
    MvrImportProject project;
    EXPECT_EQ(importer.apply({}, {}, project.context()).error, QStringLiteral("Nothing was scanned to import."));
    EXPECT_TRUE(project.document().undoTexts().isEmpty());
}

TEST(MvrImportSource, OptionsAndTheirDefaults)
{
    MvrImportSource importer;
    const ImportOptionValues values = defaultImportOptionValues(importer.options({}));
    EXPECT_EQ(values.value(QStringLiteral("existing")).toString(), QStringLiteral("update"));
    EXPECT_EQ(values.value(QStringLiteral("layers")).toString(), QStringLiteral("keep"));
    EXPECT_EQ(values.value(QStringLiteral("missingGdtf")).toString(), QStringLiteral("placeholder"));
    EXPECT_EQ(values.value(QStringLiteral("classes")).toString(), QStringLiteral("keep"));
    EXPECT_EQ(values.value(QStringLiteral("scenery")), QVariant(true));
    EXPECT_EQ(nameListText({QStringLiteral("A"), QString(), QStringLiteral("B")}), QStringLiteral("A, B"));
    EXPECT_EQ(countedNoun(1, QStringLiteral("fixture"), QStringLiteral("fixtures")), QStringLiteral("1 fixture"));
    EXPECT_EQ(countedNoun(0, QStringLiteral("fixture"), QStringLiteral("fixtures")), QStringLiteral("0 fixtures"));
}

} // namespace
} // namespace Vorn
