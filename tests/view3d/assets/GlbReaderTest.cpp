// The GLB reader: a real binary glTF gives its triangles in model space with
// node transforms applied and the same box as an independent reader; a file
// that is truncated, lies about its chunk lengths, points past its buffers or
// claims huge counts gives an error message or fewer triangles, never a
// crash and never a read outside the bytes.

#include "ModelAssetsTestSupport.h"

#include "view3d/assets/GlbReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Vorn::GlbMeshData;
using Vorn::parseGlbMesh;

struct GlbCase
{
    const char *name;
    std::function<QByteArray()> bytes;
    bool ok;
    const char *error;
    int triangles;
};

QByteArray glbReaderTestChain(int length)
{
    return modelAssetsTriangleGlb([length](QJsonObject &root, QByteArray &) {
        QJsonArray nodes;
        for (int i = 0; i < length; ++i) {
            QJsonObject node{{QStringLiteral("translation"), QJsonArray{0, 0, 1}}};
            if (i + 1 < length)
                node.insert(QStringLiteral("children"), QJsonArray{i + 1});
            if (i == length - 1)
                node.insert(QStringLiteral("mesh"), 0);
            nodes.append(node);
        }
        root.insert(QStringLiteral("nodes"), nodes);
    });
}

TEST(GlbReaderTest, CasesGiveTheirTrianglesOrTheirMessage)
{
    const auto patchAccessor = [](const char *key, const QJsonValue &value) {
        return [key, value] {
            return modelAssetsTriangleGlb([&](QJsonObject &root, QByteArray &) {
                QJsonArray accessors = root.value(QStringLiteral("accessors")).toArray();
                QJsonObject a = accessors.at(0).toObject();
                a.insert(QLatin1String(key), value);
                accessors[0] = a;
                root.insert(QStringLiteral("accessors"), accessors);
            });
        };
    };
    const auto patchView = [](const char *key, const QJsonValue &value) {
        return [key, value] {
            return modelAssetsTriangleGlb([&](QJsonObject &root, QByteArray &) {
                QJsonArray views = root.value(QStringLiteral("bufferViews")).toArray();
                QJsonObject v = views.at(0).toObject();
                v.insert(QLatin1String(key), value);
                views[0] = v;
                root.insert(QStringLiteral("bufferViews"), views);
            });
        };
    };
    const QByteArray good = modelAssetsTriangleGlb();
    const std::vector<GlbCase> cases = {
        {"well formed", [&] { return good; }, true, "", 1},
        {"empty", [] { return QByteArray(); }, false, "Not a glTF-binary (.glb) file.", 0},
        {"eleven bytes", [&] { return good.left(11); }, false, "Not a glTF-binary (.glb) file.", 0},
        {"wrong magic", [&] { QByteArray b = good; b[0] = 'x'; return b; }, false, "Not a glTF-binary (.glb) file.", 0},
        {"version 1", [] { return modelAssetsGlb("{}", {}, 1); }, false, "Unsupported glTF-binary version.", 0},
        {"header only", [&] { return good.left(12); }, false, "GLB has no JSON chunk.", 0},
        {"empty JSON chunk", [] { return modelAssetsGlb({}, {}); }, false, "GLB has no JSON chunk.", 0},
        {"JSON not an object", [] { return modelAssetsGlb("[1,2]", {}); }, false, "GLB JSON chunk is malformed.", 0},
        {"JSON broken", [] { return modelAssetsGlb("{\"a\":", {}); }, false, "GLB JSON chunk is malformed.", 0},
        {"no BIN chunk", [] { return modelAssetsTriangleGlb([](QJsonObject &, QByteArray &bin) { bin.clear(); }); },
         false, "GLB contains no readable triangle mesh.", 0},
        {"header length lies", [&] { QByteArray b = good; qToLittleEndian<quint32>(7, b.data() + 8); return b; },
         true, "", 1},
        {"BIN chunk length runs past the end",
         [&] { QByteArray b = good; qToLittleEndian<quint32>(0x7fffffff, b.data() + b.size() - 36 - 8); return b; },
         false, "GLB contains no readable triangle mesh.", 0},
        {"JSON chunk length runs past the end",
         [&] { QByteArray b = good; qToLittleEndian<quint32>(0xffffffff, b.data() + 12); return b; }, false,
         "GLB has no JSON chunk.", 0},
        {"truncated in the BIN chunk", [&] { return good.left(good.size() - 4); }, false,
         "GLB contains no readable triangle mesh.", 0},
        {"count beyond the buffer", patchAccessor("count", 4), false, "GLB contains no readable triangle mesh.", 0},
        {"huge count", patchAccessor("count", 6291457), false, "GLB contains no readable triangle mesh.", 0},
        {"count of 1e300", patchAccessor("count", 1e300), false, "GLB contains no readable triangle mesh.", 0},
        {"fractional count", patchAccessor("count", 3.9), true, "", 1},
        {"offset past the buffer", patchAccessor("byteOffset", 4e18), false,
         "GLB contains no readable triangle mesh.", 0},
        {"sparse accessor", patchAccessor("sparse", QJsonObject{}), false, "GLB contains no readable triangle mesh.", 0},
        {"integer positions", patchAccessor("componentType", 5125), false, "GLB contains no readable triangle mesh.", 0},
        {"second buffer", patchView("buffer", 1), false, "GLB contains no readable triangle mesh.", 0},
        {"view past the BIN chunk", patchView("byteLength", 4000), false, "GLB contains no readable triangle mesh.", 0},
        {"stride 8", patchView("byteStride", 8), false, "GLB contains no readable triangle mesh.", 0},
        {"stride 0 reads as 12", patchView("byteStride", 0), true, "", 1},
        {"a point that is not a number",
         [] {
             return modelAssetsTriangleGlb(
                 [](QJsonObject &, QByteArray &bin) { qToLittleEndian<quint32>(0x7fc00000u, bin.data() + 4); });
         },
         false, "GLB contains no readable triangle mesh.", 0},
        {"a node scale that carries points to infinity",
         [] {
             return modelAssetsTriangleGlb([](QJsonObject &root, QByteArray &) {
                 root.insert(QStringLiteral("nodes"),
                             QJsonArray{QJsonObject{{QStringLiteral("mesh"), 0},
                                                    {QStringLiteral("scale"), QJsonArray{3e38, 3e38, 3e38}},
                                                    {QStringLiteral("translation"), QJsonArray{3e38, 0, 0}}}});
             });
         },
         false, "GLB contains no readable triangle mesh.", 0},
        {"chain of 65 nodes is read", [] { return glbReaderTestChain(65); }, true, "", 1},
        {"chain of 66 nodes is too deep", [] { return glbReaderTestChain(66); }, false,
         "GLB contains no readable triangle mesh.", 0},
    };
    for (const GlbCase &c : cases) {
        SCOPED_TRACE(c.name);
        const GlbMeshData mesh = parseGlbMesh(c.bytes());
        EXPECT_EQ(mesh.ok, c.ok);
        EXPECT_EQ(mesh.error.toStdString(), std::string(c.error));
        EXPECT_EQ(int(mesh.indices.size() / 3), c.triangles);
        if (!c.ok) {
            EXPECT_TRUE(mesh.positions.empty());
        }
    }
}

// Indices, primitive modes and node transforms: three nodes share a mesh and
// each adds its own transformed copy; a strip primitive is skipped while the
// triangle list of the same mesh is read; an index equal to the vertex count
// drops its primitive.
TEST(GlbReaderTest, IndicesModesAndNodeTransforms)
{
    const QByteArray glb = modelAssetsTriangleGlb([](QJsonObject &root, QByteArray &bin) {
        // Seven 16-bit indices after the positions: two triangles, the seventh dropped.
        QByteArray indices;
        for (quint16 i : {0, 1, 2, 2, 1, 0, 1, 3})
            indices.append(reinterpret_cast<const char *>(&i), 2);
        const int indexOffset = bin.size();
        bin.append(indices);
        QJsonArray views = root.value(QStringLiteral("bufferViews")).toArray();
        views.append(QJsonObject{{QStringLiteral("buffer"), 0}, {QStringLiteral("byteOffset"), indexOffset},
                                 {QStringLiteral("byteLength"), 16}});
        root.insert(QStringLiteral("bufferViews"), views);
        QJsonArray accessors = root.value(QStringLiteral("accessors")).toArray();
        accessors.append(QJsonObject{{QStringLiteral("bufferView"), 1}, {QStringLiteral("componentType"), 5123},
                                     {QStringLiteral("count"), 7}, {QStringLiteral("type"), QStringLiteral("SCALAR")}});
        // From the second index on, six indices end with 3, out of range: the primitive is dropped.
        accessors.append(QJsonObject{{QStringLiteral("bufferView"), 1}, {QStringLiteral("componentType"), 5123},
                                     {QStringLiteral("byteOffset"), 4}, {QStringLiteral("count"), 6},
                                     {QStringLiteral("type"), QStringLiteral("SCALAR")}});
        root.insert(QStringLiteral("accessors"), accessors);
        const QJsonObject position{{QStringLiteral("POSITION"), 0}};
        root.insert(QStringLiteral("meshes"),
                    QJsonArray{QJsonObject{{QStringLiteral("primitives"),
                                            QJsonArray{QJsonObject{{QStringLiteral("attributes"), position},
                                                                   {QStringLiteral("mode"), 5}},
                                                       QJsonObject{{QStringLiteral("attributes"), position},
                                                                   {QStringLiteral("indices"), 1}},
                                                       QJsonObject{{QStringLiteral("attributes"), position},
                                                                   {QStringLiteral("indices"), 2}}}}}});
        root.insert(QStringLiteral("nodes"),
                    QJsonArray{QJsonObject{{QStringLiteral("children"), QJsonArray{1, 2, 3}}},
                               QJsonObject{{QStringLiteral("mesh"), 0}},
                               QJsonObject{{QStringLiteral("mesh"), 0},
                                           {QStringLiteral("translation"), QJsonArray{10, 0, 0}},
                                           {QStringLiteral("scale"), QJsonArray{2, 2, 2}}},
                               QJsonObject{{QStringLiteral("mesh"), 0},
                                           // 12 numbers: the identity, translation ignored.
                                           {QStringLiteral("matrix"), QJsonArray{1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5}},
                                           {QStringLiteral("translation"), QJsonArray{0, 0, 100}}}});
    });
    const GlbMeshData mesh = parseGlbMesh(glb);
    ASSERT_TRUE(mesh.ok) << mesh.error.toStdString();
    EXPECT_EQ(mesh.generator, QStringLiteral("test"));
    EXPECT_EQ(mesh.indices.size(), size_t(3 * 2 * 3)); // two triangles in each of three copies
    EXPECT_EQ(mesh.boundsMin, QVector3D(0, 0, 0));
    EXPECT_EQ(mesh.boundsMax, QVector3D(12, 2, 0));
}

// Every GLB of the real test models reads, and its box equals the box the
// model import library computes on the same file.
TEST(GlbReaderTest, RealFilesMatchTheIndependentReader)
{
    QStringList files = modelAssetsFiles({QStringLiteral("glb")});
    files = files.filter(QStringLiteral("/glTF2/")); // glTF 1 binaries are another format
    ASSERT_GE(files.size(), 3);
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        const GlbMeshData mesh = parseGlbMesh(modelAssetsRead(path));
        const auto oracle = modelAssetsOracleBox(path);
        ASSERT_TRUE(oracle.has_value());
        // BoxWithInfinites is meant to break readers: its box is not comparable.
        if (path.contains(QLatin1String("Infinites"))) {
            EXPECT_TRUE(mesh.ok || !mesh.error.isEmpty());
            continue;
        }
        ASSERT_TRUE(mesh.ok) << mesh.error.toStdString();
        for (int k = 0; k < 3; ++k) {
            const float tolerance = 1e-4f * std::max(1.0f, oracle->max[k] - oracle->min[k]);
            EXPECT_NEAR(mesh.boundsMin[k], oracle->min[k], tolerance);
            EXPECT_NEAR(mesh.boundsMax[k], oracle->max[k], tolerance);
        }
    }
}

// Every prefix of a real GLB, and the file with each length field lying,
// reads without a crash; shorter files never give more triangles.
TEST(GlbReaderTest, TruncatedAndLyingRealFilesNeverCrash)
{
    const QByteArray full = modelAssetsRead(modelAssetsPath(QStringLiteral("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb")));
    ASSERT_FALSE(full.isEmpty());
    const size_t fullTriangles = parseGlbMesh(full).indices.size();
    ASSERT_GT(fullTriangles, 0u);
    for (int length = 0; length < full.size(); length += 7) {
        const GlbMeshData mesh = parseGlbMesh(full.left(length));
        EXPECT_LE(mesh.indices.size(), fullTriangles);
        EXPECT_EQ(mesh.ok, !mesh.indices.empty());
    }
    for (int at = 0; at + 4 <= 64; at += 4) {
        for (quint32 lie : {0u, 1u, 0x7fffffffu, 0xffffffffu}) {
            QByteArray bytes = full;
            qToLittleEndian(lie, bytes.data() + at);
            const GlbMeshData mesh = parseGlbMesh(bytes);
            EXPECT_TRUE(mesh.ok || !mesh.error.isEmpty());
        }
    }
}

} // namespace
