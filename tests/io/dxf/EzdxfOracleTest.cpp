// The import worker against ezdxf as the oracle, on real drawings: every
// DXF file of LibreCAD's part library and the ezdxf-made drawing that holds
// every entity kind the import converts.
//
// Invariants checked, per file:
// - the worker reads it (no "error" envelope, no crash, no hang);
// - model space and every block hold, kind by kind, as many records as
//   ezdxf reads entities there. The only differences allowed are those the
//   import defines: kinds without a 2D counterpart are named in a warning
//   instead of a record, an array insert becomes one record per copy (the
//   oracle counts copies too), and the drawn block of a dimension that is
//   imported as a live dimension is not offered as an asset.

#include "WorkerTestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryDir>

#include <cmath>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace WorkerTest;

// differences: what the worker's envelope and ezdxf's counts disagree on.
QStringList differences(const QJsonObject &envelope, const QJsonObject &oracle)
{
    QStringList found;
    const QMap<QString, int> model = kindCounts(envelope.value(QStringLiteral("entities")).toArray());
    const QMap<QString, int> expectedModel = withoutSkipped(countsFromJson(oracle.value(QStringLiteral("model")).toObject()));
    if (model != expectedModel)
        found << QStringLiteral("model space: worker %1; ezdxf %2").arg(describe(model), describe(expectedModel));

    QMap<QString, QMap<QString, int>> assets;
    for (const QJsonValue &asset : envelope.value(QStringLiteral("assets")).toArray())
        assets.insert(asset[QStringLiteral("name")].toString(), kindCounts(asset[QStringLiteral("entities")].toArray()));
    QStringList live;
    for (const QJsonValue &name : oracle.value(QStringLiteral("liveDimensionBlocks")).toArray())
        live << name.toString();
    const QJsonObject blocks = oracle.value(QStringLiteral("blocks")).toObject();
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        const QMap<QString, int> expected = withoutSkipped(countsFromJson(it.value().toObject()));
        if (!assets.contains(it.key())) {
            if (!live.contains(it.key()))
                found << QStringLiteral("block %1 is missing (ezdxf: %2)").arg(it.key(), describe(expected));
            continue;
        }
        if (assets.value(it.key()) != expected)
            found << QStringLiteral("block %1: worker %2; ezdxf %3").arg(it.key(), describe(assets.value(it.key())), describe(expected));
    }
    for (auto it = assets.begin(); it != assets.end(); ++it)
        if (!blocks.contains(it.key()))
            found << QStringLiteral("asset %1 has no block in ezdxf").arg(it.key());
    return found;
}

// oracleCounts: ezdxf's counts of each file, one Python process for all.
QMap<QString, QJsonObject> oracleCounts(const QStringList &files)
{
    QMap<QString, QJsonObject> counts;
    const WorkerRun oracle = pythonRun({testDir() + QStringLiteral("/ezdxf_counts.py")}, files.join(QLatin1Char('\n')).toUtf8());
    EXPECT_TRUE(oracle.finished && oracle.exitCode == 0) << oracle.err.constData();
    for (const QByteArray &line : oracle.out.split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (!object.isEmpty())
            counts.insert(object.value(QStringLiteral("file")).toString(), object);
    }
    return counts;
}

std::vector<WorkerRun> importAll(const QStringList &files)
{
    std::vector<WorkerRun> runs(static_cast<size_t>(files.size()));
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    const unsigned count = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < count; ++t) {
        threads.emplace_back([&]() {
            for (int i = next++; i < files.size(); i = next++)
                runs[static_cast<size_t>(i)] = importFile(files[i], true, QProcessEnvironment(), 60000);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return runs;
}

void compareWithOracle(const QStringList &files, int *entitiesCompared = nullptr)
{
    const QMap<QString, QJsonObject> oracle = oracleCounts(files);
    const std::vector<WorkerRun> runs = importAll(files);
    QStringList report;
    int compared = 0;
    for (int i = 0; i < files.size(); ++i) {
        const WorkerRun &run = runs[static_cast<size_t>(i)];
        const QString &file = files[i];
        if (!run.finished || run.crashed || !run.json) {
            report << QStringLiteral("%1: worker %2").arg(file, !run.finished ? QStringLiteral("hung") : run.crashed ? QStringLiteral("crashed") : QStringLiteral("printed no JSON"));
            continue;
        }
        if (run.envelope.contains(QStringLiteral("error"))) {
            report << QStringLiteral("%1: worker error: %2").arg(file, run.envelope.value(QStringLiteral("error")).toString());
            continue;
        }
        const QJsonObject counts = oracle.value(file);
        if (counts.contains(QStringLiteral("error"))) {
            report << QStringLiteral("%1: ezdxf cannot read it (%2) but the worker can").arg(file, counts.value(QStringLiteral("error")).toString());
            continue;
        }
        for (const QString &difference : differences(run.envelope, counts))
            report << file + QStringLiteral(": ") + difference;
        for (const QJsonValue &asset : run.envelope.value(QStringLiteral("assets")).toArray())
            compared += asset[QStringLiteral("entities")].toArray().size();
        compared += run.envelope.value(QStringLiteral("entities")).toArray().size();
    }
    if (entitiesCompared)
        *entitiesCompared = compared;
    EXPECT_TRUE(report.isEmpty()) << report.size() << " difference(s):\n" << report.join(QLatin1Char('\n')).toStdString();
}

TEST(DxfOracle, EveryLibreCadPartReadsAsEzdxfCountsIt)
{
    const QString root = QStringLiteral("/usr/share/librecad");
    if (!QFileInfo::exists(root) || !ezdxfAvailable())
        GTEST_SKIP() << "needs the packages librecad-data and python3-ezdxf (scripts/build-common.sh installs them)";
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.dxf"), QStringLiteral("*.DXF")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    ASSERT_GT(files.size(), 1000);
    int compared = 0;
    compareWithOracle(files, &compared);
    std::printf("LibreCAD parts: %lld files, %d records compared with ezdxf\n", static_cast<long long>(files.size()), compared);
}

TEST(DxfOracle, DrawingOfEveryKindReadsAsEzdxfCountsIt)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "needs python3-ezdxf";
    QTemporaryDir dir;
    ASSERT_TRUE(makeDrawings(dir.path()));
    QStringList files;
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    ASSERT_EQ(files.size(), 4);
    compareWithOracle(files);
}

// The same drawing saved as ASCII and as binary DXF gives the same envelope.
TEST(DxfOracle, BinaryAndAsciiFilesGiveTheSameRecords)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "needs python3-ezdxf";
    QTemporaryDir dir;
    ASSERT_TRUE(makeDrawings(dir.path()));
    for (const QString &name : {QStringLiteral("kinds_2018"), QStringLiteral("plain_r12")}) {
        WorkerRun ascii = importFile(dir.filePath(name + QStringLiteral(".dxf")));
        WorkerRun binary = importFile(dir.filePath(name + QStringLiteral("_binary.dxf")));
        ASSERT_TRUE(ascii.json && binary.json);
        ascii.envelope.remove(QStringLiteral("timings"));
        binary.envelope.remove(QStringLiteral("timings"));
        EXPECT_FALSE(ascii.envelope.value(QStringLiteral("entities")).toArray().isEmpty()) << name.toStdString();
        EXPECT_EQ(ascii.envelope, binary.envelope) << name.toStdString();
    }
}

// Geometry against ezdxf's own world coordinates: the end points of arcs
// and the corners of inserted blocks, also for entities seen from below
// (extrusion -Z), whose object coordinates mirror X.
TEST(DxfOracle, ArcsAndInsertsLandWhereEzdxfPutsThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "needs python3-ezdxf";
    QTemporaryDir dir;
    ASSERT_TRUE(makeDrawings(dir.path()));
    const QString file = dir.filePath(QStringLiteral("kinds_2018.dxf"));
    const WorkerRun oracle = pythonRun({QStringLiteral("-c"), QStringLiteral(
        "import ezdxf, json, sys\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "arcs = [[list(a.start_point)[:2], list(a.end_point)[:2]] for a in doc.modelspace().query('ARC')]\n"
        "# Seen from below, the arc runs clockwise in the world: its world start is ezdxf's end point.\n"
        "arcs = [p[::-1] if a.dxf.extrusion.z < 0 else p for p, a in zip(arcs, doc.modelspace().query('ARC'))]\n"
        "inserts = []\n"
        "for i in doc.modelspace().query('INSERT'):\n"
        "    if i.dxf.name != 'CHAIR' or i.has_attrib('SEAT') or i.mcount > 1: continue\n"
        "    m = i.matrix44()\n"
        "    inserts.append([list(m.transform((0, 0, 0)))[:2], list(m.transform((1, 0, 0)))[:2], list(m.transform((0, 1, 0)))[:2]])\n"
        "print(json.dumps({'arcs': arcs, 'inserts': inserts}))\n"), file});
    ASSERT_EQ(oracle.exitCode, 0) << oracle.err.constData();
    const QJsonObject expected = QJsonDocument::fromJson(oracle.out).object();
    const WorkerRun run = importFile(file);
    ASSERT_TRUE(run.json);

    QList<QJsonObject> arcs, inserts;
    for (const QJsonValue &value : run.envelope.value(QStringLiteral("entities")).toArray()) {
        const QJsonObject record = value.toObject();
        if (record[QStringLiteral("type")] == QStringLiteral("ARC"))
            arcs << record;
        if (record[QStringLiteral("type")] == QStringLiteral("INSERT") && record[QStringLiteral("blockName")] == QStringLiteral("CHAIR")
            && !record.contains(QStringLiteral("attribs")))
            inserts << record;
    }
    const QJsonArray expectedArcs = expected[QStringLiteral("arcs")].toArray();
    ASSERT_EQ(arcs.size(), expectedArcs.size());
    for (int i = 0; i < arcs.size(); ++i) {
        const QJsonObject &a = arcs[i];
        const double cx = a[QStringLiteral("cx")].toDouble(), cy = a[QStringLiteral("cy")].toDouble(), r = a[QStringLiteral("radius")].toDouble();
        const double s = a[QStringLiteral("startAngleRad")].toDouble(), e = a[QStringLiteral("endAngleRad")].toDouble();
        const QJsonArray ends = expectedArcs[i].toArray();
        EXPECT_NEAR(cx + r * std::cos(s), ends[0][0].toDouble(), 1e-9) << "arc " << i;
        EXPECT_NEAR(cy + r * std::sin(s), ends[0][1].toDouble(), 1e-9) << "arc " << i;
        EXPECT_NEAR(cx + r * std::cos(e), ends[1][0].toDouble(), 1e-9) << "arc " << i;
        EXPECT_NEAR(cy + r * std::sin(e), ends[1][1].toDouble(), 1e-9) << "arc " << i;
    }
    // The first CHAIR inserts without attributes and array: placed by
    // location, rotation and scale as the program places an actor.
    const QJsonArray expectedInserts = expected[QStringLiteral("inserts")].toArray();
    ASSERT_GE(inserts.size(), expectedInserts.size());
    for (int i = 0; i < expectedInserts.size(); ++i) {
        const QJsonObject &record = inserts[i];
        const double x = record[QStringLiteral("x")].toDouble(), y = record[QStringLiteral("y")].toDouble();
        const double angle = record[QStringLiteral("rotationRad")].toDouble();
        const double sx = record[QStringLiteral("scaleX")].toDouble(), sy = record[QStringLiteral("scaleY")].toDouble();
        auto place = [&](double lx, double ly, double &wx, double &wy) {
            wx = x + std::cos(angle) * lx * sx - std::sin(angle) * ly * sy;
            wy = y + std::sin(angle) * lx * sx + std::cos(angle) * ly * sy;
        };
        const QJsonArray corners = expectedInserts[i].toArray();
        const double local[3][2] = {{0, 0}, {1, 0}, {0, 1}};
        for (int k = 0; k < 3; ++k) {
            double wx = 0, wy = 0;
            place(local[k][0] - 1.0, local[k][1] - 1.0, wx, wy);   // CHAIR's base point is (1, 1)
            EXPECT_NEAR(wx, corners[k][0].toDouble(), 1e-9) << "insert " << i << " corner " << k;
            EXPECT_NEAR(wy, corners[k][1].toDouble(), 1e-9) << "insert " << i << " corner " << k;
        }
    }
}

} // namespace
