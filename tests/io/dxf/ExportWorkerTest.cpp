// The export worker: a payload of every record kind becomes a DXF file that
// ezdxf opens without error or audit finding, with the same number of
// entities of each kind, at the payload's coordinates; the import worker
// reads it back to the same geometry. Bad payloads fail with an exit code
// and a sentence on standard output.

#include "WorkerTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using namespace WorkerTest;

const char *kPayload = R"({"entities":[
{"type":"LINE","layer":"A-WALL","x1":0.5,"y1":-1,"x2":10,"y2":5,"rgb":16711680,"lw":25},
{"type":"CIRCLE","layer":"0","cx":5,"cy":5,"r":2},
{"type":"ARC","layer":"0","cx":5,"cy":5,"r":3,"start":4.71238898038469,"end":0.5,"rgb":255},
{"type":"ELLIPSE","layer":"0","cx":1,"cy":2,"majorX":3,"majorY":1,"ratio":0.5,"start":0,"end":6.283185307179586,"rgb":0},
{"type":"POINT","layer":"0","x":7,"y":8,"rgb":0},
{"type":"LWPOLYLINE","layer":"0","closed":true,"verts":[[0,0,0],[10,0,0.5],[10,10,0],[0,10,-0.25]],"rgb":0,"lw":50},
{"type":"HATCH","layer":"B","loops":[[0,0,4,0,4,4,0,4],[1,1,2,1,2,2]],"rgb":65280,"a":128},
{"type":"SOLID","layer":"0","pts":[[0,0],[1,0],[1,1],[0,1]],"rgb":255,"a":64},
{"type":"SOLID","layer":"0","pts":[[2,0],[3,0],[3,1]],"rgb":255},
{"type":"TEXT","layer":"0","x":1,"y":1,"h":2.5,"rot":0.5,"text":"Grüße ⌀ 5","rgb":0},
{"type":"IMAGE","layer":"0","path":"plan_images/wood.png","px0":3,"py0":4,"ux":0.1,"uy":0,"vx":0,"vy":0.1,"sw":64,"sh":32}
],"layers":[{"name":"A-WALL","visible":true},{"name":"HIDDEN","visible":false}]})";

// What ezdxf reads from the written file.
const char *kOracle = R"py(
import ezdxf, json, re, sys
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
out = {"errors": [e.message for e in audit.errors], "fixes": [e.message for e in audit.fixes], "entities": []}
for e in doc.modelspace():
    t = e.dxftype(); r = {"type": t}
    if t == "LINE": r["p"] = list(e.dxf.start)[:2] + list(e.dxf.end)[:2]
    elif t == "CIRCLE": r["p"] = list(e.dxf.center)[:2] + [e.dxf.radius]
    elif t == "ARC": r["p"] = list(e.dxf.center)[:2] + [e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
    elif t == "ELLIPSE": r["p"] = list(e.dxf.center)[:2] + list(e.dxf.major_axis)[:2] + [e.dxf.ratio]
    elif t == "POINT": r["p"] = list(e.dxf.location)[:2]
    elif t == "LWPOLYLINE": r["p"] = [c for v in e.get_points("xyb") for c in v]; r["closed"] = e.closed
    elif t == "HATCH": r["p"] = [[c for v in path.vertices for c in v[:2]] for path in e.paths]
    elif t == "SOLID": r["p"] = [c for v in e.vertices() for c in list(v)[:2]]
    elif t == "TEXT": r["p"] = list(e.dxf.insert)[:2] + [e.dxf.height, e.dxf.rotation]; r["text"] = re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), e.plain_text())
    elif t == "IMAGE": r["p"] = list(e.dxf.insert)[:2] + list(e.dxf.u_pixel)[:2] + list(e.dxf.v_pixel)[:2] + list(e.dxf.image_size)[:2]; r["file"] = e.image_def.dxf.filename
    r["layer"] = e.dxf.layer
    r["rgb"] = e.dxf.true_color if e.dxf.hasattr("true_color") else None
    out["entities"].append(r)
out["layers"] = {l.dxf.name: not l.is_off() for l in doc.layers}
print(json.dumps(out))
)py";

QJsonArray numbers(std::initializer_list<double> values)
{
    QJsonArray array;
    for (const double v : values)
        array.append(v);
    return array;
}

void expectNumbers(const QJsonArray &actual, const QJsonArray &expected, const std::string &what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i].toDouble(), expected[i].toDouble(), 1e-9) << what << " value " << i;
}

TEST(ExportWorker, EveryKindOpensInEzdxfWithoutFindingsAtThePayloadsCoordinates)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "needs python3-ezdxf";
    QTemporaryDir dir;
    QFile payload(dir.filePath(QStringLiteral("payload.json")));
    ASSERT_TRUE(payload.open(QIODevice::WriteOnly));
    payload.write(kPayload);
    payload.close();
    const QString output = dir.filePath(QStringLiteral("plan.dxf"));
    const WorkerRun run = WorkerTest::run(exportWorker(), {payload.fileName(), output}, QProcessEnvironment::systemEnvironment(), 60000);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.out.constData() << run.err.constData();
    ASSERT_TRUE(QFileInfo::exists(output));

    const WorkerRun oracle = pythonRun({QStringLiteral("-c"), QString::fromUtf8(kOracle), output});
    ASSERT_EQ(oracle.exitCode, 0) << oracle.err.constData();
    const QJsonObject read = QJsonDocument::fromJson(oracle.out).object();
    EXPECT_TRUE(read[QStringLiteral("errors")].toArray().isEmpty()) << oracle.out.constData();
    EXPECT_TRUE(read[QStringLiteral("fixes")].toArray().isEmpty()) << oracle.out.constData();

    const QJsonArray payloadRecords = QJsonDocument::fromJson(kPayload).object()[QStringLiteral("entities")].toArray();
    const QJsonArray entities = read[QStringLiteral("entities")].toArray();
    EXPECT_EQ(kindCounts(entities), kindCounts(payloadRecords));
    ASSERT_EQ(entities.size(), payloadRecords.size());

    const double degree = 180.0 / 3.14159265358979323846;
    const QJsonArray expected[] = {
        numbers({0.5, -1, 10, 5}),
        numbers({5, 5, 2}),
        numbers({5, 5, 3, 4.71238898038469 * degree, 0.5 * degree}),
        numbers({1, 2, 3, 1, 0.5}),
        numbers({7, 8}),
        numbers({0, 0, 0, 10, 0, 0.5, 10, 10, 0, 0, 10, -0.25}),
        {},
        numbers({0, 0, 1, 0, 1, 1, 0, 1}),
        numbers({2, 0, 3, 0, 3, 1}),
        numbers({1, 1, 2.5, 0.5 * degree}),
        numbers({3, 4, 0.1, 0, 0, 0.1, 64, 32}),
    };
    for (int i = 0; i < entities.size(); ++i) {
        const QJsonObject entity = entities[i].toObject();
        const std::string kind = entity[QStringLiteral("type")].toString().toStdString();
        if (kind == "HATCH") {
            const QJsonArray paths = entity[QStringLiteral("p")].toArray();
            ASSERT_EQ(paths.size(), 2);
            expectNumbers(paths[0].toArray(), numbers({0, 0, 4, 0, 4, 4, 0, 4}), "hatch outer loop");
            expectNumbers(paths[1].toArray(), numbers({1, 1, 2, 1, 2, 2}), "hatch inner loop");
        } else if (kind == "SOLID") {
            // ezdxf lists a triangle's corners with the third repeated.
            QJsonArray corners = entity[QStringLiteral("p")].toArray();
            if (expected[i].size() == 6 && corners.size() == 8) {
                corners.removeLast();
                corners.removeLast();
            }
            expectNumbers(corners, expected[i], kind);
        } else {
            expectNumbers(entity[QStringLiteral("p")].toArray(), expected[i], kind);
        }
    }
    EXPECT_EQ(entities[0][QStringLiteral("layer")].toString(), QStringLiteral("A-WALL"));
    EXPECT_EQ(entities[0][QStringLiteral("rgb")].toInt(), 0xFF0000);
    EXPECT_EQ(entities[9][QStringLiteral("text")].toString(), QStringLiteral("Grüße ⌀ 5"));
    EXPECT_EQ(entities[10][QStringLiteral("file")].toString(), QStringLiteral("plan_images/wood.png"));
    EXPECT_FALSE(read[QStringLiteral("layers")][QStringLiteral("HIDDEN")].toBool());
    EXPECT_TRUE(read[QStringLiteral("layers")][QStringLiteral("B")].toBool());

    // Read back by the import worker: the same geometry as the payload.
    const WorkerRun back = importFile(output);
    ASSERT_TRUE(back.json);
    const QJsonArray records = back.envelope[QStringLiteral("entities")].toArray();
    ASSERT_EQ(records.size(), payloadRecords.size());
    const QJsonObject line = records[0].toObject();
    expectNumbers(numbers({line[QStringLiteral("startX")].toDouble(), line[QStringLiteral("startY")].toDouble(),
                           line[QStringLiteral("endX")].toDouble(), line[QStringLiteral("endY")].toDouble()}),
                  expected[0], "LINE read back");
    const QJsonObject arc = records[2].toObject();
    EXPECT_NEAR(arc[QStringLiteral("startAngleRad")].toDouble(), 4.71238898038469, 1e-12);
    EXPECT_NEAR(arc[QStringLiteral("endAngleRad")].toDouble(), 0.5, 1e-12);
    const QJsonObject polyline = records[5].toObject();
    EXPECT_EQ(polyline[QStringLiteral("bulges")].toArray(), numbers({0, 0.5, 0, -0.25}));
    EXPECT_TRUE(polyline[QStringLiteral("closed")].toBool());
    const QJsonObject hatch = records[6].toObject();
    EXPECT_EQ(hatch[QStringLiteral("loops")].toArray()[1].toArray(), numbers({1, 1, 2, 1, 2, 2}));
    EXPECT_EQ(hatch[QStringLiteral("color")].toObject()[QStringLiteral("a")].toInt(), 128);
    EXPECT_EQ(records[7][QStringLiteral("pts")].toArray().size(), 4);
    EXPECT_EQ(records[8][QStringLiteral("pts")].toArray().size(), 3);
    EXPECT_EQ(records[9][QStringLiteral("html")].toString(), QStringLiteral("<p>Grüße ⌀ 5</p>"));
    EXPECT_EQ(records[10][QStringLiteral("path")].toString(), QStringLiteral("plan_images/wood.png"));
}

TEST(ExportWorker, BadPayloadsFailWithASentence)
{
    QTemporaryDir dir;
    const struct { const char *name; QByteArray payload; const char *message; } cases[] = {
        {"not JSON", QByteArray("{\"entities\": [", 14), "not valid JSON"},
        {"an array", QByteArray("[1, 2]"), "not a JSON object"},
        {"deep nesting", QByteArray(2000, '['), "not valid JSON"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.payload);
        file.close();
        const QString output = dir.filePath(QStringLiteral("bad.dxf"));
        const WorkerRun run = WorkerTest::run(exportWorker(), {path, output}, QProcessEnvironment::systemEnvironment(), 60000);
        ASSERT_TRUE(run.finished && !run.crashed) << c.name;
        EXPECT_NE(run.exitCode, 0) << c.name;
        EXPECT_TRUE(run.out.contains(c.message)) << c.name << ": " << run.out.constData();
        EXPECT_FALSE(QFileInfo::exists(output)) << c.name;
    }
    const WorkerRun missing = WorkerTest::run(exportWorker(), {dir.filePath(QStringLiteral("none.json")), dir.filePath(QStringLiteral("x.dxf"))},
                                              QProcessEnvironment::systemEnvironment(), 60000);
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.out.startsWith("Cannot read the export payload")) << missing.out.constData();
}

} // namespace
