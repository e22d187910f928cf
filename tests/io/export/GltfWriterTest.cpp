// The glTF files the export bakes: the GLB container and its JSON as another
// reader sees them (Qt's JSON reader on the chunks, the Khronos validator on
// the file), positions in metres with y up, faces keeping their side, and
// nothing written when no triangle survives.
#include "io/export/GltfWriter.h"

#include "GltfValidator.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct GltfWriterParts
{
    quint32 magic = 0, version = 0, total = 0, jsonLength = 0, jsonType = 0, binLength = 0, binType = 0;
    QJsonObject json;
    QByteArray bin;
};

GltfWriterParts gltfWriterSplit(const QByteArray &glb)
{
    GltfWriterParts p;
    auto u32 = [&glb](qsizetype at) { return qFromLittleEndian<quint32>(glb.constData() + at); };
    p.magic = u32(0);
    p.version = u32(4);
    p.total = u32(8);
    p.jsonLength = u32(12);
    p.jsonType = u32(16);
    p.json = QJsonDocument::fromJson(glb.mid(20, p.jsonLength)).object();
    p.binLength = u32(20 + p.jsonLength);
    p.binType = u32(24 + p.jsonLength);
    p.bin = glb.mid(28 + p.jsonLength);
    return p;
}

glm::vec3 gltfWriterVertex(const QByteArray &bin, int index)
{
    glm::vec3 v;
    for (int i = 0; i < 3; ++i)
        v[i] = qFromLittleEndian<float>(bin.constData() + 12 * index + 4 * i);
    return v;
}

TEST(GltfWriter, OneTriangleInMetresWithYUp)
{
    const QByteArray glb = Vorn::writeGltf({{0, 0, 0}, {10000, 0, 0}, {0, 10000, 0}}, QColor());
    ASSERT_FALSE(glb.isEmpty());
    const GltfWriterParts p = gltfWriterSplit(glb);
    EXPECT_EQ(p.magic, 0x46546C67u);
    EXPECT_EQ(p.version, 2u);
    EXPECT_EQ(p.total, quint32(glb.size()));
    EXPECT_EQ(p.jsonLength % 4, 0u);
    EXPECT_EQ(p.jsonType, 0x4E4F534Au);
    EXPECT_EQ(p.binType, 0x004E4942u);
    EXPECT_EQ(p.binLength, 72u);
    ASSERT_EQ(p.bin.size(), 72);
    EXPECT_EQ(gltfWriterVertex(p.bin, 0), glm::vec3(0, 0, 0));
    EXPECT_EQ(gltfWriterVertex(p.bin, 1), glm::vec3(0, 0, 1));
    EXPECT_EQ(gltfWriterVertex(p.bin, 2), glm::vec3(1, 0, 0));
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(gltfWriterVertex(p.bin, i), glm::vec3(0, 1, 0));
    const QJsonObject positions = p.json.value(QStringLiteral("accessors")).toArray().at(0).toObject();
    EXPECT_EQ(positions.value(QStringLiteral("count")).toInt(), 3);
    EXPECT_EQ(positions.value(QStringLiteral("min")).toArray(), (QJsonArray{0, 0, 0}));
    EXPECT_EQ(positions.value(QStringLiteral("max")).toArray(), (QJsonArray{1, 0, 1}));
    EXPECT_EQ(p.json.value(QStringLiteral("buffers")).toArray().at(0).toObject().value(QStringLiteral("byteLength")).toInt(),
              72);
    const QJsonObject material = p.json.value(QStringLiteral("materials")).toArray().at(0).toObject();
    EXPECT_FALSE(material.contains(QStringLiteral("alphaMode")));
    EXPECT_DOUBLE_EQ(material.value(QStringLiteral("pbrMetallicRoughness"))
                         .toObject()
                         .value(QStringLiteral("baseColorFactor"))
                         .toArray()
                         .at(0)
                         .toDouble(),
                     double(float(180.0 / 255.0)));
}

TEST(GltfWriter, WritesOnlyTrianglesWithArea)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *what;
        std::vector<glm::dvec3> points;
        int vertices; // -1: nothing written
    } cases[] = {
        {"two points", {{0, 0, 0}, {1, 0, 0}}, -1},
        {"one point thrice", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, -1},
        {"on one line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, -1},
        {"an infinite corner beside a good triangle", {{0, 0, 0}, {inf, 0, 0}, {0, 1, 0}, {0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, 3},
        {"seven points", {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 0}, {0, 100, 0}, {0, 0, 100}, {9, 9, 9}}, 6},
    };
    for (const auto &c : cases) {
        const QByteArray glb = Vorn::writeGltf(c.points, QColor(10, 20, 30));
        if (c.vertices < 0) {
            EXPECT_TRUE(glb.isEmpty()) << c.what;
            continue;
        }
        ASSERT_FALSE(glb.isEmpty()) << c.what;
        const GltfWriterParts p = gltfWriterSplit(glb);
        EXPECT_EQ(p.bin.size(), 24 * c.vertices) << c.what;
        EXPECT_EQ(p.total, quint32(glb.size())) << c.what;
    }
    const QByteArray translucent = Vorn::writeGltf({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, QColor(0, 0, 255, 128));
    EXPECT_EQ(gltfWriterSplit(translucent)
                  .json.value(QStringLiteral("materials"))
                  .toArray()
                  .at(0)
                  .toObject()
                  .value(QStringLiteral("alphaMode"))
                  .toString(),
              QStringLiteral("BLEND"));
}

// A box of twelve triangles (outward faces, scene axes) and a translucent
// single triangle pass the Khronos validator without an error, and it counts
// their triangles as written.
TEST(GltfWriter, TheValidatorFindsNoError)
{
    if (!gltfValidatorAvailable())
        GTEST_SKIP() << "no glTF validator (set VORN_GLTF_VALIDATOR_MODULES to its node_modules folder)";
    std::vector<glm::dvec3> box;
    const glm::dvec3 c[8] = {{0, 0, 0}, {1000, 0, 0}, {1000, 2000, 0}, {0, 2000, 0},
                             {0, 0, 500}, {1000, 0, 500}, {1000, 2000, 500}, {0, 2000, 500}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto &q : quads)
        for (int t : {0, 2}) {
            box.push_back(c[q[0]]);
            box.push_back(c[q[t == 0 ? 1 : 2]]);
            box.push_back(c[q[t == 0 ? 2 : 3]]);
        }
    QTemporaryDir dir;
    const QStringList paths{dir.filePath(QStringLiteral("box.glb")), dir.filePath(QStringLiteral("blend.glb"))};
    const QByteArray files[2] = {Vorn::writeGltf(box, QColor()),
                                 Vorn::writeGltf({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, QColor(0, 0, 255, 128))};
    for (int i = 0; i < 2; ++i) {
        QFile file(paths.at(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(files[i]);
    }
    const QList<GltfVerdict> verdicts = validateGltfFiles(paths);
    ASSERT_EQ(verdicts.size(), 2);
    EXPECT_EQ(verdicts.at(0).errors, 0) << verdicts.at(0).codes.toStdString();
    EXPECT_EQ(verdicts.at(0).triangles, 12);
    EXPECT_EQ(verdicts.at(1).errors, 0) << verdicts.at(1).codes.toStdString();
    EXPECT_EQ(verdicts.at(1).triangles, 1);
}

} // namespace
