// The headless modes that seed a library database, run as the program: the
// truss mode writes the 80 generic truss rows with their plan thumbnails, the
// speaker mode the 11 cabinets; a file that is no library database is
// refused with the store's reason, and a missing path gives the usage line.

#include "AppProcess.h"

#include "library/UserLibraryStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LibraryModes : public ::testing::Test
{
protected:
    VornTest::AppRun run(const QStringList &arguments)
    {
        return VornTest::runApp(arguments, VornTest::appEnvironment(dir.filePath(QStringLiteral("profile")), true));
    }
    QTemporaryDir dir;
};

TEST_F(LibraryModes, SeedTheGenericEntriesIntoALibraryDatabase)
{
    const QString db = dir.filePath(QStringLiteral("seed/catalog.db"));
    VornTest::AppRun result = run({QStringLiteral("--export-generic-truss"), db});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Seeded 80 generic truss library entries."))) << result.out.toStdString();
    result = run({QStringLiteral("--export-generic-speakers"), db});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Seeded 11 generic speaker library entries.")));

    Vorn::UserLibraryStore store;
    ASSERT_TRUE(store.open(db));
    EXPECT_EQ(store.listAssets().size(), 91);
    EXPECT_FALSE(store.thumbnail(QStringLiteral("generic-truss-triangle-2m")).isEmpty()) << "truss rows get thumbnails";
    EXPECT_FALSE(store.thumbnail(QStringLiteral("generic-speaker-12la")).isEmpty());

    const QString text = dir.filePath(QStringLiteral("notes.db"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'n'));
    file.close();
    result = run({QStringLiteral("--export-generic-speakers"), text});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("Could not seed the generic speaker library:"))) << result.err.toStdString();

    result = run({QStringLiteral("--export-generic-truss")});
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_TRUE(result.err.contains(QStringLiteral("Usage: MirlowApp --export-generic-truss <catalog.db>")));
}

} // namespace
