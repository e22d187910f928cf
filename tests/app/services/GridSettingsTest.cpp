// Grid settings: defaults and the spacing guard on load, setters that save the
// group and signal only on a real change (changed() for visibility and
// spacing, snapToGridChanged alone for snapping).

#include "ServicesTestSupport.h"
#include "app/services/AppSettings.h"
#include "app/services/GridSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Vorn::GridSettings;

TEST(GridSettings, LoadGuardsTheSpacing)
{
    ServicesTest::freshConfigFolder();
    GridSettings *grid = GridSettings::instance();
    for (const char *stored : {"0", "-5", "wide"}) {
        {
            QSettings ini(Vorn::configIniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Grid/spacingSu"), QString::fromLatin1(stored));
        }
        grid->load();
        EXPECT_EQ(grid->spacingSu(), 100.0) << stored;
    }
    ServicesTest::freshConfigFolder();
    grid->load();
    EXPECT_TRUE(grid->visible());
    EXPECT_FALSE(grid->snapToGrid());
}

TEST(GridSettings, SettersSaveAndSignalOnlyOnChange)
{
    ServicesTest::freshConfigFolder();
    GridSettings *grid = GridSettings::instance();
    grid->load();
    QSignalSpy changed(grid, &GridSettings::changed);
    QSignalSpy snap(grid, &GridSettings::snapToGridChanged);

    grid->setSpacingSu(0);
    grid->setSpacingSu(-5);
    grid->setSpacingSu(100.0000000000001);
    grid->setVisible(true);
    grid->setSnapToGrid(false);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(snap.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(Vorn::configIniPath())) << "nothing may be written";

    grid->setSnapToGrid(true);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(snap.count(), 1);
    EXPECT_TRUE(snap.at(0).at(0).toBool());

    grid->setVisible(false);
    grid->setSpacingSu(250.0);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(snap.count(), 1);

    QSettings ini(Vorn::configIniPath(), QSettings::IniFormat);
    EXPECT_FALSE(ini.value(QStringLiteral("Grid/visible")).toBool());
    EXPECT_EQ(ini.value(QStringLiteral("Grid/spacingSu")).toDouble(), 250.0);
    EXPECT_TRUE(ini.value(QStringLiteral("Grid/snapToGrid")).toBool());
}
