// Model bounds without building a mesh: glTF, GLB, OBJ, STL and 3DS boxes of
// the real test models equal the boxes the model import library computes;
// the edge rules of each reader hold; damaged files give the invalid box.

#include "ModelAssetsTestSupport.h"

#include "view3d/assets/ModelBounds.h"

#include <gtest/gtest.h>

namespace {

using Vorn::ModelBounds;
using Vorn::modelFileBounds;

void modelBoundsTestExpectNear(const ModelBounds &bounds, const ModelAssetsBox &oracle)
{
    ASSERT_TRUE(bounds.valid);
    for (int k = 0; k < 3; ++k) {
        const float tolerance = 1e-3f * std::max(1.0f, oracle.max[k] - oracle.min[k]);
        EXPECT_NEAR(bounds.min[k], oracle.min[k], tolerance) << "axis " << k;
        EXPECT_NEAR(bounds.max[k], oracle.max[k], tolerance) << "axis " << k;
    }
}

// Real files whose every vertex is used by a face (the import library drops
// unused vertices, which the scanners count) and whose nodes do not turn
// their meshes (the declared box of a turned mesh is the box of its turned
// corners), with an independent box. 3DS is left out: the scanner takes the
// vertices as stored, the import library applies the file's mesh matrices.
TEST(ModelBoundsTest, RealFilesMatchTheIndependentReader)
{
    const QStringList files = {
        QStringLiteral("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb"),
        QStringLiteral("glTF2/BoxTextured-glTF/BoxTextured.gltf"),
        QStringLiteral("OBJ/box.obj"),
        QStringLiteral("OBJ/spider.obj"),
        QStringLiteral("STL/Spider_ascii.stl"),
        QStringLiteral("STL/Spider_binary.stl"),
        QStringLiteral("STL/Wuson.stl"),
    };
    for (const QString &relative : files) {
        SCOPED_TRACE(relative.toStdString());
        const QString path = modelAssetsPath(relative);
        const auto oracle = modelAssetsOracleBox(path);
        ASSERT_TRUE(oracle.has_value());
        modelBoundsTestExpectNear(modelFileBounds(modelAssetsRead(path), QFileInfo(path).suffix()), *oracle);
    }
}

TEST(ModelBoundsTest, ReaderRules)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *extension;
        bool valid;
        QVector3D min;
        QVector3D max;
    };
    QByteArray stl134(84, '\0');
    qToLittleEndian<quint32>(1, stl134.data() + 80);
    stl134.append(modelAssetsFloats({0, 0, 1, 1, 2, 3, -1, 5, 0, 4, 4, 4}));
    stl134.append(2, '\0');
    QByteArray stl84(84, '\0');
    const QByteArray triangle = modelAssetsTriangleGlb([](QJsonObject &root, QByteArray &) {
        root.insert(QStringLiteral("nodes"),
                    QJsonArray{QJsonObject{{QStringLiteral("mesh"), 0},
                                           {QStringLiteral("translation"), QJsonArray{10, 0, 0}},
                                           {QStringLiteral("scale"), QJsonArray{2, 2, 2}}}});
    });
    const QByteArray noMinMax = modelAssetsTriangleGlb([](QJsonObject &root, QByteArray &) {
        QJsonArray accessors = root.value(QStringLiteral("accessors")).toArray();
        QJsonObject a = accessors.at(0).toObject();
        a.remove(QStringLiteral("min"));
        a.remove(QStringLiteral("max"));
        accessors[0] = a;
        root.insert(QStringLiteral("accessors"), accessors);
        root.remove(QStringLiteral("scenes"));
    });
    // A 3DS vertex list inside `levels` container chunks.
    const auto nested3ds = [](int levels) {
        QByteArray chunk;
        QByteArray list;
        list.append("\x10\x41", 2);
        modelAssetsPutU32(list, 6 + 2 + 12);
        list.append("\x01\x00", 2);
        list.append(modelAssetsFloats({1, 2, 3}));
        chunk = list;
        for (int i = 0; i < levels; ++i) {
            QByteArray outer("\x00\x41", 2);
            modelAssetsPutU32(outer, quint32(6 + chunk.size()));
            chunk = outer + chunk;
        }
        return chunk;
    };
    const std::vector<Case> cases = {
        {"GLB node scale and translation", triangle, "GLB", true, {10, 0, 0}, {12, 2, 0}},
        {"GLB without declared bounds reads the geometry", noMinMax, "glb", true, {0, 0, 0}, {1, 1, 0}},
        {"unknown extension", triangle, "fbx", false, {}, {}},
        {"empty bytes", QByteArray(), "obj", false, {}, {}},
        {"OBJ line rules", "v 1 2 3\nv 4 5\nvn 9 9 9\n  v 9 9 9\nv -1 0 0 7\nv\t0 -2 0", "obj", true, {-1, -2, 0}, {1, 2, 3}},
        {"OBJ points that are not finite say nothing", "v nan 0 0\nv 1 inf 2\nv 1e39 0 0\nv 3 4 5\nv 6 7 8", "obj", true,
         {3, 4, 5}, {6, 7, 8}},
        {"OBJ of only such points has no box", "v nan nan nan\nv -inf 0 0", "obj", false, {}, {}},
        {"binary STL with one triangle", stl134, "stl", true, {-1, 2, 0}, {4, 5, 4}},
        {"binary STL of 84 bytes and count 0", stl84, "stl", false, {}, {}},
        {"135 bytes read as text", stl134 + QByteArray(1, '\n'), "stl", false, {}, {}},
        {"ASCII STL rules", "solid x\n  vertex 1 2 3\nvertex 4 5\n\tvertex -1 -1 -1\nendsolid", "stl", true,
         {-1, -1, -1}, {1, 2, 3}},
        {"3DS list in 32 levels", nested3ds(32), "3ds", true, {1, 2, 3}, {1, 2, 3}},
        {"3DS list in 33 levels", nested3ds(33), "3ds", false, {}, {}},
        {"3DS count beyond its chunk", nested3ds(1).left(12) + QByteArray("\x05\x00", 2) + nested3ds(1).mid(14), "3ds",
         false, {}, {}},
        {"glTF text without declared bounds", "{\"accessors\":[{\"count\":3}],\"meshes\":[]}", "gltf", false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ModelBounds bounds = modelFileBounds(c.bytes, QString::fromLatin1(c.extension));
        EXPECT_EQ(bounds.valid, c.valid);
        EXPECT_EQ(bounds.min, c.min);
        EXPECT_EQ(bounds.max, c.max);
    }
}

// Every file of the test set in the scanned formats, the deliberately broken
// ones included, is scanned without a crash.
TEST(ModelBoundsTest, EveryTestModelScansWithoutCrashing)
{
    const QStringList files = modelAssetsFiles({QStringLiteral("glb"), QStringLiteral("gltf"), QStringLiteral("obj"),
                                                QStringLiteral("stl"), QStringLiteral("3ds")});
    ASSERT_GT(files.size(), 30);
    int valid = 0;
    for (const QString &path : files) {
        const QByteArray bytes = modelAssetsRead(path);
        const ModelBounds bounds = modelFileBounds(bytes, QFileInfo(path).suffix());
        valid += bounds.valid ? 1 : 0;
        for (int cut : {1, 7, 100})
            (void)modelFileBounds(bytes.left(bytes.size() / cut), QFileInfo(path).suffix());
    }
    EXPECT_GT(valid, files.size() / 2);
}

} // namespace
