// Invariants checked here:
// - The unit table (names, abbreviations, imperial flag, millimetres per unit),
//   with out-of-range units read as nameless millimetres.
// - Conversions keep their operation order, so their doubles are exact to the bit
//   (0.3 mm is 2.9999999999999996 scene units).
// - Formatting: fixed decimals, abbreviation suffix, feet-and-inches carry at
//   11.9999995 inches and the sign on the feet figure, also under one foot.
// - Parsing: only the current unit's own suffix (any letter case), the
//   feet-and-inches grammar with case-sensitive marks and the sign of the feet
//   (minus zero included); failures leave the output alone.
// - autoUnit and pickDisplayUnit pick the unit family and rounded steps of the tables.
// - The instance adopts only units 0..7, saves them under "SceneUnits/unit" and
//   announces real changes only; a stored value out of range is ignored on start.
//   The settings tests run against a temporary settings directory.

#include "scene/data/SceneUnits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <memory>

namespace Vorn {
namespace {

const QString kSceneUnitsTestKey = QStringLiteral("SceneUnits/unit");

TEST(SceneUnitsTest, UnitTable)
{
    struct Case
    {
        int unit;
        const char *name;
        const char *abbreviation;
        double millimetres;
        bool imperial;
    };
    const Case cases[] = {
        {0, "Millimetres (mm)", "mm", 1.0, false},
        {1, "Centimetres (cm)", "cm", 10.0, false},
        {2, "Metres (m)", "m", 1000.0, false},
        {3, "Feet (ft)", "ft", 304.8, true},
        {4, "Inches (in)", "in", 25.4, true},
        {5, "Feet + Inches (ft + in)", "", 304.8, true},
        {6, "Yards (yd)", "yd", 914.4, true},
        {7, "Kilometres (km)", "km", 1000000.0, false},
        {8, "", "", 1.0, false},
        {-1, "", "", 1.0, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SceneUnits::unitName(c.unit), QString::fromUtf8(c.name)) << c.unit;
        EXPECT_EQ(SceneUnits::unitAbbreviation(c.unit), QString::fromUtf8(c.abbreviation)) << c.unit;
        EXPECT_EQ(SceneUnits::millimetresPerUnit(c.unit), c.millimetres) << c.unit;
        EXPECT_EQ(SceneUnits::isImperial(c.unit), c.imperial) << c.unit;
    }
    const QStringList names = SceneUnits::unitNames();
    ASSERT_EQ(names.size(), 8);
    EXPECT_EQ(names.first(), QStringLiteral("Millimetres (mm)"));
    EXPECT_EQ(names.last(), QStringLiteral("Kilometres (km)"));

    for (int unit : {-1, 0, 1, 5, 7, 8})
        EXPECT_EQ(SceneUnits::defaultDecimals(unit), unit == 0 ? 0 : 2) << unit;
}

TEST(SceneUnitsTest, ConversionsAreExactToTheBit)
{
    struct Case
    {
        double length;
        int unit;
        double internal;
    };
    const Case toInternalCases[] = {
        {3.0, 0, 30.0},   {0.3, 0, 2.9999999999999996}, {1.5, 2, 15000.0}, {1.0, 3, 3048.0},
        {2.0, 4, 507.99999999999994}, {2.0, 9, 20.0},  {-2.0, -1, -20.0},
    };
    for (const Case &c : toInternalCases)
        EXPECT_EQ(SceneUnits::toInternal(c.length, c.unit), c.internal) << c.length << " in " << c.unit;

    const Case fromInternalCases[] = {
        {1.234, 2, 12340.0}, {10.0, 0, 100.0}, {1.0, 3, 3048.0}, {100.0, 4, 25400.0}, {5.0, -1, 50.0},
        {5.0, 8, 50.0},
    };
    for (const Case &c : fromInternalCases)
        EXPECT_EQ(SceneUnits::fromInternal(c.internal, c.unit), c.length) << c.internal << " in " << c.unit;
}

TEST(SceneUnitsTest, FormatLength)
{
    struct Case
    {
        double length;
        int unit;
        int decimals;
        const char *expected;
    };
    const Case cases[] = {
        {12340.0, 2, 2, "1.23 m"},
        {18288.0, 5, 2, "6' 0.00\""},
        {3047.99, 5, 2, "0' 12.00\""}, // 11.99996 in: below the carry, rounded only when printed
        {3047.99873, 5, 2, "0' 12.00\""},  // 11.999995 in: still no carry
        {3047.9999492, 5, 2, "1' 0.00\""}, // 11.9999998 in: carried into a foot
        {3048.0, 5, 2, "1' 0.00\""},
        {-3810.0, 5, 1, "-1' 3.0\""},
        {-18288.0, 5, 0, "-6' 0\""},
        {-10.0, 5, 2, "-0' 0.04\""}, // under a foot the sign still shows on the feet figure
        {100.0, 0, 0, "10 mm"},
        {100.0, 9, 1, "10.0"},
        {25400.0, 4, 1, "100.0 in"},
        {123456789.0, 7, 3, "12.346 km"},
        {-5000.0, 1, 2, "-50.00 cm"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SceneUnits::formatLength(c.length, c.unit, c.decimals), QString::fromUtf8(c.expected))
            << c.length << " in " << c.unit;
    }
}

TEST(SceneUnitsTest, ParseLength)
{
    struct Case
    {
        int unit;
        const char *text;
        bool ok;
        double expected;
    };
    const Case cases[] = {
        // Feet and inches: a lone number means feet; marks are optional and case-sensitive.
        {5, "5", true, 15240.0},
        {5, "5'", true, 15240.0},
        {5, "5 6", true, 16763.999999999996},
        {5, "5ft 6in", true, 16763.999999999996},
        {5, "5' 6\"", true, 16763.999999999996},
        {5, "  5'6  ", true, 16763.999999999996},
        {5, ".5", true, 1523.9999999999998},
        {5, "-2' 3\"", true, -6857.999999999999},
        {5, "-0' 3\"", true, -761.9999999999999}, // the minus of a zero feet figure holds
        {5, "0' 3\"", true, 761.9999999999999},
        {5, "5 FT", false, 0.0},
        {5, "6\"", false, 0.0},
        {5, "5' -6\"", false, 0.0},
        {5, "5 6 7", false, 0.0},
        {5, "abc", false, 0.0},
        // Other units: only the current unit's own abbreviation, in any letter case.
        {0, "12.5", true, 125.0},
        {0, "12.5 mm", true, 125.0},
        {0, "12.5MM", true, 125.0},
        {0, "12.5 cm", false, 0.0},
        {0, "mm", false, 0.0},
        {0, "", false, 0.0},
        {0, "   ", false, 0.0},
        {2, "1.5 m", true, 15000.0},
        {2, "1.5 mm", false, 0.0},
        {1, "2cm", true, 200.0},
        {4, "2 IN", true, 507.99999999999994},
        {3, "1 ft", true, 3048.0},
        {9, "3", true, 30.0},
        {9, "3 mm", false, 0.0},
    };
    for (const Case &c : cases) {
        double out = -42.0;
        const bool ok = SceneUnits::parseLengthIn(QString::fromUtf8(c.text), c.unit, &out);
        EXPECT_EQ(ok, c.ok) << "'" << c.text << "' in " << c.unit;
        EXPECT_EQ(out, c.ok ? c.expected : -42.0) << "'" << c.text << "' in " << c.unit;
    }
}

TEST(SceneUnitsTest, AutoUnitStaysInTheFamily)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double length;
        int unit;
        int expected;
    };
    const Case cases[] = {
        {999.0, 2, 0},     {1000.0, 2, 1},    {-5000.0, 0, 1},  {9999999.0, 0, 2}, {1e7, 0, 7},
        {12345.0, 5, 5},   {0.0, 5, 5},       {0.0, 6, 6},      {0.0, 2, 2},       {nan, 3, 3},
        {200.0, 3, 4},     {3048.0, 4, 3},    {5000.0, 3, 3},   {9144.0, 3, 6},    {9143.0, 6, 3},
        {100.0, 9, 0},     {100.0, -1, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SceneUnits::autoUnit(c.length, c.unit), c.expected) << c.length << " in " << c.unit;
}

TEST(SceneUnitsTest, PickDisplayUnitRoundsTheStep)
{
    struct Case
    {
        double a;
        double b;
        int unit;
        double step;
        int outUnit;
    };
    const Case cases[] = {
        {370.0, 1.0, 0, 500.0, 0},
        {37.0, 10.0, 0, 500.0, 0},
        {-370.0, 1.0, 0, 500.0, 0},
        {3700.0, 1.0, 0, 5000.0, 1},
        {12340.0, 1.0, 0, 20000.0, 2},
        {900.0, 1.0, 0, 1000.0, 1}, // the step outgrows its base unit
        {1e7, 1.0, 0, 1e7, 7},
        {10000.0, 1.0, 3, 18288.0, 6},
        {10000.0, 1.0, 5, 15240.0, 5},
        {5000.0, 1.0, 6, 6096.0, 3},
        {0.0, 5.0, 3, 3048.0, 3},
        {0.0, 1.0, 5, 3048.0, 5},
        {0.0, 1.0, 2, 10000.0, 2},
        {0.0, 1.0, 1, 100.0, 0}, // one centimetre is labelled in millimetres
        {0.0, 1.0, 7, 1e7, 7},
        {0.0, 1.0, 0, 10.0, 0},
        {0.0, 1.0, 9, 10.0, 0},
    };
    for (const Case &c : cases) {
        int outUnit = -99;
        EXPECT_EQ(SceneUnits::pickDisplayUnit(c.a, c.b, c.unit, &outUnit), c.step)
            << c.a << "*" << c.b << " in " << c.unit;
        EXPECT_EQ(outUnit, c.outUnit) << c.a << "*" << c.b << " in " << c.unit;
    }
    EXPECT_EQ(SceneUnits::pickDisplayUnit(370.0, 1.0, 0), 500.0);
}

// ---- The instance and its setting -------------------------------------------

// Points the native settings store at a temporary directory under a test-only
// organisation, so nothing reaches the user's real settings.
class SceneUnitsSettingsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QStandardPaths::setTestModeEnabled(true);
        s_dir = std::make_unique<QTemporaryDir>();
        s_previousPath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        s_previousOrganisation = QCoreApplication::organizationName();
        s_previousApplication = QCoreApplication::applicationName();
        QCoreApplication::setOrganizationName(QStringLiteral("VornSceneUnitsTest"));
        QCoreApplication::setApplicationName(QStringLiteral("SceneUnitsTest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, s_dir->path());
    }

    static void TearDownTestSuite()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, s_previousPath);
        QCoreApplication::setOrganizationName(s_previousOrganisation);
        QCoreApplication::setApplicationName(s_previousApplication);
        s_dir.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_dir->isValid());
        QSettings().clear();
        m_savedUnit = SceneUnits::instance().unit();
    }

    void TearDown() override
    {
        SceneUnits::instance().setUnit(m_savedUnit);
        QSettings().clear();
    }

    static QVariant storedUnit() { return QSettings().value(kSceneUnitsTestKey); }
    static void storeUnit(const QVariant &value) { QSettings().setValue(kSceneUnitsTestKey, value); }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline QString s_previousPath;
    static inline QString s_previousOrganisation;
    static inline QString s_previousApplication;

private:
    int m_savedUnit = 0;
};

TEST_F(SceneUnitsSettingsTest, SetUnitSavesAndAnnouncesRealChangesOnly)
{
    SceneUnits units;
    ASSERT_EQ(units.unit(), 0);
    int changes = 0;
    QObject::connect(&units, &SceneUnits::changed, [&changes] { ++changes; });

    units.setUnit(2);
    EXPECT_EQ(units.unit(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(storedUnit().toInt(), 2);

    // A sentinel in the store shows that refused calls write nothing.
    storeUnit(6);
    for (int refused : {2, 8, -1}) {
        units.setUnit(refused);
        EXPECT_EQ(units.unit(), 2) << refused;
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(storedUnit().toInt(), 6);
}

TEST_F(SceneUnitsSettingsTest, StartUpReadsOnlyStoredUnitsInRange)
{
    struct Case
    {
        QVariant stored;
        int expected;
    };
    const Case cases[] = {
        {QVariant(4), 4}, {QVariant(7), 7}, {QVariant(9), 0}, {QVariant(-3), 0}, {QVariant(QStringLiteral("abc")), 0},
        {QVariant(), 0},
    };
    for (const Case &c : cases) {
        QSettings().clear();
        if (c.stored.isValid())
            storeUnit(c.stored);
        SceneUnits units;
        EXPECT_EQ(units.unit(), c.expected) << c.stored.toString().toStdString();
    }
}

TEST_F(SceneUnitsSettingsTest, LoadKeepsTheUnitWhenTheStoreHoldsNothingUsable)
{
    SceneUnits units;
    units.setUnit(3);
    storeUnit(11);
    units.load();
    EXPECT_EQ(units.unit(), 3);
    QSettings().clear();
    units.load();
    EXPECT_EQ(units.unit(), 3);
    storeUnit(1);
    units.load();
    EXPECT_EQ(units.unit(), 1);
}

TEST_F(SceneUnitsSettingsTest, InstanceMembersFollowTheCurrentUnit)
{
    SceneUnits &units = SceneUnits::instance();
    units.setUnit(SceneUnits::Metres);
    EXPECT_EQ(units.format(12340.0), QStringLiteral("1.23 m"));
    EXPECT_EQ(units.formatWithDecimals(12340.0, 1), QStringLiteral("1.2 m"));
    EXPECT_EQ(units.toDisplay(12340.0), 1.234);
    EXPECT_EQ(units.fromDisplay(1.5), 15000.0);
    double out = 0.0;
    EXPECT_TRUE(units.parseLength(QStringLiteral("1.5 m"), &out));
    EXPECT_EQ(out, 15000.0);
    EXPECT_FALSE(units.parseLength(QStringLiteral("1.5 ft"), &out));

    units.setUnit(SceneUnits::Millimetres);
    EXPECT_EQ(units.format(123.0), QStringLiteral("12 mm"));
    EXPECT_TRUE(units.parseLength(QStringLiteral("12.5MM"), &out));
    EXPECT_EQ(out, 125.0);
    EXPECT_EQ(&SceneUnits::instance(), &units);
}

} // namespace
} // namespace Vorn
