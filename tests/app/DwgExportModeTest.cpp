// "--export-dxf", run as the program: a drawing goes through the import
// worker into a document and back out through the export worker. The same
// DWG drawing saved in seven versions comes out as DXF files that ezdxf opens
// without audit errors and that hold the same entities kind by kind; a DXF
// comes out at the scale asked for; bad arguments give the usage or the
// scale message and 64, a drawing that cannot be read 1.

#include "AppProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DwgExportMode : public ::testing::Test
{
protected:
    VornTest::AppRun run(const QStringList &arguments)
    {
        return VornTest::runApp(arguments, VornTest::appEnvironment(dir.filePath(QStringLiteral("profile"))),
                                QString(), false, 120000);
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = VornTest::writeInputFile(QDir(dir.path()), name, bytes);
        EXPECT_FALSE(path.isEmpty()) << name.toStdString();
        return path;
    }
    // ezdxf's audit errors and model-space counts by kind, as JSON.
    static QJsonObject ezdxf(const QString &path)
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import ezdxf, json, sys, collections\n"
                                     "doc = ezdxf.readfile(sys.argv[1])\n"
                                     "audit = doc.audit()\n"
                                     "kinds = collections.Counter(e.dxftype() for e in doc.modelspace())\n"
                                     "lines = [list(e.dxf.end)[:2] for e in doc.modelspace().query('LINE')]\n"
                                     "print(json.dumps({'errors': len(audit.errors), 'kinds': kinds, 'lineEnds': lines}))\n"),
                      path});
        if (!python.waitForFinished(120000) || python.exitCode() != 0) {
            ADD_FAILURE() << "ezdxf could not read " << path.toStdString() << ": "
                          << python.readAllStandardError().toStdString();
            return {};
        }
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }
    static bool ezdxfAvailable()
    {
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        return probe.waitForFinished(60000) && probe.exitCode() == 0;
    }
    QTemporaryDir dir;
};

TEST_F(DwgExportMode, SevenDwgVersionsExportToTheSameDxf)
{
    const QDir drawings(QStringLiteral(VORN_SOURCE_ROOT "/../shared/testdata/dwg"));
    const QString reader = QFileInfo(VornTest::mirlowAppPath()).absolutePath()
                           + QStringLiteral("/dwg_reader/node_modules/@mlightcad/libredwg-web/package.json");
    if (!drawings.exists() || !QFileInfo::exists(reader) || !ezdxfAvailable())
        GTEST_SKIP() << "needs the DWG test drawings, the DWG reader package and python3-ezdxf";
    const QStringList files = drawings.entryList({QStringLiteral("*.dwg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 7);
    QJsonObject first;
    for (const QString &name : files) {
        SCOPED_TRACE(qPrintable(name));
        const QString output = dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".dxf"));
        const VornTest::AppRun result = run({QStringLiteral("--export-dxf"), drawings.filePath(name), output});
        ASSERT_TRUE(result.finished);
        ASSERT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(QStringLiteral("export-dxf: %1 -> %2 (").arg(name, output)))
            << result.out.toStdString();
        const QJsonObject read = ezdxf(output);
        EXPECT_EQ(read.value(QLatin1String("errors")).toInt(-1), 0);
        const QJsonObject kinds = read.value(QLatin1String("kinds")).toObject();
        EXPECT_FALSE(kinds.isEmpty());
        if (first.isEmpty())
            first = kinds;
        else
            EXPECT_EQ(kinds, first) << QJsonDocument(kinds).toJson().toStdString();
    }
}

TEST_F(DwgExportMode, ArgumentsScaleAndFailures)
{
    const QString drawing = write(QStringLiteral("plan.dxf"),
                                  "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n4\n21\n2\n"
                                  "0\nCIRCLE\n8\n0\n10\n1\n20\n1\n40\n1\n0\nENDSEC\n0\nEOF\n");
    const QString broken = write(QStringLiteral("broken.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n");
    const QString output = dir.filePath(QStringLiteral("out.dxf"));
    struct Case
    {
        const char *name;
        QStringList arguments;
        int exitCode;
        QString out;
        QString err;
    };
    const QString usage = QStringLiteral("Usage: MirlowApp --export-dxf <in> <out.dxf> [--scale N]\n");
    const QList<Case> cases = {
        {"drawing at a scale of its own", {drawing, output, QStringLiteral("--scale"), QStringLiteral("2.5")}, 0,
         QStringLiteral("export-dxf: plan.dxf -> %1 (2 written, 0 skipped, scale=2.5)\n").arg(output), {}},
        {"no output", {drawing}, 64, {}, usage},
        {"output that looks like an option", {drawing, QStringLiteral("-o")}, 64, {}, usage},
        {"scale without value", {drawing, output, QStringLiteral("--scale")}, 64, {}, usage},
        {"zero scale", {drawing, output, QStringLiteral("--scale"), QStringLiteral("0")}, 64, {},
         QStringLiteral("--scale must be a positive number\n")},
        {"scale that is no number", {drawing, output, QStringLiteral("--scale"), QStringLiteral("abc")}, 64, {},
         QStringLiteral("--scale must be a positive number\n")},
        {"unreadable drawing", {broken, output}, 1, QStringLiteral("export-dxf: scan failed: "), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(output);
        const VornTest::AppRun result = run(QStringList{QStringLiteral("--export-dxf")} + c.arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out.toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(c.out)) << result.out.toStdString();
        if (!c.err.isEmpty()) {
            EXPECT_TRUE(result.err.contains(c.err)) << result.err.toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(output), c.exitCode == 0);
    }
    // At 2.5 scene units per drawing unit the DXF keeps the drawing's units.
    ASSERT_EQ(run({QStringLiteral("--export-dxf"), drawing, output, QStringLiteral("--scale"), QStringLiteral("2.5")})
                  .exitCode,
              0);
    if (!ezdxfAvailable())
        return;
    const QJsonObject read = ezdxf(output);
    EXPECT_EQ(read.value(QLatin1String("lineEnds")).toArray(), (QJsonArray{QJsonArray{4.0, 2.0}}));
}

} // namespace
