// Every test starts as a person's first start does: the first test below
// leaves settings, a remembered folder, a theme, tool defaults, a display
// unit, a grid and a file in the configuration folder behind; the next one,
// run after it in the same process, finds none of them.

#include "AppTestSupport.h"
#include "app/services/GridSettings.h"
#include "scene/data/SceneUnits.h"
#include "scene/data/ToolDefaults.h"
#include "ui/panels/LastDirectoryManager.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString freshProfileNote()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/note.txt");
}

QString &freshProfileHomeOfTheFirst()
{
    static QString home;
    return home;
}

} // namespace

TEST(FreshProfile, ATestLeavesItsMarks)
{
    AppTest::theme("Dark");
    QSettings().setValue(QStringLiteral("Test/mark"), 1);
    Vorn::LastDirectoryManager::instance().remember(QStringLiteral("OpenProject"), QStringLiteral("/proc"));
    Vorn::ToolDefaults::instance().setStrokeWidth(7.0);
    Vorn::SceneUnits::instance().setUnit(Vorn::SceneUnits::Metres);
    Vorn::GridSettings::instance()->setSnapToGrid(true);
    QDir().mkpath(QFileInfo(freshProfileNote()).absolutePath());
    QFile note(freshProfileNote());
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    freshProfileHomeOfTheFirst() = QDir::homePath();
    EXPECT_EQ(Vorn::LastDirectoryManager::instance().directory(QStringLiteral("OpenProject")), QStringLiteral("/proc"));
}

TEST(FreshProfile, TheNextFindsNone)
{
    AppTest::app();
    EXPECT_NE(QDir::homePath(), freshProfileHomeOfTheFirst());
    EXPECT_EQ(Vorn::ThemeManager::instance()->palette.windowBackground, Vorn::UiTheme::Light.windowBackground);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("Test/mark")));
    EXPECT_TRUE(Vorn::LastDirectoryManager::instance().directory(QStringLiteral("OpenProject")).isEmpty());
    EXPECT_EQ(Vorn::ToolDefaults::instance().strokeWidth(), 1.0);
    EXPECT_EQ(Vorn::SceneUnits::instance().unit(), Vorn::SceneUnits::Millimetres);
    EXPECT_FALSE(Vorn::GridSettings::instance()->snapToGrid());
    EXPECT_FALSE(QFile::exists(freshProfileNote()));
}
