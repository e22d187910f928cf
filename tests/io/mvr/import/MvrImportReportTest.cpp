// What an apply tells the user: its progress captions in order with rising
// fractions, ending at "Building views…"; the summary line of a first import
// (kinds in the import's order) and of a re-import (what was updated and
// added), and the framing rectangle around what was placed.

#include "MvrImportFixture.h"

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

} // namespace
} // namespace Vorn
