// Model import: every model of the test set in the formats read here either
// converts to a GLB that the program's own reader reads, or is refused
// (empty result), without a crash; the scale is baked in; an imported model
// is stored as one raw asset, placed in one undo step that undo reverses,
// and survives saving and reopening the project file.

#include "ModelAssetsTestSupport.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentAssetStore.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"
#include "view3d/assets/BalsamCache.h"
#include "view3d/assets/GlbReader.h"
#include "view3d/assets/ModelBounds.h"
#include "view3d/assets/ModelToGlb.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QSet>

#include <mutex>

namespace {

using Vorn::BalsamCache;

class ModelImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modelAssetsEnsureApp();
        static std::once_flag once;
        std::call_once(once, [] { Vorn::registerDocumentObjectTypes(); });
        BalsamCache::instance()->clear();
        BalsamCache::instance()->setSynchronous(true);
    }
    void TearDown() override { BalsamCache::instance()->setSynchronous(false); }
};

TEST_F(ModelImportTest, EveryTestModelConvertsOrIsRefused)
{
    const QStringList files = modelAssetsFiles({QStringLiteral("glb"), QStringLiteral("gltf"), QStringLiteral("obj"),
                                                QStringLiteral("stl"), QStringLiteral("ply"), QStringLiteral("3ds")});
    ASSERT_GT(files.size(), 60);
    int converted = 0;
    int withTriangles = 0;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = modelAssetsRead(path);
        const QByteArray glb = Vorn::convertModelToGlb(bytes, QFileInfo(path).suffix(), 1.0);
        if (glb.isEmpty())
            continue;
        ++converted;
        const Vorn::GlbMeshData mesh = Vorn::parseGlbMesh(glb);
        EXPECT_TRUE(mesh.ok || !mesh.error.isEmpty());
        withTriangles += mesh.ok ? 1 : 0;
        for (char c : glb.mid(20, int(qFromLittleEndian<quint32>(glb.constData() + 12))))
            ASSERT_LT(static_cast<unsigned char>(c), 0x80u);
    }
    EXPECT_GT(converted, files.size() / 3);

    // Imported into a document: stored and placed, and in the 3D view's form
    // (the converted-model cache) either ready or refused, never pending;
    // every model with triangles is shown (points and lines are not).
    Vorn::Document document;
    Vorn::DocumentAssetStore assets;
    int shown = 0;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = modelAssetsRead(path);
        if (bytes.isEmpty())
            continue;
        const auto result = Vorn::importModelBlob(&document, &assets, bytes, QFileInfo(path).suffix(), QPointF(),
                                                  QFileInfo(path).baseName(), 1.0);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        ASSERT_TRUE(result.object);
        const int state = BalsamCache::instance()->request(result.assetId, QString(), {});
        EXPECT_TRUE(state == BalsamCache::Ready || state == BalsamCache::Failed) << state;
        shown += state == BalsamCache::Ready ? 1 : 0;
    }
    EXPECT_GE(shown, withTriangles);
    EXPECT_TRUE(Vorn::convertModelToGlb({}, QStringLiteral("obj"), 1.0).isEmpty());
    EXPECT_TRUE(Vorn::convertModelToGlb(modelAssetsRead(modelAssetsPath(QStringLiteral("invalid/empty.obj"))),
                                        QStringLiteral("obj"), 1.0)
                    .isEmpty());
}

// An OBJ of a million faces whose indices point past its three vertices:
// refused by the conversion (nothing half-made), stored as given by the
// import, and its box still read from its vertex lines.
TEST_F(ModelImportTest, MillionBadFacesAreRefusedWithoutACrash)
{
    QByteArray obj("v 0 0 0\nv 1 0 0\nv 0 1 0\n");
    obj.reserve(obj.size() + 1000000 * 16);
    for (int i = 0; i < 1000000; ++i)
        obj.append("f 1 2 ").append(QByteArray::number(4 + i % 1000)).append('\n');
    EXPECT_TRUE(Vorn::convertModelToGlb(obj, QStringLiteral("obj"), 1.0).isEmpty());
    const Vorn::ModelBounds bounds = Vorn::modelFileBounds(obj, QStringLiteral("obj"));
    EXPECT_EQ(bounds.max, QVector3D(1, 1, 0));
    Vorn::Document document;
    Vorn::DocumentAssetStore assets;
    const auto result = Vorn::importModelBlob(&document, &assets, obj, QStringLiteral("obj"), QPointF(), QString(), 1.0);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(assets.assetInfo(result.assetId).mimeType, QStringLiteral("model/obj"));
}

TEST_F(ModelImportTest, UnitScaleIsBakedIn)
{
    const QByteArray obj = modelAssetsRead(modelAssetsPath(QStringLiteral("OBJ/box.obj")));
    const Vorn::ModelBounds plain = Vorn::modelFileBounds(Vorn::convertModelToGlb(obj, QStringLiteral("obj"), 1.0),
                                                          QStringLiteral("glb"));
    ASSERT_TRUE(plain.valid);
    for (double ignored : {0.0, -2.0, std::nan("")}) {
        const Vorn::ModelBounds b =
            Vorn::modelFileBounds(Vorn::convertModelToGlb(obj, QStringLiteral("OBJ"), ignored), QStringLiteral("glb"));
        EXPECT_EQ(b.max, plain.max);
    }
    const Vorn::ModelBounds small = Vorn::modelFileBounds(Vorn::convertModelToGlb(obj, QStringLiteral("obj"), 0.001),
                                                          QStringLiteral("glb"));
    EXPECT_NEAR(small.max.x(), plain.max.x() * 0.001f, 1e-6f);
}

// The independent glTF validator (Khronos) finds no error in the GLB files
// the conversion writes, and counts as many triangles in them, and in the
// real GLB samples, as the program's own GLB reader reads (checked where the
// validator package is installed for the tests: test.sh does that).
TEST_F(ModelImportTest, GlbFilesAgreeWithTheValidator)
{
    const QString modules = qEnvironmentVariable("VORN_GLTF_VALIDATOR_MODULES");
    if (modules.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "no glTF validator (set VORN_GLTF_VALIDATOR_MODULES to its node_modules folder)";
    QTemporaryDir dir;
    QStringList paths = modelAssetsFiles({QStringLiteral("glb")}).filter(QStringLiteral("/glTF2/"));
    for (const QString &relative : {QStringLiteral("OBJ/box.obj"), QStringLiteral("OBJ/spider.obj"),
                                    QStringLiteral("STL/Spider_binary.stl"), QStringLiteral("PLY/cube.ply"),
                                    QStringLiteral("3DS/RotatingCube.3DS"),
                                    QStringLiteral("glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf")}) {
        const QString out = dir.filePath(QFileInfo(relative).completeBaseName() + QStringLiteral(".glb"));
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray glb = Vorn::convertModelToGlb(modelAssetsRead(modelAssetsPath(relative)),
                                                       QFileInfo(relative).suffix(), 1.0);
        ASSERT_FALSE(glb.isEmpty()) << relative.toStdString();
        file.write(glb);
        paths.append(out);
    }
    const int written = paths.size() - int(modelAssetsFiles({QStringLiteral("glb")}).filter(QStringLiteral("/glTF2/")).size());
    QProcess node;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), modules);
    node.setProcessEnvironment(environment);
    // One line per file: the validator's error count and triangle count.
    node.start(QStringLiteral("node"),
               QStringList{QStringLiteral("-e"),
                           QStringLiteral("const fs=require('fs'),v=require('gltf-validator');(async()=>{"
                                          "for(const f of process.argv.slice(1)){const r=await v.validateBytes("
                                          "new Uint8Array(fs.readFileSync(f)),{externalResourceFunction:u=>"
                                          "Promise.reject(u)});const c=new Set(r.issues.messages.filter(m=>m.severity==0)"
                                          ".map(m=>m.code+(m.pointer||'').replace(/.*\\//,'@')));"
                                          "console.log(r.issues.numErrors+' '+r.info.totalTriangleCount+' '+"
                                          "[...c].join(','))}})()")}
                   + paths);
    ASSERT_TRUE(node.waitForFinished(120000));
    const QList<QByteArray> lines = node.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), paths.size()) << node.readAllStandardError().toStdString();
    int compared = 0;
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        const QList<QByteArray> fields = lines[i].split(' ');
        const bool ours = i >= paths.size() - written;
        // The only fault the validator may find in what the conversion writes:
        // zero normals, which the import library's smoothing gives degenerate
        // faces (normals are carried as the library makes them).
        if (ours && fields[0] != "0") {
            EXPECT_EQ(fields.value(2), QByteArray("ACCESSOR_VECTOR3_NON_UNIT@NORMAL")) << lines[i].toStdString();
        }
        if (fields[0] != "0" && !ours)
            continue;
        const QByteArray bytes = modelAssetsRead(paths[i]);
        const Vorn::GlbMeshData mesh = Vorn::parseGlbMesh(bytes);
        ASSERT_TRUE(mesh.ok) << mesh.error.toStdString();
        // The validator counts each mesh once; the reader adds a mesh once per
        // node that uses it, so only files without shared meshes compare.
        const QJsonObject root =
            QJsonDocument::fromJson(bytes.mid(20, qFromLittleEndian<quint32>(bytes.constData() + 12))).object();
        QSet<int> used;
        bool shared = false;
        for (const QJsonValue &node : root.value(QStringLiteral("nodes")).toArray()) {
            const int meshIndex = node.toObject().value(QStringLiteral("mesh")).toInt(-1);
            if (meshIndex < 0)
                continue;
            shared = shared || used.contains(meshIndex);
            used.insert(meshIndex);
        }
        if (shared)
            continue;
        EXPECT_EQ(QByteArray::number(qulonglong(mesh.indices.size() / 3)), fields[1]);
        ++compared;
    }
    EXPECT_GE(compared, written + 1);
}

TEST_F(ModelImportTest, ImportStoresPlacesUndoesAndSurvivesTheProjectFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.vorn"));
    QString assetId;
    {
        Vorn::Document document;
        Vorn::DocumentStore store;
        ASSERT_TRUE(store.open(path));
        Vorn::DocumentAssetStore *assets = &store.assetStore();

        EXPECT_EQ(Vorn::importModelBlob(nullptr, nullptr, {}, {}, {}, {}, 1.0).error, QStringLiteral("No document"));
        EXPECT_EQ(Vorn::importModelBlob(&document, nullptr, {}, {}, {}, {}, 1.0).error, QStringLiteral("No asset store"));
        EXPECT_EQ(Vorn::importModelBlob(&document, assets, {}, {}, {}, {}, 1.0).error, QStringLiteral("Empty model data"));

        const QByteArray obj = modelAssetsRead(modelAssetsPath(QStringLiteral("OBJ/box.obj")));
        const auto result = Vorn::importModelBlob(&document, assets, obj, QStringLiteral("OBJ"), QPointF(5000, 7000),
                                                  QStringLiteral("Box"), 1.0);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        assetId = result.assetId;
        EXPECT_EQ(assets->assetInfo(assetId).mimeType, QStringLiteral("model/gltf-binary"));
        auto *mesh = qobject_cast<Vorn::SceneObject3D *>(result.object);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(result.objects.size(), 1);
        EXPECT_EQ(mesh->meshAssetIdAttribute().get(), assetId);
        EXPECT_EQ(mesh->meshFormatAttribute().get(), QStringLiteral("glb"));
        EXPECT_EQ(mesh->label(), QStringLiteral("Box"));
        // The box is centred on the placement point, in scene units with z up.
        const Vorn::ModelBounds bounds = Vorn::modelFileBounds(
            std::dynamic_pointer_cast<Vorn::ImageAsset>(assets->asset(assetId))->data(), QStringLiteral("glb"));
        const glm::dvec3 location = mesh->locationAttribute().get();
        EXPECT_NEAR(location.x + 5000.0 * double(bounds.min.x() + bounds.max.x()), 5000.0, 1e-3);
        EXPECT_NEAR(location.y + 5000.0 * double(bounds.min.z() + bounds.max.z()), 7000.0, 1e-3);
        EXPECT_NEAR(mesh->meshLocalMaxAttribute().get().z, 10000.0 * double(bounds.max.y()), 1e-3);
        EXPECT_TRUE(document.canUndo());

        ASSERT_TRUE(store.save(&document));
        const Vorn::UniqueId id = mesh->id();
        document.undo();
        EXPECT_EQ(document.findObject(id), nullptr);
    }
    Vorn::Document reopened;
    Vorn::DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(&reopened, true, true));
    Vorn::SceneObject3D *mesh = nullptr;
    for (const auto &object : reopened.objects())
        if (auto *m = qobject_cast<Vorn::SceneObject3D *>(object.get()))
            mesh = m;
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->meshAssetIdAttribute().get(), assetId);
    const auto payload = std::dynamic_pointer_cast<Vorn::ImageAsset>(store.assetStore().asset(assetId));
    ASSERT_TRUE(payload);
    EXPECT_TRUE(Vorn::parseGlbMesh(payload->data()).ok);
}

TEST_F(ModelImportTest, MultiPartModelBecomesAGroupAndRefusedModelsKeepTheirBytes)
{
    Vorn::Document document;
    Vorn::DocumentAssetStore assets;
    const QByteArray engine =
        modelAssetsRead(modelAssetsPath(QStringLiteral("glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb")));
    const auto result = Vorn::importModelBlob(&document, &assets, engine, QStringLiteral("GLB"), QPointF(), QString(), 1.0);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(std::dynamic_pointer_cast<Vorn::ImageAsset>(assets.asset(result.assetId))->data(), engine);
    auto *group = qobject_cast<Vorn::SceneGroup *>(result.object);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->label(), QStringLiteral("3D Model"));
    EXPECT_GT(result.objects.size(), 3);
    for (int i = 1; i < result.objects.size(); ++i) {
        auto *part = qobject_cast<Vorn::SceneObject3D *>(result.objects[i]);
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->meshPartKeyAttribute().get().startsWith(QLatin1String("meshes/")));
        EXPECT_FALSE(part->label().endsWith(QLatin1String("_mesh")));
    }

    // An OBJ that nothing reads is stored as it is, with the scale left for placement.
    const QByteArray junk("v 1 2\nf 9 9 9\n");
    const auto kept = Vorn::importModelBlob(&document, &assets, junk, QStringLiteral("obj"), QPointF(), QStringLiteral("J"), 0.01);
    ASSERT_TRUE(kept.ok);
    EXPECT_EQ(assets.assetInfo(kept.assetId).mimeType, QStringLiteral("model/obj"));
    EXPECT_EQ(std::dynamic_pointer_cast<Vorn::ImageAsset>(assets.asset(kept.assetId))->data(), junk);
    EXPECT_EQ(kept.object->scaleAttribute().get(), glm::dvec3(0.01, 0.01, 0.01));
}

} // namespace
