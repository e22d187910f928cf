// Damaged and hostile drawings through the import worker: each gives an
// envelope (an "error" with a sentence, or the drawing's records with a
// warning where the damage can be passed over), never a crash or a hang.
//
// Invariants checked: the worker exits normally and prints one JSON object;
// truncated, garbled and mistyped files give "error"; counts that claim more
// than the file holds read what it holds; blocks that insert themselves,
// directly or through another, lose the insert that closes the circle, with
// a warning; an array insert asking for a billion copies is capped; a DWG
// read that hangs is ended by the worker's time limit with a message.

#include "WorkerTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <random>

namespace {

using namespace WorkerTest;

// bytesOf: a string literal's bytes, zero bytes inside included.
template <size_t N>
QByteArray bytesOf(const char (&text)[N])
{
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

QByteArray groups(std::initializer_list<std::pair<int, const char *>> list)
{
    QByteArray text;
    for (const auto &[code, value] : list)
        text += QByteArray::number(code).rightJustified(3, ' ') + '\n' + value + '\n';
    return text;
}

QByteArray entitiesFile(const QByteArray &entities, const QByteArray &blocks = {})
{
    QByteArray text = groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}});
    if (!blocks.isEmpty())
        text += groups({{0, "SECTION"}, {2, "BLOCKS"}}) + blocks + groups({{0, "ENDSEC"}});
    text += groups({{0, "SECTION"}, {2, "ENTITIES"}}) + entities + groups({{0, "ENDSEC"}, {0, "EOF"}});
    return text;
}

// A drawing of some size: a block and 400 entities of several kinds.
QByteArray sampleDrawing()
{
    QByteArray entities;
    for (int i = 0; i < 100; ++i) {
        const QByteArray n = QByteArray::number(i);
        entities += groups({{0, "LINE"}, {8, "A"}, {10, n.constData()}, {20, "0"}, {11, n.constData()}, {21, "10"}});
        entities += groups({{0, "CIRCLE"}, {8, "A"}, {10, n.constData()}, {20, "5"}, {40, "0.5"}});
        entities += groups({{0, "LWPOLYLINE"}, {8, "B"}, {90, "3"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {42, "0.5"}, {10, "1"}, {20, "1"}});
        entities += groups({{0, "INSERT"}, {2, "MARK"}, {10, n.constData()}, {20, "20"}});
    }
    const QByteArray blocks = groups({{0, "BLOCK"}, {2, "MARK"}, {70, "0"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {8, "0"},
                                      {10, "-1"}, {20, "0"}, {11, "1"}, {21, "0"}, {0, "ENDBLK"}});
    return entitiesFile(entities, blocks);
}

struct Expectation
{
    bool error = true;
    QString contains;   // in the error, or in one warning
    std::function<void(const QJsonObject &)> check;
};

void expectEnvelope(const WorkerRun &run, const Expectation &expected, const std::string &name)
{
    ASSERT_TRUE(run.started) << name;
    ASSERT_TRUE(run.finished) << name << ": the worker hung";
    ASSERT_FALSE(run.crashed) << name << ": the worker crashed";
    ASSERT_TRUE(run.json) << name << ": no JSON envelope: " << run.out.left(300).constData();
    if (expected.error) {
        const QString error = run.envelope.value(QStringLiteral("error")).toString();
        EXPECT_FALSE(error.isEmpty()) << name << ": no error for a damaged file";
        EXPECT_TRUE(error.contains(expected.contains)) << name << ": " << error.toStdString();
        EXPECT_TRUE(error.endsWith(QLatin1Char('.'))) << name << ": not a sentence: " << error.toStdString();
        return;
    }
    ASSERT_FALSE(run.envelope.contains(QStringLiteral("error")))
        << name << ": " << run.envelope.value(QStringLiteral("error")).toString().toStdString();
    if (!expected.contains.isEmpty()) {
        bool found = false;
        for (const QJsonValue &warning : run.envelope.value(QStringLiteral("warnings")).toArray())
            found = found || warning.toString().contains(expected.contains);
        EXPECT_TRUE(found) << name << ": no warning with \"" << expected.contains.toStdString() << "\": "
                           << QJsonDocument(run.envelope.value(QStringLiteral("warnings")).toArray()).toJson().constData();
    }
    if (expected.check)
        expected.check(run.envelope);
}

QJsonObject asset(const QJsonObject &envelope, const QString &name)
{
    for (const QJsonValue &value : envelope.value(QStringLiteral("assets")).toArray())
        if (value[QStringLiteral("name")].toString() == name)
            return value.toObject();
    return {};
}

TEST(DxfBadInput, DamagedFilesGiveAnErrorOrTheirReadablePart)
{
    QTemporaryDir dir;
    std::mt19937 random(36);
    QByteArray garbage(65536, '\0');
    for (char &c : garbage)
        c = static_cast<char>(random() & 0xFF);
    const QByteArray sentinel = bytesOf("AutoCAD Binary DXF\r\n\x1a\0");
    const QByteArray sample = sampleDrawing();
    const QByteArray binaryUnknownCode = sentinel + bytesOf("\0\0SECTION\0\x02\0ENTITIES\0\x39\x30");
    const QByteArray binaryOpenString = sentinel + bytesOf("\0\0SECTION\0\x02\0ENTI");
    // Group 310 (a binary chunk) claiming 255 bytes where two follow.
    const QByteArray binaryShortChunk = sentinel + bytesOf("\0\0SECTION\0\x02\0OBJECTS\0\x36\x01\xff\x01\x02");

    const struct
    {
        const char *name;
        QByteArray bytes;
        Expectation expected;
    } cases[] = {
        {"empty file", QByteArray(), {true, QStringLiteral("empty"), {}}},
        {"cut at a tenth", sample.left(sample.size() / 10), {true, QStringLiteral("ends early"), {}}},
        {"cut in the middle", sample.left(sample.size() / 2), {true, QStringLiteral("ends early"), {}}},
        {"cut before its end", sample.left(sample.size() - 20), {true, QStringLiteral("ends early"), {}}},
        {"cut inside a value line", sample.left(sample.indexOf("LWPOLYLINE") + 5) + "\n", {true, QString(), {}}},
        {"a section name of stray bytes, cut early", bytesOf("  0\nSECTION\n  2\nE\xc7\xb7ITI\x80S\n  0\nLINE\n"),
         {true, QStringLiteral("ends early"), {}}},
        {"text where a group code belongs", entitiesFile("xyz\nLINE\n"), {true, QStringLiteral("expected a group code"), {}}},
        {"a file of text", QByteArray("Hello, this is no drawing.\n"), {true, QStringLiteral("expected a group code"), {}}},
        {"binary garbage", garbage, {true, QString(), {}}},
        {"binary DXF of garbage", sentinel + garbage, {true, QString(), {}}},
        {"binary group code of no type", binaryUnknownCode, {true, QStringLiteral("unknown group code"), {}}},
        {"binary text without its end", binaryOpenString, {true, QStringLiteral("ends early"), {}}},
        {"binary chunk longer than the file", binaryShortChunk, {true, QStringLiteral("ends early"), {}}},
        {"a polyline claiming two billion vertices",
         entitiesFile(groups({{0, "LWPOLYLINE"}, {90, "2000000000"}, {70, "0"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}})),
         {false, QString(), [](const QJsonObject &e) {
              EXPECT_EQ(e[QStringLiteral("entities")][0][QStringLiteral("points")].toArray().size(), 2);
          }}},
        {"a hatch claiming two billion loops and edges",
         entitiesFile(groups({{0, "HATCH"}, {70, "1"}, {91, "2147483647"}, {92, "2"}, {72, "0"}, {73, "1"}, {93, "2147483647"},
                              {10, "0"}, {20, "0"}, {10, "4"}, {20, "0"}, {10, "4"}, {20, "4"}, {75, "0"}})),
         {false, QString(), [](const QJsonObject &e) {
              const QJsonArray loops = e[QStringLiteral("entities")][0][QStringLiteral("loops")].toArray();
              ASSERT_EQ(loops.size(), 1);
              EXPECT_EQ(loops[0].toArray().size(), 6);
          }}},
        {"a spline claiming two billion knots",
         entitiesFile(groups({{0, "SPLINE"}, {70, "8"}, {71, "3"}, {72, "2147483647"}, {73, "4"}, {10, "0"}, {20, "0"},
                              {10, "1"}, {20, "1"}, {10, "2"}, {20, "0"}, {10, "3"}, {20, "1"}})),
         {false, QString(), [](const QJsonObject &e) {
              EXPECT_EQ(e[QStringLiteral("entities")][0][QStringLiteral("fit_pts")].toArray().size(), 4);
          }}},
        {"an array insert of a billion copies",
         entitiesFile(groups({{0, "INSERT"}, {2, "MARK"}, {10, "0"}, {20, "0"}, {70, "32767"}, {71, "32767"}, {44, "1"}, {45, "1"}}),
                      groups({{0, "BLOCK"}, {2, "MARK"}, {10, "0"}, {20, "0"}, {0, "POINT"}, {10, "0"}, {20, "0"}, {0, "ENDBLK"}})),
         {false, QStringLiteral("only the first 4096"), [](const QJsonObject &e) {
              EXPECT_EQ(e[QStringLiteral("entities")].toArray().size(), 4096);
          }}},
        {"a block that inserts itself",
         entitiesFile(groups({{0, "INSERT"}, {2, "SELF"}, {10, "0"}, {20, "0"}}),
                      groups({{0, "BLOCK"}, {2, "SELF"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"},
                              {0, "INSERT"}, {2, "SELF"}, {10, "2"}, {20, "0"}, {0, "ENDBLK"}})),
         {false, QStringLiteral("Block \"SELF\" inserts itself"), [](const QJsonObject &e) {
              const QJsonArray records = asset(e, QStringLiteral("SELF"))[QStringLiteral("entities")].toArray();
              ASSERT_EQ(records.size(), 1);
              EXPECT_EQ(records[0][QStringLiteral("type")].toString(), QStringLiteral("LINE"));
              EXPECT_EQ(e[QStringLiteral("entities")].toArray().size(), 1);
          }}},
        {"two blocks that insert each other",
         entitiesFile(groups({{0, "INSERT"}, {2, "A"}, {10, "0"}, {20, "0"}}),
                      groups({{0, "BLOCK"}, {2, "A"}, {10, "0"}, {20, "0"}, {0, "INSERT"}, {2, "B"}, {10, "1"}, {20, "0"}, {0, "ENDBLK"},
                              {0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}, {0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"},
                              {0, "INSERT"}, {2, "A"}, {10, "1"}, {20, "0"}, {0, "ENDBLK"}})),
         {false, QStringLiteral("inserts itself through"), [](const QJsonObject &e) {
              const int inserts = asset(e, QStringLiteral("A"))[QStringLiteral("entities")].toArray().size()
                  + asset(e, QStringLiteral("B"))[QStringLiteral("entities")].toArray().size();
              EXPECT_EQ(inserts, 2);   // A's insert of B and B's circle; B's insert of A is gone
          }}},
        {"groups between sections",
         groups({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {9, "$INSUNITS"}, {70, "4"}}) + entitiesFile(groups({{0, "POINT"}, {10, "1"}, {20, "2"}})),
         {false, QStringLiteral("outside any section"), {}}},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("case.dxf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        expectEnvelope(importFile(path, false, QProcessEnvironment(), 60000), c.expected, c.name);
    }
}

// A binary DXF made by ezdxf, cut anywhere, gives an error, never a crash.
TEST(DxfBadInput, BinaryFileCutAnywhere)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "needs python3-ezdxf";
    QTemporaryDir dir;
    ASSERT_TRUE(makeDrawings(dir.path()));
    QFile source(dir.filePath(QStringLiteral("kinds_2018_binary.dxf")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    for (const double fraction : {0.001, 0.05, 0.3, 0.6, 0.95, 0.999}) {
        const QString path = dir.filePath(QStringLiteral("cut.dxf"));
        QFile cut(path);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(bytes.left(static_cast<qsizetype>(bytes.size() * fraction)));
        cut.close();
        expectEnvelope(importFile(path), {true, QString(), {}}, "binary cut at " + std::to_string(fraction));
    }
}

bool dwgCasesReady()
{
    return dwgReaderInstalled() && QFileInfo::exists(dwgDir() + QStringLiteral("/example_2018.dwg"));
}

TEST(DwgBadInput, TruncatedAndCorruptDrawingsGiveAnError)
{
    if (!dwgCasesReady())
        GTEST_SKIP() << "needs the DWG reader and the DWG test drawings";
    QFile source(dwgDir() + QStringLiteral("/example_2018.dwg"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    std::mt19937 random(7);
    QByteArray noise(200000, '\0');
    for (char &c : noise)
        c = static_cast<char>(random() & 0xFF);
    // Section sizes of two gigabytes, written over the file header.
    QByteArray huge = bytes;
    for (int at = 0x20; at < 0x80; at += 4)
        huge.replace(at, 4, QByteArray("\xff\xff\xff\x7f", 4));
    QTemporaryDir dir;
    const struct { const char *name; QByteArray bytes; bool mayRead; } cases[] = {
        {"a DWG cut at 40 %", bytes.left(bytes.size() * 4 / 10), false},
        {"a DWG cut after its header", bytes.left(256), false},
        {"a version tag and noise", QByteArray("AC1032") + noise, false},
        {"a header claiming 2 GB sections", huge, true},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.dwg"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const WorkerRun run = importFile(path, false, QProcessEnvironment(), 120000);
        ASSERT_TRUE(run.finished && !run.crashed && run.json) << c.name << ": " << run.err.constData();
        if (c.mayRead && !run.envelope.contains(QStringLiteral("error")))
            continue;   // the reader found its way around the damage
        const QString error = run.envelope.value(QStringLiteral("error")).toString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("The DWG file could not be read"))) << c.name << ": " << error.toStdString();
    }
}

TEST(DwgBadInput, TimeLimitEndsAHungRead)
{
    if (!dwgCasesReady())
        GTEST_SKIP() << "needs the DWG reader and the DWG test drawings";
    QTemporaryDir dir;
    // A stand-in for Node.js that never answers.
    const QString node = dir.filePath(QStringLiteral("node"));
    QFile script(node);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 120\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("VORN_DWG_NODE"), node);
    environment.insert(QStringLiteral("VORN_DWG_WORKER_TIME_LIMIT"), QStringLiteral("2"));
    const WorkerRun run = importFile(dwgDir() + QStringLiteral("/example_2018.dwg"), false, environment, 60000);
    ASSERT_TRUE(run.finished && !run.crashed && run.json) << run.out.constData();
    EXPECT_TRUE(run.envelope.value(QStringLiteral("error")).toString().contains(QStringLiteral("took longer than 2 s")))
        << run.out.constData();
    EXPECT_LT(run.ms, 30000);
}

} // namespace
