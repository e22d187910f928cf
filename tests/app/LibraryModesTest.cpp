// The headless modes that build library databases, run as the program: the
// generic truss and speaker entries (with the truss plan thumbnails), the
// starter data-tag styles, and fixtures nested under "Lighting" (a second run
// finds nothing left to move); a file that is no library database, a missing
// path and a path that looks like an option, each with its line and code.

#include "AppProcess.h"

#include "library/UserLibraryStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LibraryModes : public ::testing::Test
{
protected:
    // Standard output also carries the start-up log; the mode's line is
    // looked for in it.
    VornTest::AppRun run(const QStringList &arguments)
    {
        return VornTest::runApp(arguments, VornTest::appEnvironment(dir.filePath(QStringLiteral("profile")), true));
    }
    QTemporaryDir dir;
};

TEST_F(LibraryModes, SeedTheGenericEntriesAndStylesIntoALibraryDatabase)
{
    const QString db = dir.filePath(QStringLiteral("seed/catalog.db"));
    VornTest::AppRun result = run({QStringLiteral("--export-generic-truss"), db});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("OK: wrote 80 generic truss rows (80 thumbnails) to %1\n").arg(db)))
        << result.out.toStdString();
    result = run({QStringLiteral("--export-generic-speakers"), db});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains(QStringLiteral("OK: wrote 11 generic speaker rows to %1\n").arg(db))) << result.out.toStdString();
    result = run({QStringLiteral("--export-starter-styles"), db});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains(QStringLiteral("OK: wrote 9 data-tag styles to %1\n").arg(db))) << result.out.toStdString();

    Vorn::UserLibraryStore store;
    ASSERT_TRUE(store.open(db));
    int styles = 0;
    for (const Vorn::UserLibraryStore::AssetRow &row : store.listAssets()) {
        if (row.type == QLatin1String("data-tag-style")) {
            ++styles;
            EXPECT_TRUE(row.folderPath.isEmpty());
        }
    }
    EXPECT_EQ(styles, 9);
    EXPECT_EQ(store.listAssets().size(), 100);
    EXPECT_FALSE(store.thumbnail(QStringLiteral("generic-truss-triangle-2m")).isEmpty()) << "truss rows get thumbnails";
}

TEST_F(LibraryModes, NestFixturesUnderLighting)
{
    const QString db = dir.filePath(QStringLiteral("catalog.db"));
    {
        Vorn::UserLibraryStore store;
        ASSERT_TRUE(store.open(db));
        const QString device = QStringLiteral("Lighting Device");
        ASSERT_TRUE(store.exportAsset("root-a", "Wash", "[]", {}, device, {}, {}, {}));
        ASSERT_TRUE(store.exportAsset("root-b", "Spot", "[]", {}, QStringLiteral("symbol"), {}, "gdtf", "gdtf"));
        ASSERT_TRUE(store.exportAsset("mover", "Mover", "[]", {}, device, "Movers/Spots", {}, {}));
        ASSERT_TRUE(store.exportAsset("lit", "Par", "[]", {}, device, "Lighting/Pars", {}, {}));
        ASSERT_TRUE(store.exportAsset("chair", "Chair", "[]", {}, QStringLiteral("symbol"), "Furniture", {}, {}));
        ASSERT_TRUE(store.createFolder(QStringLiteral("Movers/Spots")));
    }
    VornTest::AppRun result = run({QStringLiteral("--nest-lighting-folders"), db});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    const QString nested = QStringLiteral("OK: nested %1 folder(s) and %2 root fixture(s) under \"Lighting\" in %3\n");
    EXPECT_TRUE(result.out.contains(nested.arg(1).arg(2).arg(db))) << result.out.toStdString();
    result = run({QStringLiteral("--nest-lighting-folders"), db});
    EXPECT_TRUE(result.out.contains(nested.arg(0).arg(0).arg(db))) << result.out.toStdString();

    Vorn::UserLibraryStore store;
    ASSERT_TRUE(store.open(db));
    QHash<QString, QString> folders;
    for (const Vorn::UserLibraryStore::AssetRow &row : store.listAssets())
        folders.insert(row.id, row.folderPath);
    EXPECT_EQ(folders.value("root-a"), QStringLiteral("Lighting"));
    EXPECT_EQ(folders.value("root-b"), QStringLiteral("Lighting"));
    EXPECT_EQ(folders.value("mover"), QStringLiteral("Lighting/Movers/Spots"));
    EXPECT_EQ(folders.value("lit"), QStringLiteral("Lighting/Pars"));
    EXPECT_EQ(folders.value("chair"), QStringLiteral("Furniture")) << "a folder of other rows stays";
}

TEST_F(LibraryModes, BadArgumentsAndDatabasesGiveTheirLineAndCode)
{
    const QString text = dir.filePath(QStringLiteral("notes.db"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'n'));
    file.close();
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString start;
    };
    const QList<Case> cases = {
        {{QStringLiteral("--export-generic-speakers"), text}, 1, QStringLiteral("FAIL: open %1: ").arg(text)},
        {{QStringLiteral("--nest-lighting-folders"), text}, 1, QStringLiteral("FAIL: open %1: ").arg(text)},
        {{QStringLiteral("--export-generic-truss")}, 64, QStringLiteral("Usage: MirlowApp --export-generic-truss <catalog.db>\n")},
        {{QStringLiteral("--export-starter-styles"), QStringLiteral("--quiet")}, 64,
         QStringLiteral("Usage: MirlowApp --export-starter-styles <catalog.db>\n")},
    };
    for (const Case &each : cases) {
        const VornTest::AppRun result = run(each.arguments);
        EXPECT_EQ(result.exitCode, each.exitCode) << each.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.out.contains(each.start)) << result.out.toStdString();
    }
    EXPECT_EQ(file.size(), 4096) << "the file that is no database is left as it was";
}

} // namespace
