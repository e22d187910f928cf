// The real MVR files of the shared test data, read through the archive and
// the scene description reader, checked against a second reading by Python.

#include "io/mvr/MvrArchive.h"
#include "io/mvr/MvrSceneReader.h"
#include "io/mvr/MvrSceneWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QJsonObject sceneOracle(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(VORN_MVR_ORACLE), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

void flatten(const std::vector<Vorn::MvrObject> &list, int layer,
             std::vector<std::pair<int, const Vorn::MvrObject *>> &out)
{
    for (const Vorn::MvrObject &object : list) {
        out.emplace_back(layer, &object);
        flatten(object.children, layer, out);
    }
}

QStringList realSceneFiles()
{
    return QDir(QStringLiteral(VORN_GDTF_MVR_TESTDATA)).entryList({QStringLiteral("*.mvr")}, QDir::Files, QDir::Name);
}

class MvrRealScene : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        const QStringList files = realSceneFiles();
        if (GetParam() >= files.size())
            GTEST_SKIP() << "no MVR test data";
        path = QStringLiteral(VORN_GDTF_MVR_TESTDATA "/") + files.at(GetParam());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        ASSERT_TRUE(Vorn::openMvrArchive(archive, file.readAll(), &error)) << error.toStdString();
        ASSERT_TRUE(archive.hasSceneDescription());
        QStringList warnings;
        ASSERT_TRUE(Vorn::readSceneDescription(archive.sceneDescriptionBytes(), scene, warnings, &error))
            << error.toStdString();
    }
    QString path;
    Vorn::MvrArchive archive;
    Vorn::MvrScene scene;
};

TEST_P(MvrRealScene, ReadsWhatTheSceneDescriptionHolds)
{
    const QJsonObject oracle = sceneOracle(path);
    ASSERT_FALSE(oracle.isEmpty()) << "python could not read " << path.toStdString();

    const QJsonArray layers = oracle.value("layers").toArray();
    ASSERT_EQ(scene.layers.size(), layers.size());
    for (int i = 0; i < layers.size(); ++i)
        EXPECT_EQ(scene.layers.at(i).name, layers.at(i).toString());
    const QJsonArray classes = oracle.value("classes").toArray();
    ASSERT_EQ(scene.classes.size(), classes.size());
    for (int i = 0; i < classes.size(); ++i)
        EXPECT_EQ(scene.classes.at(i).name, classes.at(i).toString());

    std::vector<std::pair<int, const Vorn::MvrObject *>> read;
    for (int i = 0; i < scene.layers.size(); ++i)
        flatten(scene.layers.at(i).objects, i, read);
    const QJsonArray objects = oracle.value("objects").toArray();
    ASSERT_EQ(qsizetype(read.size()), objects.size());
    int perKind[Vorn::MvrObject::kindCount] = {};
    int expectedPerKind[Vorn::MvrObject::kindCount] = {};
    for (int i = 0; i < objects.size(); ++i) {
        const QJsonObject expected = objects.at(i).toObject();
        const Vorn::MvrObject &object = *read[std::size_t(i)].second;
        ++perKind[object.kind];
        ++expectedPerKind[expected.value("kind").toInt()];
        EXPECT_EQ(read[std::size_t(i)].first, expected.value("layer").toInt()) << i;
        EXPECT_EQ(object.uuid, expected.value("uuid").toString()) << i;
        EXPECT_EQ(object.name, expected.value("name").toString()) << i;
        EXPECT_EQ(object.fixtureId, expected.value("fixtureId").toString()) << i;
        EXPECT_EQ(object.gdtfMode, expected.value("mode").toString()) << i;
        EXPECT_EQ(object.gdtfSpec, expected.value("spec").toString()) << i;
        const QJsonArray origin = expected.value("origin").toArray();
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(object.matrix.o[k], origin.at(k).toDouble()) << i;
        const QJsonArray addresses = expected.value("addresses").toArray();
        ASSERT_EQ(object.addresses.size(), addresses.size()) << i;
        for (int k = 0; k < addresses.size(); ++k) {
            EXPECT_EQ(object.addresses.at(k).breakIndex, addresses.at(k).toArray().at(0).toInt());
            EXPECT_EQ(object.addresses.at(k).address, addresses.at(k).toArray().at(1).toInt());
        }
    }
    for (int k = 0; k < Vorn::MvrObject::kindCount; ++k)
        EXPECT_EQ(perKind[k], expectedPerKind[k]) << "kind " << k;
    // Every fixture type the scene names is in the archive.
    for (const auto &[layer, object] : read)
        if (!object->gdtfSpec.isEmpty())
            EXPECT_FALSE(Vorn::resolveMvrResource(archive, object->gdtfSpec, true).isEmpty())
                << object->gdtfSpec.toStdString();
}

TEST_P(MvrRealScene, WritingAndReadingAgainKeepsTheScene)
{
    // Two passes: the first normalises what the writer leaves out (unknown
    // elements, unpatched addresses), the second must change nothing.
    QStringList warnings;
    Vorn::MvrScene once;
    ASSERT_TRUE(Vorn::readSceneDescription(Vorn::writeSceneDescription(scene), once, warnings));
    const QByteArray written = Vorn::writeSceneDescription(once);
    Vorn::MvrScene twice;
    ASSERT_TRUE(Vorn::readSceneDescription(written, twice, warnings));
    EXPECT_EQ(twice.layers, once.layers);
    EXPECT_EQ(twice.classes, once.classes);
    EXPECT_EQ(twice.symdefs, once.symdefs);
    EXPECT_EQ(Vorn::writeSceneDescription(twice), written);
    // The first write already keeps every object, name, place and patch.
    ASSERT_EQ(once.layers.size(), scene.layers.size());
    for (int i = 0; i < scene.layers.size(); ++i) {
        std::vector<std::pair<int, const Vorn::MvrObject *>> a, b;
        flatten(scene.layers.at(i).objects, i, a);
        flatten(once.layers.at(i).objects, i, b);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].second->uuid, b[k].second->uuid);
            EXPECT_EQ(a[k].second->name, b[k].second->name);
            // Written with 12 significant digits, and values below 1e-12 as 0.
            const glm::dmat4 m = Vorn::MvrMatrix::toMat4(a[k].second->matrix);
            const glm::dmat4 n = Vorn::MvrMatrix::toMat4(b[k].second->matrix);
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 3; ++r)
                    EXPECT_NEAR(m[c][r], n[c][r], 1e-9 * (1 + std::abs(m[c][r])));
            EXPECT_EQ(a[k].second->fixtureId, b[k].second->fixtureId);
        }
    }

    // Through an archive of our own as well.
    Vorn::MvrArchiveWriter writer;
    writer.sceneDescription = written;
    QByteArray file;
    ASSERT_TRUE(writer.save(file));
    Vorn::MvrArchive reopened;
    ASSERT_TRUE(Vorn::openMvrArchive(reopened, file));
    EXPECT_EQ(reopened.sceneDescriptionBytes(), written);
}

INSTANTIATE_TEST_SUITE_P(Files, MvrRealScene, ::testing::Range(0, 4));

} // namespace
