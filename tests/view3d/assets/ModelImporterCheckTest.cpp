// A glTF text is checked before the model importer sees it: the importer
// asserts, ending the whole program, when an accessor reaches past its buffer
// view. Invariants: real glTF files (version 1 and 2, buffers embedded or
// outside) pass and convert; a text that is not strict JSON, a view without
// its length, an accessor past its view, a view past its buffer and an
// embedded buffer shorter than it declares are refused with a warning, by
// the conversion to GLB and by the conversion to Qt Quick 3D alike, and the
// program lives on.

#include "view3d/assets/BalsamRunner.h"
#include "view3d/assets/GlbReader.h"
#include "view3d/assets/ModelImporterCheck.h"
#include "view3d/assets/ModelToGlb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray importerCheckRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList &importerCheckWarnings()
{
    static QStringList warnings;
    return warnings;
}

void importerCheckHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        importerCheckWarnings().append(message);
}

// The embedded box of the model tests with one part of its JSON changed.
QByteArray importerCheckBox(const std::function<void(QJsonObject &)> &patch)
{
    QJsonObject root =
        QJsonDocument::fromJson(importerCheckRead(QStringLiteral(VORN_ASSIMP_MODELS
                                                                 "/glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf")))
            .object();
    patch(root);
    return QJsonDocument(root).toJson();
}

QJsonObject importerCheckSet(QJsonObject object, const char *key, const QJsonValue &value)
{
    object.insert(QLatin1String(key), value);
    return object;
}

TEST(ModelImporterCheck, RealGltfPassesAndDamagedAccessorsAreRefusedBeforeTheImporter)
{
    const QByteArray box = importerCheckBox([](QJsonObject &) {});
    ASSERT_FALSE(box.isEmpty());
    for (const char *path : {VORN_ASSIMP_MODELS "/glTF2/simple_skin/simple_skin.gltf",
                             VORN_ASSIMP_MODELS "/glTF/TwoBoxes/TwoBoxes.gltf",
                             VORN_ASSIMP_MODELS "/glTF/BoxTextured-glTF-Embedded/BoxTextured.gltf"}) {
        QString why;
        EXPECT_TRUE(Vorn::checkGltfAccessors(importerCheckRead(QLatin1String(path)), &why))
            << path << ": " << why.toStdString();
    }
    const Vorn::GlbMeshData sound = Vorn::parseGlbMesh(Vorn::convertModelToGlb(box, QStringLiteral("gltf"), 1.0));
    EXPECT_TRUE(sound.ok) << sound.error.toStdString();
    EXPECT_EQ(sound.indices.size(), 36u);

    const auto patchFirst = [](const char *list, const char *key, const QJsonValue &value) {
        return importerCheckBox([=](QJsonObject &root) {
            QJsonArray entries = root.value(QLatin1String(list)).toArray();
            entries[0] = importerCheckSet(entries.at(0).toObject(), key, value);
            root.insert(QLatin1String(list), entries);
        });
    };
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } damaged[] = {
        {"a version 1 view without its length (found by fuzzing)",
         importerCheckRead(QStringLiteral(VORN_MODEL_FUZZ_CORPUS "/ModelGltf/regression-accessor-past-view.gltf")),
         "view reaches past its buffer"},
        {"a version 1 text with a byte that is not UTF-8 (found by fuzzing)",
         importerCheckRead(QStringLiteral(VORN_MODEL_FUZZ_CORPUS "/ModelGltf/regression-not-utf8.gltf")),
         "not a JSON object in UTF-8"},
        {"an accessor counting past its view", patchFirst("accessors", "count", 100000),
         "accessor reaches past its buffer view"},
        {"an accessor starting past its view", patchFirst("accessors", "byteOffset", 4096),
         "accessor reaches past its buffer view"},
        {"a view past its buffer", patchFirst("bufferViews", "byteLength", 1 << 20), "view reaches past its buffer"},
        {"a buffer shorter than it declares", patchFirst("buffers", "byteLength", 1 << 20),
         "buffer holds fewer bytes than it declares"},
    };
    const QtMessageHandler previous = qInstallMessageHandler(&importerCheckHandler);
    for (const auto &c : damaged) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        importerCheckWarnings().clear();
        EXPECT_TRUE(Vorn::convertModelToGlb(c.bytes, QStringLiteral("gltf"), 1.0).isEmpty());
        QTemporaryDir folder;
        const Vorn::BalsamResult converted = Vorn::convertModelInProcess(c.bytes, QStringLiteral("gltf"), folder.path());
        EXPECT_FALSE(converted.ok);
        EXPECT_TRUE(converted.error.contains(QLatin1String(c.reason))) << converted.error.toStdString();
        ASSERT_EQ(importerCheckWarnings().size(), 2);
        EXPECT_TRUE(importerCheckWarnings().first().contains(QLatin1String(c.reason)))
            << importerCheckWarnings().first().toStdString();
    }
    qInstallMessageHandler(previous);
}

} // namespace
