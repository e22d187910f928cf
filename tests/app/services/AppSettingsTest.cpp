// Application settings: a missing, empty or damaged config.ini gives the
// defaults and a warning; values round-trip through the real INI file; a save
// from an older copy never undoes what another copy saved; recent files,
// backend names and the move of untitled documents out of their old folder.

#include "ServicesTestSupport.h"
#include "app/services/AppPaths.h"
#include "app/services/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

using Vorn::AppSettings;
using Vorn::GraphicsApi;

namespace {

void expectAppSettingsDefaults(const AppSettings &s)
{
    EXPECT_FALSE(s.snapping.enabled);
    EXPECT_TRUE(s.snapping.endpoints && s.snapping.intersections && s.snapping.midpoints && s.snapping.onLine);
    EXPECT_TRUE(s.snapping.axisExtensions);
    EXPECT_EQ(s.snapping.endpointStrength, 100.0);
    EXPECT_EQ(s.snapping.intersectionStrength, 80.0);
    EXPECT_EQ(s.snapping.midpointStrength, 50.0);
    EXPECT_EQ(s.snapping.onLineStrength, 2.0);
    EXPECT_TRUE(s.lastFilePath.isEmpty());
    EXPECT_TRUE(s.autoloadLastFile);
    EXPECT_TRUE(s.autosaveOnClose);
    EXPECT_EQ(s.maxSavedUndoSteps, 100);
    EXPECT_TRUE(s.recentFiles.isEmpty());
    EXPECT_TRUE(s.compressedDwgImport);
    EXPECT_EQ(s.rhiBackend, GraphicsApi::Direct3D11);
    EXPECT_EQ(s.dismissedVersion, 0);
    EXPECT_TRUE(s.mcpServerEnabled);
}

} // namespace

TEST(AppSettings, MissingEmptyOrDamagedFileGivesDefaultsAndWarning)
{
    struct Case
    {
        const char *name;
        bool write;
        QByteArray contents;
    };
    const Case cases[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"damaged", true, QByteArray("[Document\nlastFilePath=/x.VORN\n\x01\x02\xff\n[[[=\n", 38)},
    };
    for (const Case &c : cases) {
        ServicesTest::freshConfigFolder();
        if (c.write)
            ServicesTest::writeFile(Vorn::configIniPath(), c.contents);
        QString warning;
        const AppSettings loaded = Vorn::loadAppSettings(&warning);
        SCOPED_TRACE(c.name);
        expectAppSettingsDefaults(loaded);
        EXPECT_FALSE(warning.isEmpty());
        EXPECT_TRUE(warning.startsWith(QStringLiteral("AppSettings: ")));
    }
    // The damaged file is kept beside, never overwritten.
    EXPECT_EQ(ServicesTest::readFile(Vorn::configIniPath() + QStringLiteral(".damaged")), cases[2].contents);

    // A save over the damaged file leaves a readable file with the value set.
    AppSettings settings = Vorn::loadAppSettings();
    settings.dismissedVersion = 1;
    ASSERT_TRUE(Vorn::saveAppSettings(settings));
    QString warning;
    EXPECT_EQ(Vorn::loadAppSettings(&warning).dismissedVersion, 1);
    EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
}

TEST(AppSettings, DamageIsFoundEvenWhenTheFileWasReadBefore)
{
    // Other readers of config.ini (grid settings, tool options) may have read
    // it earlier in the process, and Qt keeps their parse; the check must
    // still see the damage in the file itself, as it was read then or as it
    // changed since.
    const QByteArray damaged("[Document\nlastFilePath=/x.VORN\n\x01\x02\n", 34);
    for (const bool damagedBefore : {true, false}) {
        ServicesTest::freshConfigFolder();
        const QString path = Vorn::configIniPath();
        ServicesTest::writeFile(path, damagedBefore ? damaged : QByteArray("[Grid]\nspacing=10\n"));
        QSettings(path, QSettings::IniFormat).value(QStringLiteral("Grid/spacing"));
        ServicesTest::writeFile(path, damaged);
        QSettings(path, QSettings::IniFormat).value(QStringLiteral("Grid/spacing"));

        QString warning;
        expectAppSettingsDefaults(Vorn::loadAppSettings(&warning));
        EXPECT_TRUE(warning.contains(QStringLiteral("damaged"))) << damagedBefore << warning.toStdString();
        EXPECT_EQ(ServicesTest::readFile(path + QStringLiteral(".damaged")), damaged) << damagedBefore;
    }
}

TEST(AppSettings, RoundTripThroughTheFile)
{
    ServicesTest::freshConfigFolder();
    AppSettings settings = Vorn::loadAppSettings();
    settings.snapping.enabled = true;
    settings.snapping.midpoints = false;
    settings.snapping.axisExtensions = false;
    settings.snapping.onLineStrength = 7.5;
    settings.lastFilePath = QStringLiteral("/plots/Hall.VORN");
    settings.autoloadLastFile = false;
    settings.maxSavedUndoSteps = 12;
    settings.addRecentFile(QStringLiteral("/plots/a.VORN"));
    settings.addRecentFile(QStringLiteral("/plots/b.VORN"));
    settings.compressedDwgImport = false;
    settings.rhiBackend = GraphicsApi::Direct3D12;
    settings.dismissedVersion = 3;
    settings.mcpServerEnabled = false;
    ASSERT_TRUE(Vorn::saveAppSettings(settings));

    const AppSettings loaded = Vorn::loadAppSettings();
    EXPECT_TRUE(loaded.snapping.enabled);
    EXPECT_FALSE(loaded.snapping.midpoints);
    EXPECT_TRUE(loaded.snapping.axisExtensions); // never persisted
    EXPECT_EQ(loaded.snapping.onLineStrength, 7.5);
    EXPECT_EQ(loaded.lastFilePath, QStringLiteral("/plots/Hall.VORN"));
    EXPECT_FALSE(loaded.autoloadLastFile);
    EXPECT_EQ(loaded.maxSavedUndoSteps, 12);
    EXPECT_EQ(loaded.recentFiles, (QStringList{QStringLiteral("/plots/b.VORN"), QStringLiteral("/plots/a.VORN")}));
    EXPECT_FALSE(loaded.compressedDwgImport);
    EXPECT_EQ(loaded.rhiBackend, GraphicsApi::Direct3D12);
    EXPECT_EQ(loaded.dismissedVersion, 3);
    EXPECT_FALSE(loaded.mcpServerEnabled);

    QSettings ini(Vorn::configIniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Graphics/rhiBackend")).toString(), QStringLiteral("d3d12"));
    EXPECT_EQ(ini.value(QStringLiteral("Mcp/serverEnabled")).toBool(), false);
    EXPECT_FALSE(ini.contains(QStringLiteral("Snapping/axisExtensions")));
}

// Two copies of the record, as the main window and the disclaimer hold them: the
// older copy's later save keeps the other copy's dismissal, and a value it sets
// back to what it loaded is still written.
TEST(AppSettings, OlderCopyNeverUndoesAnotherCopysSave)
{
    ServicesTest::freshConfigFolder();
    AppSettings mainWindow = Vorn::loadAppSettings();
    AppSettings disclaimer = Vorn::loadAppSettings();
    disclaimer.dismissedVersion = 1;
    ASSERT_TRUE(Vorn::saveAppSettings(disclaimer));

    mainWindow.autoloadLastFile = false;
    mainWindow.addRecentFile(QStringLiteral("/plots/show.VORN"));
    ASSERT_TRUE(Vorn::saveAppSettings(mainWindow));
    AppSettings loaded = Vorn::loadAppSettings();
    EXPECT_EQ(loaded.dismissedVersion, 1);
    EXPECT_FALSE(loaded.autoloadLastFile);
    EXPECT_EQ(loaded.recentFiles.size(), 1);

    mainWindow.autoloadLastFile = true;
    ASSERT_TRUE(Vorn::saveAppSettings(mainWindow));
    loaded = Vorn::loadAppSettings();
    EXPECT_TRUE(loaded.autoloadLastFile);
    EXPECT_EQ(loaded.dismissedVersion, 1);
}

TEST(AppSettings, RecentFilesKeepTenMostRecentFirst)
{
    AppSettings settings;
    settings.addRecentFile(QString());
    EXPECT_TRUE(settings.recentFiles.isEmpty());
    for (int i = 0; i < 11; ++i)
        settings.addRecentFile(QStringLiteral("/plots/%1.VORN").arg(i));
    ASSERT_EQ(settings.recentFiles.size(), 10);
    EXPECT_EQ(settings.recentFiles.first(), QStringLiteral("/plots/10.VORN"));
    EXPECT_EQ(settings.recentFiles.last(), QStringLiteral("/plots/1.VORN"));

    settings.addRecentFile(QStringLiteral("/plots/5.VORN"));
    EXPECT_EQ(settings.recentFiles.size(), 10);
    EXPECT_EQ(settings.recentFiles.first(), QStringLiteral("/plots/5.VORN"));
    EXPECT_EQ(settings.recentFiles.count(QStringLiteral("/plots/5.VORN")), 1);

    // Names differing in case only are one file where the file system says so.
    settings.addRecentFile(QStringLiteral("/plots/5.vorn"));
    EXPECT_EQ(settings.recentFiles.size(), 10);
    EXPECT_EQ(settings.recentFiles.first(), QStringLiteral("/plots/5.vorn"));
    EXPECT_EQ(settings.recentFiles.count(QStringLiteral("/plots/5.VORN")),
              Vorn::pathCaseSensitivity() == Qt::CaseInsensitive ? 0 : 1);
}

TEST(AppSettings, RecentArrayLoadsWhatTheFileHoldsWhateverSizeItDeclares)
{
    // A list longer than ten loads whole (an edited file), but the declared
    // size is only believed as far as entries are there, and never past a
    // hundred: two billion must not mean two billion reads.
    const struct
    {
        int declared;
        int written;
        int expected;
    } cases[] = {{15, 15, 15}, {1000, 2, 2}, {2147483647, 2, 2}, {150, 150, 100}, {-4, 2, 0}};
    for (const auto &c : cases) {
        ServicesTest::freshConfigFolder();
        QByteArray ini = "[Document]\n";
        for (int i = 1; i <= c.written; ++i)
            ini += "RecentFiles\\" + QByteArray::number(i) + "\\path=/p/" + QByteArray::number(i) + ".VORN\n";
        ini += "RecentFiles\\size=" + QByteArray::number(c.declared) + "\n";
        ServicesTest::writeFile(Vorn::configIniPath(), ini);
        AppSettings settings = Vorn::loadAppSettings();
        ASSERT_EQ(settings.recentFiles.size(), c.expected) << c.declared;
        if (c.expected > 0) {
            EXPECT_EQ(settings.recentFiles.first(), QStringLiteral("/p/1.VORN"));
            EXPECT_EQ(settings.recentFiles.last(), QStringLiteral("/p/%1.VORN").arg(c.expected));
        }
        settings.addRecentFile(QStringLiteral("/p/new.VORN"));
        EXPECT_EQ(settings.recentFiles.size(), std::min(10, c.expected + 1));
    }
}

TEST(AppSettings, BackendNames)
{
    struct Case
    {
        const char *stored;
        GraphicsApi expected;
    };
    const Case cases[] = {{" Direct3D12 ", GraphicsApi::Direct3D12}, {"d3d12", GraphicsApi::Direct3D12},
                          {"D3D11", GraphicsApi::Direct3D11},       {"vulkan", GraphicsApi::Direct3D11},
                          {"", GraphicsApi::Direct3D11}};
    for (const Case &c : cases) {
        ServicesTest::freshConfigFolder();
        {
            QSettings ini(Vorn::configIniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Graphics/rhiBackend"), QString::fromLatin1(c.stored));
        }
        EXPECT_EQ(Vorn::loadAppSettings().rhiBackend, c.expected) << c.stored;
    }
    EXPECT_EQ(Vorn::graphicsApiName(GraphicsApi::Direct3D12), QStringLiteral("d3d12"));
    EXPECT_EQ(Vorn::graphicsApiName(GraphicsApi::Direct3D11), QStringLiteral("d3d11"));
    EXPECT_FALSE(Vorn::isD3D12Available());
}

TEST(AppSettings, UntitledDocumentsMoveOutOfTheOldFolder)
{
    ServicesTest::freshConfigFolder();
    const QString oldDir = Vorn::legacyUntitledDocumentsDir();
    const QString newDir = Vorn::untitledDocumentsDir();
    QDir(newDir).removeRecursively();
    const QString moved = QStringLiteral("Untitled 2024-01-01 10.00.00.VORN");
    const QString clash = QStringLiteral("Untitled 2024-01-02 10.00.00.VORN");
    ServicesTest::writeFile(oldDir + QLatin1Char('/') + moved, "old");
    ServicesTest::writeFile(oldDir + QLatin1Char('/') + clash, "old clash");
    ServicesTest::writeFile(newDir + QLatin1Char('/') + clash, "new clash");
    {
        QSettings ini(Vorn::configIniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Document/lastFilePath"), oldDir + QLatin1Char('/') + moved);
        ini.beginGroup(QStringLiteral("Document"));
        ini.beginWriteArray(QStringLiteral("RecentFiles"), 2);
        ini.setArrayIndex(0);
        ini.setValue(QStringLiteral("path"), oldDir + QLatin1Char('/') + moved);
        ini.setArrayIndex(1);
        ini.setValue(QStringLiteral("path"), oldDir + QLatin1Char('/') + clash);
        ini.endArray();
        ini.endGroup();
    }

    const AppSettings loaded = Vorn::loadAppSettings();
    EXPECT_EQ(loaded.lastFilePath, newDir + QLatin1Char('/') + moved);
    ASSERT_EQ(loaded.recentFiles.size(), 2);
    EXPECT_EQ(loaded.recentFiles[0], newDir + QLatin1Char('/') + moved);
    EXPECT_EQ(loaded.recentFiles[1], oldDir + QLatin1Char('/') + clash); // its file stayed behind
    EXPECT_EQ(ServicesTest::readFile(newDir + QLatin1Char('/') + moved), QByteArray("old"));
    EXPECT_EQ(ServicesTest::readFile(newDir + QLatin1Char('/') + clash), QByteArray("new clash"));
    EXPECT_TRUE(QFileInfo::exists(oldDir + QLatin1Char('/') + clash));

    // Rewritten at once in the file.
    QSettings ini(Vorn::configIniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Document/lastFilePath")).toString(), newDir + QLatin1Char('/') + moved);
    QDir(oldDir).removeRecursively();
}

TEST(AppPaths, UntitledNamesAndPaths)
{
    ServicesTest::app();
    const QDateTime when(QDate(2025, 3, 4), QTime(9, 30, 5));
    EXPECT_EQ(Vorn::untitledDocumentName(when), QStringLiteral("Untitled 2025-03-04 09.30.05"));
    const QString path = Vorn::untitledDocumentPath(QStringLiteral("Untitled x"));
    EXPECT_EQ(path, Vorn::untitledDocumentsDir() + QStringLiteral("/Untitled x.VORN"));
    EXPECT_TRUE(QFileInfo(Vorn::untitledDocumentsDir()).isDir());
}

// Templates beside the executable: listed by name with the example last, copied
// into the Documents folder with a stamp and a free number, or reused by name.
TEST(AppPaths, TemplatesAndTheirCopies)
{
    ServicesTest::app();
    const QString dir = Vorn::templatesDir();
    ASSERT_FALSE(QFileInfo::exists(dir)) << "leftover " << dir.toStdString();
    struct Cleanup
    {
        QString dir;
        ~Cleanup() { QDir(dir).removeRecursively(); }
    } cleanup{dir};
    for (const char *name : {"b.VORN", "Example.VORN", "A.VORN", "notes.txt"})
        ServicesTest::writeFile(dir + QLatin1Char('/') + QLatin1String(name), name);

    const QStringList templates = Vorn::listTemplates();
    ASSERT_EQ(templates.size(), 3);
    EXPECT_EQ(Vorn::templateDisplayName(templates[0]), QStringLiteral("A"));
    EXPECT_EQ(Vorn::templateDisplayName(templates[1]), QStringLiteral("b"));
    EXPECT_EQ(Vorn::templateDisplayName(templates[2]), QStringLiteral("Example"));
    EXPECT_EQ(templates[2], Vorn::exampleProjectPath());

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/Vorn Mirlow");
    QDir(documents).removeRecursively();
    const QString first = Vorn::copyTemplateToDocuments(templates[0], false);
    const QString second = Vorn::copyTemplateToDocuments(templates[0], false);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_TRUE(first.startsWith(documents + QStringLiteral("/A ")));
    EXPECT_NE(first, second);
    // In the same minute the second copy takes the next free number.
    if (second.left(first.size() - 5) == first.left(first.size() - 5)) {
        EXPECT_EQ(second, first.left(first.size() - 5) + QStringLiteral(" (2).VORN"));
    }
    EXPECT_TRUE(QFileInfo(first).isWritable());

    const QString kept = Vorn::copyTemplateToDocuments(Vorn::exampleProjectPath(), true);
    EXPECT_EQ(kept, documents + QStringLiteral("/Example.VORN"));
    ServicesTest::writeFile(kept, "edited by the user");
    EXPECT_EQ(Vorn::copyTemplateToDocuments(Vorn::exampleProjectPath(), true), kept);
    EXPECT_EQ(ServicesTest::readFile(kept), QByteArray("edited by the user"));
    EXPECT_TRUE(Vorn::copyTemplateToDocuments(dir + QStringLiteral("/missing.VORN"), true).isEmpty());
}

TEST(AppPaths, ExampleShownFlag)
{
    ServicesTest::app();
    QSettings().remove(QStringLiteral("Beta/exampleShown"));
    EXPECT_FALSE(Vorn::exampleProjectShown());
    Vorn::markExampleProjectShown();
    EXPECT_TRUE(Vorn::exampleProjectShown());
}
