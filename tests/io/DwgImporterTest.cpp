// The DWG import's side of the worker protocol: how a worker run is judged
// (its JSON envelope, never its exit code), the messages of every failure,
// the debug side file, the unit codes and the colour values of the records.

#include "io/DwgColour.h"
#include "io/DwgImporter.h"
#include "io/DwgUnits.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using Vorn::DwgImporter;

// fakeWorker: a shell script standing in for the worker.
QString fakeWorker(const QTemporaryDir &dir, const QByteArray &body)
{
    const QString path = dir.filePath(QStringLiteral("worker.sh"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(DwgImporter, WorkerRunsAreJudgedByTheirEnvelope)
{
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        QByteArray script;
        bool ok;
        QString error;   // the whole message, or its beginning when it ends with "*"
        int entities;
    } cases[] = {
        {"an error envelope", "echo '{\"error\": \"The drawing is damaged.\"}'", false, QStringLiteral("The drawing is damaged."), 0},
        {"an error envelope with exit code 0", "echo '{\"error\": \"Bad\", \"entities\": [1]}'; exit 0", false, QStringLiteral("Bad"), 0},
        {"a top-level array", "echo '[1, 2, 3]'", true, QString(), 0},
        {"a valid envelope and exit code 3",
         "echo '{\"dwgVersion\": \"DXF 2018 (AC1032)\", \"insunits\": 4, \"entities\": [{}, {}], \"layers\": [{}], \"warnings\": [\"w1\", 2]}'; exit 3",
         true, QString(), 2},
        {"no JSON, with standard error", "echo nonsense; echo boom >&2", false, QStringLiteral("Failed to parse worker output: *"), 0},
    };
    for (const auto &c : cases) {
        DwgImporter importer;
        const DwgImporter::WorkerResult result = importer.runWorker(dir.filePath(QStringLiteral("plan.dwg")), fakeWorker(dir, c.script));
        EXPECT_EQ(result.ok, c.ok) << c.name;
        if (c.error.endsWith(QLatin1Char('*'))) {
            EXPECT_TRUE(result.error.startsWith(c.error.chopped(1))) << c.name << ": " << result.error.toStdString();
        } else {
            EXPECT_EQ(result.error, c.error) << c.name;
        }
        EXPECT_EQ(result.entityCount, c.entities) << c.name;
        if (result.ok) {
            EXPECT_EQ(result.baseName, QStringLiteral("plan")) << c.name;
            EXPECT_EQ(result.directory, QDir(dir.path()).absolutePath()) << c.name;
            EXPECT_FALSE(result.json.isEmpty()) << c.name;
        } else {
            EXPECT_TRUE(result.json.isEmpty()) << c.name;
        }
    }
    DwgImporter importer;
    const auto valid = importer.runWorker(dir.filePath(QStringLiteral("plan.dwg")), fakeWorker(dir, cases[3].script));
    EXPECT_EQ(valid.dwgVersion, QStringLiteral("DXF 2018 (AC1032)"));
    EXPECT_EQ(valid.insunits, 4);
    EXPECT_EQ(valid.layerCount, 1);
    EXPECT_EQ(valid.warnings, QStringList({QStringLiteral("w1"), QStringLiteral("2")}));
    const auto noJson = importer.runWorker(dir.filePath(QStringLiteral("plan.dwg")), fakeWorker(dir, cases[4].script));
    EXPECT_TRUE(noJson.error.endsWith(QStringLiteral("\nWorker stderr: boom\n"))) << noJson.error.toStdString();
}

TEST(DwgImporter, FailuresToStartAndToFinishHaveTheirMessages)
{
    QTemporaryDir dir;
    DwgImporter importer;
    const auto missing = importer.runWorker(dir.filePath(QStringLiteral("plan.dwg")), dir.filePath(QStringLiteral("no-worker.exe")));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("Worker process failed to start: "))) << missing.error.toStdString();

    DwgImporter::WorkerLimits limits;
    limits.finishMs = 1000;
    const auto hung = importer.runWorker(dir.filePath(QStringLiteral("plan.dwg")), fakeWorker(dir, "exec sleep 60"), limits);
    EXPECT_FALSE(hung.ok);
    EXPECT_EQ(hung.error, QStringLiteral("Worker process timed out (1 s)."));
}

#ifdef VORN_IMPORT_WORKER
// The real worker on a real drawing; in debug mode it gets --verbose and
// the envelope is kept, indented, beside the input's name in the temporary folder.
TEST(DwgImporter, RealWorkerWithTheDebugSideFile)
{
    const QString drawing = QStringLiteral(VORN_DXF_CORPUS_DIR "/kinds_2018.dxf");
    const QString side = QDir(QDir::tempPath()).filePath(QStringLiteral("kinds_2018.dxf.import_debug.json"));
    QFile::remove(side);
    qputenv("VORN_DWG_IMPORT_DEBUG", "");
    DwgImporter importer;
    const auto result = importer.runWorker(drawing, QStringLiteral(VORN_IMPORT_WORKER));
    qunsetenv("VORN_DWG_IMPORT_DEBUG");
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.dwgVersion, QStringLiteral("DXF 2018 (AC1032)"));
    EXPECT_EQ(result.insunits, 4);
    EXPECT_GT(result.entityCount, 20);
    EXPECT_GT(result.assetCount, 2);
    EXPECT_EQ(result.baseName, QStringLiteral("kinds_2018"));
    EXPECT_EQ(result.debugJsonPath, side);
    QFile file(side);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("\n    \"entities\"")) << "not indented";
    EXPECT_EQ(QJsonDocument::fromJson(written).object(), QJsonDocument::fromJson(result.json).object());
    file.remove();

    const auto quiet = importer.runWorker(drawing, QStringLiteral(VORN_IMPORT_WORKER));
    EXPECT_TRUE(quiet.ok);
    EXPECT_TRUE(quiet.debugJsonPath.isEmpty());
    EXPECT_FALSE(QFile::exists(side));
}
#endif

TEST(DwgUnits, CodesScalesAndNames)
{
    const struct { int code; double scale; const char *name; bool known; } cases[] = {
        {1, 254.0, "Inches (in)", true},
        {4, 10.0, "Millimeters (mm)", true},
        {6, 10000.0, "Meters (m)", true},
        {21, 3048.006096, "US Survey Feet (ft)", true},
        {16, 1000000.0, "Hectometers (hm)", true},
        {0, 10.0, "Unknown", false},
        {17, 10.0, "Unknown", false},
        {20, 10.0, "Unknown", false},
        {22, 10.0, "Unknown", false},
        {-4, 10.0, "Unknown", false},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(Vorn::insunitsScale(c.code), c.scale) << c.code;
        EXPECT_EQ(Vorn::insunitsName(c.code), QString::fromLatin1(c.name)) << c.code;
        EXPECT_EQ(Vorn::isKnownInsunits(c.code), c.known) << c.code;
    }
}

TEST(DwgColour, ValuesOfRecords)
{
    const QMap<QString, QColor> layers{{QStringLiteral("A"), QColor(10, 20, 30)}};
    const struct
    {
        const char *name;
        QByteArray json;   // {"v": value}
        QString layer;
        QColor colour;
        bool byBlock;
    } cases[] = {
        {"an object", R"({"v": {"r": 255, "g": 0, "b": 0}})", QStringLiteral("A"), QColor(255, 0, 0, 255), false},
        {"an object with alpha", R"({"v": {"r": 1, "g": 2, "b": 3, "a": 64}})", QStringLiteral("A"), QColor(1, 2, 3, 64), false},
        {"red out of range", R"({"v": {"r": 300, "g": 0, "b": 0}})", QStringLiteral("A"), QColor(), false},
        {"a component not whole", R"({"v": {"r": 1.5, "g": 7, "b": 8}})", QStringLiteral("A"), QColor(0, 7, 8), false},
        {"a component past any integer", R"({"v": {"r": 3.3e109, "g": 7, "b": -1e300}})", QStringLiteral("A"),
         QColor(0, 7, 0), false},
        {"by block", R"({"v": "K"})", QStringLiteral("A"), QColor(Qt::black), true},
        {"white", R"({"v": "W"})", QStringLiteral("A"), QColor(Qt::black), false},
        {"another string", R"({"v": "X"})", QStringLiteral("A"), QColor(10, 20, 30), false},
        {"a number", R"({"v": 5})", QStringLiteral("A"), QColor(10, 20, 30), false},
        {"missing on an unknown layer", R"({})", QStringLiteral("B"), QColor(Qt::black), false},
    };
    for (const auto &c : cases) {
        bool byBlock = true;   // lowered on entry
        const QJsonValue value = QJsonDocument::fromJson(c.json).object().value(QStringLiteral("v"));
        const QColor colour = Vorn::readDwgColour(value, c.layer, layers, &byBlock);
        EXPECT_EQ(colour.isValid(), c.colour.isValid()) << c.name;
        if (c.colour.isValid()) {
            EXPECT_EQ(colour.rgba(), c.colour.rgba()) << c.name;
        }
        EXPECT_EQ(byBlock, c.byBlock) << c.name;
    }
}

} // namespace
