// The model scan of an MVR's read step:
// - each distinct model file is extracted once, however it is spelled, and a
//   missing one is listed once; symbol definitions are flattened once, with
//   cycles and missing definitions refused and counted;
// - GLB files pass unchanged unless they need Draco; glTF files that point
//   at separate files are left out; mirrored placements are listed;
// - the real sample scenes: every Geometry3D file that the scene description
//   names gives one usable model.

#include "io/mvr/import/MvrModels.h"

#include "MvrImportTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QStringList>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

const char *const kMvrModelsIdentity = "{1,0,0}{0,1,0}{0,0,1}{0,0,0}";
const char *const kMvrModelsMirror = "{-1,0,0}{0,1,0}{0,0,1}{0,0,0}";

QString mvrModelsGeometry(const char *file, const char *matrix = kMvrModelsIdentity)
{
    return QStringLiteral("<Geometry3D fileName=\"%1\"><Matrix>%2</Matrix></Geometry3D>")
        .arg(QLatin1String(file), QLatin1String(matrix));
}

QString mvrModelsSymbol(const char *symdef, const char *matrix = kMvrModelsIdentity)
{
    return QStringLiteral("<Symbol uuid=\"%1\" symdef=\"%2\"><Matrix>%3</Matrix></Symbol>")
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), QLatin1String(symdef), QLatin1String(matrix));
}

QString mvrModelsObject(const QString &geometries)
{
    return QStringLiteral("<SceneObject name=\"Set\" uuid=\"%1\"><Geometries>%2</Geometries></SceneObject>")
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), geometries);
}

MvrModelScan mvrModelsScan(const QByteArray &sceneXml, const QList<QPair<QString, QByteArray>> &files,
                           MvrScene *sceneOut = nullptr)
{
    MvrArchive archive;
    EXPECT_TRUE(openMvrArchive(archive, mvrTestArchive(sceneXml, files)));
    MvrScene scene;
    QStringList warnings;
    EXPECT_TRUE(readSceneDescription(archive.sceneDescriptionBytes(), scene, warnings));
    MvrModelScan scan = collectMvrModels(scene, archive);
    if (sceneOut)
        *sceneOut = scene;
    return scan;
}

constexpr const char *kSelf = "5E1F0000-0000-4000-8000-000000000001";
constexpr const char *kOuter = "5E1F0000-0000-4000-8000-000000000002";
constexpr const char *kNowhere = "5E1F0000-0000-4000-8000-0000000000FF";

TEST(MvrModels, EachFileOnceAndSymbolsFlattenedOnce)
{
    const QByteArray glb = mvrTestGlb(R"({"asset":{"version":"2.0"},"extensionsRequired":["KHR_texture_transform"]})");
    const QString aux =
        QStringLiteral("<Symdef uuid=\"%1\" name=\"self\"><ChildList>%2%3</ChildList></Symdef>"
                       "<Symdef uuid=\"%4\" name=\"outer\"><ChildList>%5</ChildList></Symdef>")
            .arg(QLatin1String(kSelf), mvrModelsGeometry("Chair.glb"), mvrModelsSymbol(kSelf), QLatin1String(kOuter),
                 mvrModelsSymbol(kSelf, "{1,0,0}{0,1,0}{0,0,1}{100,0,0}"));
    const QString objects =
        mvrModelsObject(mvrModelsGeometry("Chair.glb") + mvrModelsGeometry("chair.GLB") + mvrModelsGeometry("gone.3ds"))
        + mvrModelsObject(mvrModelsGeometry("gone.3ds") + mvrModelsSymbol(kOuter, kMvrModelsMirror)
                          + mvrModelsSymbol(kNowhere));
    MvrScene scene;
    const MvrModelScan scan = mvrModelsScan(mvrTestSceneXml(objects, aux), {{QStringLiteral("Chair.glb"), glb}}, &scene);

    ASSERT_EQ(scan.models.size(), 1);
    EXPECT_EQ(scan.models.value(QStringLiteral("Chair.glb")).glb, glb); // passed through unchanged
    EXPECT_EQ(scan.resolvedNames.value(QStringLiteral("chair.GLB")), QStringLiteral("Chair.glb"));
    EXPECT_EQ(scan.missingFiles, QStringList{QStringLiteral("gone.3ds")});
    EXPECT_EQ(scan.refusedSymbolRefs, 1); // the definition that instances itself
    EXPECT_EQ(scan.missingSymdefs, QSet<QString>{QString::fromLatin1(kNowhere)});
    EXPECT_EQ(scan.mirrored, QStringList{QStringLiteral("Chair.glb")});

    // The outer definition shows the inner one's model moved by its Symbol.
    const QList<MvrModelPlacement> placed =
        mvrModelPlacements(scene.layers.at(0).objects.at(1).geometries, scan);
    ASSERT_EQ(placed.size(), 2);
    EXPECT_EQ(placed[0].entryName, QString());
    EXPECT_EQ(placed[1].entryName, QStringLiteral("Chair.glb"));
    EXPECT_DOUBLE_EQ(placed[1].matrix.o[0], -100.0);
}

TEST(MvrModels, FilesThatCannotBeUsedSayWhy)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *note;
        QStringList MvrModelScan::*list;
    };
    const Case cases[] = {
        {"draco.glb", mvrTestGlb(R"({"extensionsRequired":["KHR_draco_mesh_compression"]})"), "Draco-compressed",
         &MvrModelScan::draco},
        {"apart.gltf", R"({"asset":{"version":"2.0"},"images":[{"uri":"textures/wood.png"}]})",
         "references separate files", &MvrModelScan::externalRefs},
        {"broken.gltf", "{ not json", "references separate files", &MvrModelScan::externalRefs},
        {"empty.glb", QByteArray(), "could not be extracted from the MVR file", &MvrModelScan::failed},
        {"junk.3ds", QByteArray("not a model at all"), "could not be converted", &MvrModelScan::failed},
    };
    for (const Case &c : cases) {
        const MvrModelScan scan = mvrModelsScan(mvrTestSceneXml(mvrModelsObject(mvrModelsGeometry(c.name))),
                                                {{QString::fromLatin1(c.name), c.bytes}});
        const MvrModel model = scan.models.value(QString::fromLatin1(c.name));
        EXPECT_TRUE(model.glb.isEmpty()) << c.name;
        EXPECT_EQ(model.note.toStdString(), c.note) << c.name;
        EXPECT_EQ(scan.*(c.list), QStringList{QString::fromLatin1(c.name)}) << c.name;
    }
}

TEST(MvrModels, GltfChecks)
{
    EXPECT_TRUE(gltfUsesEmbeddedDataOnly(QJsonDocument::fromJson(
        R"({"buffers":[{"uri":"DATA:application/octet-stream;base64,AAAA"}]})").object()));
    EXPECT_FALSE(gltfUsesEmbeddedDataOnly(QJsonDocument::fromJson(R"({"buffers":[{"uri":"mesh.bin"}]})").object()));
    EXPECT_TRUE(isSelfContainedGltf(mvrTestGlb(R"({"asset":{"version":"2.0"}})")));
    EXPECT_FALSE(isSelfContainedGltf(mvrTestGlb(R"({"extensionsRequired":["KHR_texture_transform"]})")));
    EXPECT_FALSE(isSelfContainedGltf("not gltf"));
    EXPECT_TRUE(glbJsonChunk(QByteArray("glTF") + QByteArray(16, '\0')).isEmpty());
}

TEST(MvrModels, RealScenesGiveOneUsableModelPerNamedFile)
{
    const QDir dir(QStringLiteral(VORN_GDTF_MVR_TESTDATA));
    const QStringList files = dir.entryList({QStringLiteral("*.mvr")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "no MVR test data";
    int scenesWithModels = 0;
    for (const QString &name : files) {
        MvrArchive archive;
        ASSERT_TRUE(openMvrArchive(archive, mvrTestFileBytes(dir.filePath(name)))) << name.toStdString();
        MvrScene scene;
        QStringList warnings;
        ASSERT_TRUE(readSceneDescription(archive.sceneDescriptionBytes(), scene, warnings));
        const MvrModelScan scan = collectMvrModels(scene, archive);
        // The second reading: the archive entries that Geometry3D elements name.
        QStringList expected;
        for (const QJsonValue &entry : mvrTestOracle(dir.filePath(name)).value(QStringLiteral("modelEntries")).toArray())
            expected.append(entry.toString());
        QStringList found = scan.models.keys();
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected) << name.toStdString();
        for (const MvrModel &model : scan.models) {
            EXPECT_FALSE(model.glb.isEmpty()) << name.toStdString() << " " << model.name.toStdString() << ": "
                                              << model.note.toStdString();
            EXPECT_TRUE(model.glb.startsWith("glTF")) << model.name.toStdString();
        }
        scenesWithModels += scan.models.isEmpty() ? 0 : 1;
    }
    EXPECT_GE(scenesWithModels, 2);
}

} // namespace
} // namespace Vorn
