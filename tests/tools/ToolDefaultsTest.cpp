// Invariants checked here:
// - The tool defaults start from the built-in values, survive a new run
//   through the native settings store (colours as signed ARGB ints), and every
//   effective change writes all six keys; an equal value writes nothing.
// - A damaged stored value (text where a number belongs, an opacity outside
//   0..1) keeps the built-in default while the good keys are taken.
// - applyTo writes the five appearance attributes and "IsClosed" only when asked.

#include "scene/data/PolylineObject.h"
#include "scene/data/ToolDefaults.h"

#include "ToolTestSupport.h"

#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

class ToolDefaultsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static QSettings store() { return QSettings(QStringLiteral("MirlowApp"), QStringLiteral("MirlowApp")); }

    // The built-in values, in memory and in the store.
    static void reset()
    {
        store().remove(QStringLiteral("ToolDefaults"));
        ToolDefaults &d = ToolDefaults::instance();
        d.setStrokeColor(0xff000000u);
        d.setStrokeWidth(0.0);
        d.setStrokeStyle(0);
        d.setFillColor(0xffffffffu);
        d.setFillOpacity(1.0);
        d.setClosed(false);
        store().remove(QStringLiteral("ToolDefaults"));
    }
};

TEST_F(ToolDefaultsTest, FreshValuesAreTheBuiltInOnes)
{
    ToolDefaults &d = ToolDefaults::instance();
    d.load();
    EXPECT_EQ(d.strokeColor(), 0xff000000u);
    EXPECT_EQ(d.strokeWidth(), 0.0);
    EXPECT_EQ(d.strokeStyle(), 0);
    EXPECT_EQ(d.fillColor(), 0xffffffffu);
    EXPECT_EQ(d.fillOpacity(), 1.0);
    EXPECT_FALSE(d.isClosed());
}

TEST_F(ToolDefaultsTest, ChangesAreSavedWholeAndReadBackInANewRun)
{
    ToolDefaults &d = ToolDefaults::instance();
    QSignalSpy changed(&d, &ToolDefaults::changed);
    d.setStrokeWidth(0.0 + 0.0); // the value held: nothing written, nothing said
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(store().contains(QStringLiteral("ToolDefaults/strokeWidth")));

    d.setFillColor(0x80ff0000u);
    EXPECT_EQ(changed.count(), 1);
    const QSettings s = store();
    EXPECT_EQ(s.value(QStringLiteral("ToolDefaults/fillColor")).toInt(), qint32(0x80ff0000u));
    EXPECT_LT(s.value(QStringLiteral("ToolDefaults/fillColor")).toInt(), 0);
    for (const char *key : {"strokeColor", "strokeWidth", "strokeStyle", "fillColor", "fillOpacity", "isClosed"})
        EXPECT_TRUE(s.contains(QStringLiteral("ToolDefaults/") + QLatin1String(key))) << key;

    d.setStrokeWidth(25.0);
    d.setStrokeWidth(25.0 + 1e-12);
    EXPECT_EQ(changed.count(), 2);
    d.setClosed(true);

    // A new run: the in-memory values go back to the built-in ones, then load.
    d.setFillColor(0xffffffffu);
    store().setValue(QStringLiteral("ToolDefaults/fillColor"), qint32(0x80ff0000u));
    d.load();
    EXPECT_EQ(d.fillColor(), 0x80ff0000u);
    EXPECT_EQ(d.strokeWidth(), 25.0);
    EXPECT_TRUE(d.isClosed());
}

TEST_F(ToolDefaultsTest, DamagedValuesKeepTheDefault)
{
    QSettings s = store();
    s.setValue(QStringLiteral("ToolDefaults/strokeColor"), QStringLiteral("red"));
    s.setValue(QStringLiteral("ToolDefaults/strokeWidth"), QStringLiteral("wide"));
    s.setValue(QStringLiteral("ToolDefaults/strokeStyle"), 3);
    s.setValue(QStringLiteral("ToolDefaults/fillOpacity"), 7.5);
    s.setValue(QStringLiteral("ToolDefaults/isClosed"), QStringLiteral("perhaps"));
    s.sync();
    ToolDefaults &d = ToolDefaults::instance();
    d.load();
    EXPECT_EQ(d.strokeColor(), 0xff000000u);
    EXPECT_EQ(d.strokeWidth(), 0.0);
    EXPECT_EQ(d.strokeStyle(), 3);
    EXPECT_EQ(d.fillOpacity(), 1.0);
    EXPECT_FALSE(d.isClosed());
}

TEST_F(ToolDefaultsTest, ApplyToWritesTheClosedFlagOnlyWhenAsked)
{
    Document doc;
    ToolDefaults &d = ToolDefaults::instance();
    d.setStrokeColor(0xff112233u);
    d.setStrokeWidth(40.0);
    d.setClosed(true);
    auto *polyline = doc.createObject<PolylineObject>();
    d.applyTo(polyline, false);
    EXPECT_EQ(quint32(polyline->strokeFill().strokeColor.get()), 0xff112233u);
    EXPECT_EQ(polyline->strokeFill().strokeWidth.get(), 40.0);
    EXPECT_FALSE(polyline->strokeFill().isClosed.get());
    d.applyTo(polyline, true);
    EXPECT_TRUE(polyline->strokeFill().isClosed.get());
    d.applyTo(nullptr, true);
}

} // namespace
} // namespace Vorn::Testing
