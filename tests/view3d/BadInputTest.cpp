// Bad input never brings the 3D view down: an empty document draws nothing;
// objects at NaN or huge coordinates, degenerate or empty meshes and model
// assets that are missing or damaged are left out with one warning each, not
// one per rebuild, while the good objects beside them still draw. A sound
// model asset becomes one mesh model row whose world box is its bounds placed.

#include "Viewport3DTestSupport.h"

#include "store/DocumentAssetStore.h"
#include "store/DocumentStore.h"
#include "view3d/scene/MeshModelList.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <QtEndian>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

// The warnings of the 3D view said while one is alive. The model converter's
// own warning ("[import3d]", "[balsam]"), said once per failed conversion,
// is not the view's.
class WarningLog
{
public:
    WarningLog() { previous() = qInstallMessageHandler(&WarningLog::handle); }
    ~WarningLog() { qInstallMessageHandler(previous()); }
    WarningLog(const WarningLog &) = delete;
    WarningLog &operator=(const WarningLog &) = delete;

    // about: how many warnings name the text (an object id or asset key).
    static int about(const QString &text)
    {
        int n = 0;
        for (const QString &line : lines())
            n += line.contains(text) ? 1 : 0;
        return n;
    }
    static QStringList &lines()
    {
        static QStringList said;
        return said;
    }

private:
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg && !message.startsWith(QLatin1String("[import3d]"))
            && !message.startsWith(QLatin1String("[balsam]")))
            lines().append(message);
        if (previous())
            previous()(type, context, message);
    }
};

// cubeGlb: a binary glTF of one cube, `half` metres from its centre to each
// face, its positions' bounds declared as the format asks.
QByteArray cubeGlb(float half)
{
    QByteArray bin;
    const float corners[8][3] = {{-half, -half, -half}, {half, -half, -half}, {half, half, -half},
                                 {-half, half, -half},  {-half, -half, half}, {half, -half, half},
                                 {half, half, half},    {-half, half, half}};
    for (const auto &corner : corners) {
        for (float value : corner) {
            const quint32 bits = std::bit_cast<quint32>(value);
            const quint32 little = qToLittleEndian(bits);
            bin.append(reinterpret_cast<const char *>(&little), 4);
        }
    }
    const quint16 indices[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    for (quint16 index : indices) {
        const quint16 little = qToLittleEndian(index);
        bin.append(reinterpret_cast<const char *>(&little), 2);
    }
    while (bin.size() % 4)
        bin.append('\0');
    QByteArray json = QStringLiteral(
                          R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
                          R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
                          R"("accessors":[{"bufferView":0,"componentType":5126,"count":8,"type":"VEC3",)"
                          R"("min":[%1,%1,%1],"max":[%2,%2,%2]},)"
                          R"({"bufferView":1,"componentType":5123,"count":36,"type":"SCALAR"}],)"
                          R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":96},)"
                          R"({"buffer":0,"byteOffset":96,"byteLength":72}],)"
                          R"("buffers":[{"byteLength":%3}]})")
                          .arg(-half)
                          .arg(half)
                          .arg(bin.size())
                          .toUtf8();
    while (json.size() % 4)
        json.append(' ');
    QByteArray glb;
    const auto word = [&glb](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        glb.append(reinterpret_cast<const char *>(&little), 4);
    };
    word(0x46546C67u);
    word(2u);
    word(quint32(12 + 8 + json.size() + 8 + bin.size()));
    word(quint32(json.size()));
    word(0x4E4F534Au);
    glb.append(json);
    word(quint32(bin.size()));
    word(0x004E4942u);
    glb.append(bin);
    return glb;
}

class BadInput : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        viewport->setDocumentStore(&store);
        WarningLog::lines().clear();
    }

    bool anythingDrawn() const
    {
        for (int k = 0; k < Viewport3D::kChunkCount; ++k) {
            for (int bucket = 0; bucket < 4; ++bucket) {
                if (viewport->chunkItem(bucket, k)->hasData())
                    return true;
            }
        }
        return !viewport->meshModelList()->rows().empty() || !viewport->textQuads().isEmpty();
    }

    // twiceRebuilt: incrementally and then from nothing, so that warnings
    // that would repeat get the chance to.
    void twiceRebuilt()
    {
        rebuild();
        viewport->invalidateBakeCache();
        rebuild();
    }

    SceneObject3D *meshOf(const std::vector<glm::dvec3> &triangles)
    {
        document->openTransaction(QStringLiteral("Add Mesh"));
        auto *mesh = document->createObject<SceneObject3D>();
        mesh->setMesh(triangles, {});
        document->commitTransaction();
        return mesh;
    }

    SceneObject3D *modelOf(const QString &assetId, const glm::dvec3 &location)
    {
        document->openTransaction(QStringLiteral("Add Model"));
        auto *mesh = document->createObject<SceneObject3D>();
        mesh->meshAssetIdAttribute().set(assetId);
        mesh->meshFormatAttribute().set(QStringLiteral("glb"));
        mesh->locationAttribute().set(location);
        document->commitTransaction();
        return mesh;
    }

    DocumentStore store;
    WarningLog log;
};

TEST_F(BadInput, AnEmptyDocumentDrawsNothing)
{
    rebuild();
    EXPECT_FALSE(anythingDrawn());
    boxSolid({0, 0, 0}, {10000, 10000, 10000}, 0xff20c020);
    rebuild();
    EXPECT_TRUE(anythingDrawn());
    document->undo();
    rebuild();
    EXPECT_FALSE(anythingDrawn()) << "the scene empties with the document";
    EXPECT_TRUE(WarningLog::lines().isEmpty()) << WarningLog::lines().join(u'\n').toStdString();
}

TEST_F(BadInput, NaNAndHugeCoordinatesAreLeftOutWithOneWarning)
{
    boxSolid({20000, 0, 5000}, {16000, 16000, 10000}, 0xff20c020);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<SceneObject *> bad = {
        boxSolid({nan, 0, 0}, {10000, 10000, 10000}, 0xffe02020),
        boxSolid({1e15, 0, 0}, {10000, 10000, 10000}, 0xffe02020),
        boxSolid({0, 0, 0}, {1e300, 1e300, 1e300}, 0xffe02020),
        filledRectangle(QRectF(nan, 0, 10000, 10000), 0xffe02020),
        filledRectangle(QRectF(-4e14, 0, 10000, 10000), 0xffe02020),
        modelOf(QStringLiteral("nowhere"), {nan, nan, 0}),
    };
    twiceRebuilt();
    for (SceneObject *object : bad)
        EXPECT_EQ(WarningLog::about(object->id().toString()), 1)
            << object->metaObject()->className() << " " << object->id().toString().toStdString() << "\n"
            << WarningLog::lines().join(u'\n').toStdString();
    EXPECT_TRUE(std::isfinite(viewport->sceneRadius()) && viewport->sceneRadius() < 1e9);
    EXPECT_TRUE(std::isfinite(viewport->sceneCenter().x()));

    const CameraProjection camera = setCamera(0.0, -89.9, 120000.0, {20000, 0, 5000}, true);
    const QImage image = grab();
    EXPECT_TRUE(colourAround(image, camera.project({20000, 0, 10000}), QColor(0x20, 0xc0, 0x20), 60))
        << "the good box still draws";
    EXPECT_TRUE(pixelsOf(image, QColor(0xe0, 0x20, 0x20), 30).isEmpty()) << "no bad object draws";
}

TEST_F(BadInput, DegenerateAndEmptyMeshesDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    meshOf({});
    meshOf({{0, 0, 0}, {1000, 0, 0}});
    meshOf({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    meshOf({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    SceneObject3D *stray = meshOf({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {5, 5, 5}});
    SceneObject3D *notFinite = meshOf({{0, 0, 0}, {nan, 0, 0}, {0, 1000, 0}});
    twiceRebuilt();
    EXPECT_FALSE(anythingDrawn());
    EXPECT_EQ(WarningLog::about(notFinite->id().toString()), 1);
    EXPECT_LE(WarningLog::about(stray->id().toString()), 1);
    EXPECT_LE(WarningLog::lines().size(), 6);
}

TEST_F(BadInput, MissingOrDamagedModelAssetsWarnOnceAndASoundOneIsPlaced)
{
    const QString damaged = store.assetStore().storeRawAsset(QByteArray("glTF\x02\0\0\0garbage", 15),
                                                             QStringLiteral("model/gltf-binary"), QStringLiteral("bad"));
    const QString truncated = store.assetStore().storeRawAsset(cubeGlb(0.5f).left(40),
                                                               QStringLiteral("model/gltf-binary"), QStringLiteral("cut"));
    const QString cube = store.assetStore().storeRawAsset(cubeGlb(0.5f), QStringLiteral("model/gltf-binary"),
                                                          QStringLiteral("cube"));
    ASSERT_FALSE(damaged.isEmpty() || truncated.isEmpty() || cube.isEmpty());
    const SceneObject3D *missingA = modelOf(QStringLiteral("no-such-asset"), {0, 0, 0});
    const SceneObject3D *missingB = modelOf(QStringLiteral("no-such-asset"), {30000, 0, 0});
    modelOf(damaged, {0, 30000, 0});
    modelOf(truncated, {0, -30000, 0});
    const SceneObject3D *sound = modelOf(cube, {40000, 20000, 6000});
    twiceRebuilt();
    rebuild();
    for (const QString &key : {QStringLiteral("no-such-asset"), damaged, truncated})
        EXPECT_EQ(WarningLog::about(key), 1) << key.toStdString() << "\n" << WarningLog::lines().join(u'\n').toStdString();
    EXPECT_TRUE(WarningLog::about(missingA->id().toString()) + WarningLog::about(missingB->id().toString()) >= 1);

    const auto &rows = viewport->meshModelList()->rows();
    ASSERT_EQ(rows.size(), 1u) << "only the sound asset becomes a model";
    EXPECT_EQ(rows[0].objectId, sound->id().toString());
    const auto &boxes = viewport->meshObjectBoxList();
    const auto placed = std::find_if(boxes.begin(), boxes.end(),
                                     [sound](const auto &box) { return box.objectId == sound->id(); });
    ASSERT_NE(placed, boxes.end());
    EXPECT_NEAR(placed->min.x, 35000.0, 1.0);
    EXPECT_NEAR(placed->max.x, 45000.0, 1.0);
    EXPECT_NEAR(placed->min.y, 15000.0, 1.0);
    EXPECT_NEAR(placed->max.y, 25000.0, 1.0);
    EXPECT_NEAR(placed->min.z, 1000.0, 1.0);
    EXPECT_NEAR(placed->max.z, 11000.0, 1.0);
}

} // namespace
