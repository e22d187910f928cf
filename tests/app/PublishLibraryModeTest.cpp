// Library publishing as the program, with no display: a library made by the
// program's own store becomes a bundle whose manifest Python's json reads
// and checks against the rows and the payload files; a second run builds
// nothing; a removed asset's files are pruned; bad arguments and unusable
// databases give their line and code.

#include "AppProcess.h"

#include "library/UserLibraryStore.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the manifest against "id|name|folder|colour" lines on standard
// input and every payload file against its digest and size.
const char *const kPublishCheck = R"PY(
import hashlib, json, os, sys
out = sys.argv[1]
m = json.load(open(os.path.join(out, 'manifest.json'), encoding='utf-8'))
rows = [l.split('|') for l in sys.stdin.read().splitlines() if l]
assert m['schemaVersion'] == 2 and m['catalogVersion'] == 7, m
ids = [a['id'] for a in m['assets']]
assert ids == sorted(r[0] for r in rows), ids
for a, r in zip(m['assets'], sorted(rows)):
    assert (a['name'], a['folder'], a.get('colour', '0')) == (r[1], r[2], r[3]), (a, r)
    data = open(out + a['payload']['url'], 'rb').read()
    assert hashlib.sha256(data).hexdigest() == a['payload']['sha256'], a
    assert len(data) == a['payload']['size'], a
    assert a['payload']['url'] == '/assets/%s/%s.bin' % (a['id'].replace(' ', '-'), a['payload']['sha256'])
    if 'thumb' in a:
        t = open(out + a['thumb']['url'], 'rb').read()
        assert hashlib.sha256(t).hexdigest()[:8] == a['thumb']['hash']
print('checked', len(ids))
)PY";

QByteArray publishModePng()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class PublishLibraryMode : public ::testing::Test
{
protected:
    VornTest::AppRun run(const QStringList &arguments)
    {
        QProcessEnvironment env = VornTest::appEnvironment(dir.filePath(QStringLiteral("profile")), true);
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        return VornTest::runApp(QStringList{QStringLiteral("--publish-library")} + arguments, env);
    }
    QTemporaryDir dir;
};

TEST_F(PublishLibraryMode, PublishesReusesAndPrunes)
{
    const QString db = dir.filePath(QStringLiteral("user_assets.db"));
    const QString out = dir.filePath(QStringLiteral("staging/bundle"));
    {
        Vorn::UserLibraryStore store;
        ASSERT_TRUE(store.open(db));
        ASSERT_TRUE(store.exportAsset(QStringLiteral("riser"), QStringLiteral("Riser 2x1"), QStringLiteral("{}"),
                                      publishModePng(), QString(), QStringLiteral("Stage"), {}, {}));
        ASSERT_TRUE(store.setAssetColour(QStringLiteral("riser"), 0xff00ff00u));
        ASSERT_TRUE(store.exportAsset(QStringLiteral("Chair A"), QStringLiteral("Chair"), QStringLiteral("{}"), {},
                                      QString(), QString(), QByteArray("model"), QStringLiteral("obj")));
        ASSERT_TRUE(store.exportAsset(QStringLiteral("table"), QStringLiteral("Table"), QStringLiteral("{}"),
                                      publishModePng(), QString(), QStringLiteral("Stage"), {}, {}));
    }
    VornTest::AppRun result = run({db, QStringLiteral("--out"), out, QStringLiteral("--catalog-version"), QStringLiteral("7")});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Published 3 assets to %1\n  bundles: 3 built, 0 reused\n"
                                                   "  manifest.json  schemaVersion=2  catalogVersion=7\n"
                                                   "Upload order: assets/ + thumbs/ FIRST, then manifest.json.\n")
                                        .arg(out)))
        << result.out.toStdString();

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kPublishCheck), out});
    python.write(QStringLiteral("riser|Riser 2x1|Stage|%1\nChair A|Chair||0\ntable|Table|Stage|0\n")
                     .arg(0xff00ff00u)
                     .toUtf8());
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput(), "checked 3\n");

    result = run({db, QStringLiteral("--out"), out, QStringLiteral("--catalog-version"), QStringLiteral("7")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains(QStringLiteral("  bundles: 0 built, 3 reused\n"))) << result.out.toStdString();

    {
        Vorn::UserLibraryStore store;
        ASSERT_TRUE(store.open(db));
        ASSERT_TRUE(store.deleteAsset(QStringLiteral("riser")));
    }
    result = run({db, QStringLiteral("--out"), out, QStringLiteral("--catalog-version"), QStringLiteral("junk")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains(QStringLiteral("Published 2 assets to %1\n  bundles: 0 built, 2 reused, "
                                                   "2 stale file(s) pruned\n")
                                        .arg(out)))
        << result.out.toStdString();
    EXPECT_FALSE(QDir(out + QStringLiteral("/assets/riser")).exists() && !QDir(out + "/assets/riser").isEmpty());
    const qsizetype at = result.out.indexOf(QStringLiteral("catalogVersion="));
    const qint64 written = result.out.mid(at + 15).section(QLatin1Char('\n'), 0, 0).toLongLong();
    EXPECT_LE(qAbs(written - QDateTime::currentSecsSinceEpoch()), 120) << "a version that is no number means now";
}

TEST_F(PublishLibraryMode, BadArgumentsAndDatabasesSayWhy)
{
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    {
        Vorn::UserLibraryStore store;
        ASSERT_TRUE(store.open(empty));
    }
    const QString junk = VornTest::writeInputFile(QDir(dir.path()), QStringLiteral("junk.db"),
                                                  QByteArray("this is not a database, not at all").repeated(40));
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString usage = QStringLiteral(
        "Usage: MirlowApp --publish-library <catalog.db> --out <staging-dir> [--catalog-version N]\n");
    const struct
    {
        QStringList arguments;
        int code;
        QString error;
    } cases[] = {
        {{}, 64, usage},
        {{empty}, 64, usage},
        {{empty, QStringLiteral("--out")}, 64, usage},
        {{empty, QStringLiteral("--out"), QStringLiteral("-x")}, 64, usage},
        {{QStringLiteral("--out"), out}, 64, usage},
        {{dir.filePath("missing.db"), QStringLiteral("--out"), out}, 66, "No such database: " + dir.filePath("missing.db")},
        {{empty, QStringLiteral("--out"), out}, 66, "Library is empty: " + empty},
        {{junk, QStringLiteral("--out"), out}, 74, QStringLiteral("Cannot open library db: ")},
    };
    for (const auto &c : cases) {
        const VornTest::AppRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.code) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.error)) << result.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out)) << "nothing is written before the library is known to hold assets";
}

} // namespace
