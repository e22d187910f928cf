// The fuzzing seeds in corpus/ are what their names say: every GLB seed reads
// as triangles, every bounds seed gives a box, every mesh seed gives
// triangles; and each seed cut short or with a byte flipped is read without
// a crash (the readers' bounds checks, not luck, keep the reads inside).

#include "ModelAssetsTestSupport.h"

#include "view3d/assets/GlbReader.h"
#include "view3d/assets/ModelBounds.h"
#include "view3d/assets/QssgMeshReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString corpusTestFolder(const char *kind)
{
    return QStringLiteral(VORN_MODEL_ASSETS_CORPUS "/") + QLatin1String(kind);
}

// The seed, every 17th prefix of it and copies with one byte flipped.
QList<QByteArray> corpusTestVariants(const QByteArray &seed)
{
    QList<QByteArray> out{seed};
    for (qsizetype length = 0; length < seed.size(); length += 17)
        out.append(seed.left(length));
    for (qsizetype at = 0; at < seed.size(); at += 13) {
        QByteArray flipped = seed;
        flipped[at] = char(flipped[at] ^ 0xA5);
        out.append(flipped);
    }
    return out;
}

TEST(CorpusTest, SeedsReadAndDamagedSeedsDoNotCrash)
{
    int seeds = 0;
    for (const QFileInfo &file : QDir(corpusTestFolder("glb")).entryInfoList(QDir::Files)) {
        SCOPED_TRACE(file.fileName().toStdString());
        const QByteArray bytes = modelAssetsRead(file.absoluteFilePath());
        EXPECT_TRUE(Vorn::parseGlbMesh(bytes).ok);
        EXPECT_TRUE(Vorn::gltfAccessorBounds(bytes).valid);
        for (const QByteArray &variant : corpusTestVariants(bytes)) {
            const Vorn::GlbMeshData mesh = Vorn::parseGlbMesh(variant);
            EXPECT_EQ(mesh.ok, mesh.error.isEmpty());
            (void)Vorn::gltfAccessorBounds(variant);
        }
        ++seeds;
    }
    for (const QFileInfo &file : QDir(corpusTestFolder("bounds")).entryInfoList(QDir::Files)) {
        SCOPED_TRACE(file.fileName().toStdString());
        const QByteArray bytes = modelAssetsRead(file.absoluteFilePath());
        EXPECT_TRUE(Vorn::modelFileBounds(bytes, file.suffix()).valid);
        for (const QByteArray &variant : corpusTestVariants(bytes))
            for (const char *ext : {"gltf", "glb", "obj", "stl", "3ds"})
                (void)Vorn::modelFileBounds(variant, QString::fromLatin1(ext));
        ++seeds;
    }
    QTemporaryDir dir;
    for (const QFileInfo &file : QDir(corpusTestFolder("mesh")).entryInfoList(QDir::Files)) {
        SCOPED_TRACE(file.fileName().toStdString());
        QString error;
        EXPECT_FALSE(Vorn::readQssgMesh(file.absoluteFilePath(), &error).empty()) << error.toStdString();
        const QString path = dir.filePath(QStringLiteral("variant.mesh"));
        for (const QByteArray &variant : corpusTestVariants(modelAssetsRead(file.absoluteFilePath()))) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(variant);
            out.close();
            const std::vector<glm::dvec3> soup = Vorn::readQssgMesh(path, &error);
            EXPECT_EQ(soup.size() % 3, 0u);
        }
        ++seeds;
    }
    EXPECT_EQ(seeds, 8);
}

} // namespace
