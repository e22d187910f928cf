// Model conversion in a child process:
// - files that crash or assert inside the model import library end as "The
//   model could not be converted: ..." and nothing is stored or placed; the
//   test process goes on (before the conversion ran apart, each ended it);
// - real models convert to the very GLB the library makes in this process,
//   at scale 1 and with a unit scale baked in;
// - whatever the converter does (crash, abort, hang, garbage, no such
//   program) is one message, and a model the library merely cannot read is
//   still a quiet empty result.

#include "ModelAssetsTestSupport.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "store/DocumentAssetStore.h"
#include "view3d/assets/BalsamCache.h"
#include "view3d/assets/BalsamRunner.h"
#include "view3d/assets/ModelToGlb.h"
#include "view3d/assets/ModelToGlbWorker.h"
#include "view3d/assets/workers/ModelToGlbInProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace {

const QString kModelToGlbWorkerTestFailure = QStringLiteral("The model could not be converted: ");

QByteArray modelToGlbWorkerTestSeed(const char *relative)
{
    return modelAssetsRead(QStringLiteral(VORN_MODEL_FUZZ_CORPUS "/") + QLatin1String(relative));
}

TEST(ModelToGlbWorkerTest, ImportLibraryCrashesEndAsAMessageAndNothingIsStored)
{
    modelAssetsEnsureApp();
    static std::once_flag once;
    std::call_once(once, [] { Vorn::registerDocumentObjectTypes(); });
    struct Case
    {
        const char *file; // below the fuzz corpus
        const char *extension;
    };
    const Case cases[] = {
        {"ModelObj/regression-importer-segv.obj", "obj"},                       // write through a wild pointer
        {"ModelGltf/regression-importer-postprocess-null.gltf", "gltf"},        // null read in post-processing
        {"ModelGltf/regression-importer-assert-validres.gltf", "gltf"},         // glTF 1 importer assertion
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = modelToGlbWorkerTestSeed(c.file);
        ASSERT_FALSE(bytes.isEmpty());
        const QString extension = QString::fromLatin1(c.extension);
        const Vorn::ModelToGlbConversion converted = Vorn::tryConvertModelToGlb(bytes, extension, 1.0);
        EXPECT_TRUE(converted.glb.isEmpty());
        EXPECT_TRUE(converted.error.startsWith(kModelToGlbWorkerTestFailure)) << converted.error.toStdString();

        // glTF text is converted on import only when a unit scale applies.
        Vorn::Document document;
        Vorn::DocumentAssetStore assets;
        const Vorn::Model3DImporter::PlaceResult placed =
            Vorn::importModelBlob(&document, &assets, bytes, extension, QPointF(), QStringLiteral("Damaged"), 0.001);
        EXPECT_FALSE(placed.ok);
        EXPECT_EQ(placed.error, converted.error);
        EXPECT_TRUE(assets.assetIds().isEmpty());
        EXPECT_TRUE(document.objects().empty());
        EXPECT_FALSE(document.canUndo());
    }
}

// The 3D view's converted-model cache shows glTF files as they were stored;
// one that crashes the import library fails its key instead of the program.
TEST(ModelToGlbWorkerTest, ConvertedModelCacheOutlivesFilesThatCrashTheImportLibrary)
{
    modelAssetsEnsureApp();
    if (Vorn::findBalsamExecutable().isEmpty())
        GTEST_SKIP() << "Qt's model converter program is not installed";
    Vorn::BalsamCache *cache = Vorn::BalsamCache::instance();
    const bool wasSynchronous = cache->isSynchronous();
    cache->setSynchronous(true);
    for (const char *file : {"ModelGltf/regression-importer-postprocess-null.gltf",
                             "ModelGltf/regression-importer-assert-validres.gltf"}) {
        SCOPED_TRACE(file);
        const QByteArray bytes = modelToGlbWorkerTestSeed(file);
        ASSERT_FALSE(bytes.isEmpty());
        const QString key = QStringLiteral("crash-") + QString::fromLatin1(file).section(QLatin1Char('/'), 1);
        EXPECT_EQ(cache->request(key, QStringLiteral("gltf"), [&bytes] { return bytes; }), Vorn::BalsamCache::Failed);
    }
    // A sound model still converts and shows.
    const QByteArray box = modelAssetsRead(modelAssetsPath(QStringLiteral("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb")));
    if (!box.isEmpty()) {
        EXPECT_EQ(cache->request(QStringLiteral("sound-box"), QStringLiteral("glb"), [&box] { return box; }),
                  Vorn::BalsamCache::Ready);
    }
    cache->setSynchronous(wasSynchronous);
}

TEST(ModelToGlbWorkerTest, RealModelsConvertToTheGlbTheLibraryMakesInProcess)
{
    modelAssetsEnsureApp();
    const char *const models[] = {"OBJ/box.obj", "3DS/RotatingCube.3DS", "STL/Spider_binary.stl", "PLY/cube.ply",
                                  "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", "FBX/box.fbx"};
    int compared = 0;
    for (const char *model : models) {
        const QString path = modelAssetsPath(QString::fromLatin1(model));
        const QByteArray bytes = modelAssetsRead(path);
        if (bytes.isEmpty())
            continue;
        const QString extension = QFileInfo(path).suffix();
        for (const double scale : {1.0, 0.001}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(path).arg(scale).toStdString());
            const Vorn::ModelToGlbConversion converted = Vorn::tryConvertModelToGlb(bytes, extension, scale);
            EXPECT_TRUE(converted.error.isEmpty()) << converted.error.toStdString();
            const QByteArray expected = Vorn::convertModelToGlbInProcess(bytes, extension, scale);
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_TRUE(converted.glb == expected);
            ++compared;
        }
    }
    EXPECT_GE(compared, 8);
}

TEST(ModelToGlbWorkerTest, EveryConverterFailureIsOneMessage)
{
    modelAssetsEnsureApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Stand-ins for the worker, called as it is: INPUT OUTPUT EXTENSION SCALE.
    struct Case
    {
        const char *name;
        const char *script; // empty: the program does not exist
        const char *error;  // the message's end; empty: no error and no GLB
    };
    const Case cases[] = {
        {"crashes", "kill -SEGV $$", "the model import library crashed while reading it."},
        {"asserts", "kill -ABRT $$", "the model import library crashed while reading it."},
        {"fails", "exit 1", "the model import library crashed while reading it."},
        {"hangs", "exec sleep 60", "the model import library did not finish within 0.5 s."},
        {"garbage", "printf 'glTF garbage' > \"$2\"", "the converter's result is no valid GLB file (not a glTF binary file)."},
        {"cut", "head -c 100 \"$VORN_TEST_GLB\" > \"$2\"", "the converter's result is no valid GLB file (its length does not match its header)."},
        {"refuses", "exit 3", ""},
        {"missing", "", "the converter (model_to_glb_worker) is missing beside the program."},
    };
    const QByteArray glb = Vorn::convertModelToGlbInProcess(modelAssetsRead(modelAssetsPath(QStringLiteral("OBJ/box.obj"))),
                                                            QStringLiteral("obj"), 1.0);
    ASSERT_GT(glb.size(), 100);
    const QString glbPath = folder.filePath(QStringLiteral("box.glb"));
    QFile glbFile(glbPath);
    ASSERT_TRUE(glbFile.open(QIODevice::WriteOnly) && glbFile.write(glb) == glb.size());
    glbFile.close();
    qputenv("VORN_TEST_GLB", glbPath.toLocal8Bit());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString program = folder.filePath(QString::fromLatin1(c.name));
        if (*c.script) {
            QFile script(program);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QByteArray("#!/bin/sh\n") + c.script + '\n');
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const Vorn::ModelToGlbConversion converted =
            Vorn::runModelToGlbWorker(program, QByteArray("v 0 0 0\n"), QStringLiteral("obj"), 1.0, 500);
        EXPECT_TRUE(converted.glb.isEmpty());
        const QString expected = *c.error ? kModelToGlbWorkerTestFailure + QString::fromUtf8(c.error) : QString();
        EXPECT_EQ(converted.error, expected);
    }
    qunsetenv("VORN_TEST_GLB");
}

} // namespace
