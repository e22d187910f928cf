// Model conversions take model files a user is handed (fixture models inside
// GDTF files, model assets in projects). Invariants: a sound 3DS file
// converts to its triangle; one whose keyframe track declares more keys than
// its chunk holds is refused with a warning before the importer sees it (the
// importer reserves room for every declared key first: a few damaged bytes
// asked it for 31 GB), by the conversion to GLB and by the conversion to
// Qt Quick 3D alike.

#include "view3d/assets/BalsamRunner.h"
#include "view3d/assets/GlbReader.h"
#include "view3d/assets/ModelToGlb.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray modelReaderTestChunk(quint16 id, const QByteArray &body)
{
    QByteArray chunk(6, '\0');
    qToLittleEndian<quint16>(id, chunk.data());
    qToLittleEndian<quint32>(quint32(6 + body.size()), chunk.data() + 2);
    return chunk + body;
}

template<typename T>
QByteArray modelReaderTestWords(std::initializer_list<T> values)
{
    QByteArray out;
    for (T value : values) {
        char bytes[sizeof(T)];
        qToLittleEndian<T>(value, bytes);
        out.append(bytes, sizeof(T));
    }
    return out;
}

// One triangle, and a keyframer node whose rotation track declares `keys`
// keys but holds none.
QByteArray modelReaderTestTriangle3ds(quint32 keys)
{
    const QByteArray vertices = modelReaderTestChunk(
        0x4110, modelReaderTestWords<quint16>({3}) + modelReaderTestWords<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}));
    const QByteArray faces = modelReaderTestChunk(0x4120, modelReaderTestWords<quint16>({1, 0, 1, 2, 0}));
    const QByteArray object = modelReaderTestChunk(0x4000, QByteArray("tri", 4) + modelReaderTestChunk(0x4100, vertices + faces));
    const QByteArray editor = modelReaderTestChunk(0x3d3d, object);
    const QByteArray track = modelReaderTestChunk(0xb021, modelReaderTestWords<quint16>({0})
                                                              + modelReaderTestWords<quint32>({0, 0, keys}));
    const QByteArray nodeHeader = modelReaderTestChunk(0xb010, QByteArray("tri", 4) + modelReaderTestWords<quint16>({0, 0, 0xffff}));
    const QByteArray keyframer = modelReaderTestChunk(0xb000, modelReaderTestChunk(0xb002, nodeHeader + track));
    return modelReaderTestChunk(0x4d4d, modelReaderTestChunk(0x0002, modelReaderTestWords<quint32>({3})) + editor + keyframer);
}

QStringList &modelReaderTestWarnings()
{
    static QStringList said;
    return said;
}

void modelReaderTestHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        modelReaderTestWarnings().append(message);
}

TEST(Model3dsCheck, AKeyTrackLongerThanItsChunkIsRefusedBeforeTheImporter)
{
    const QtMessageHandler previous = qInstallMessageHandler(&modelReaderTestHandler);
    modelReaderTestWarnings().clear();

    const Vorn::GlbMeshData sound =
        Vorn::parseGlbMesh(Vorn::convertModelToGlb(modelReaderTestTriangle3ds(0), QStringLiteral("3ds"), 1.0));
    EXPECT_TRUE(sound.ok) << sound.error.toStdString();
    EXPECT_EQ(sound.indices.size(), 3u);
    EXPECT_TRUE(modelReaderTestWarnings().isEmpty()) << modelReaderTestWarnings().join(QLatin1Char('\n')).toStdString();

    const QByteArray damaged = modelReaderTestTriangle3ds(0x4e4e5500);
    EXPECT_TRUE(Vorn::convertModelToGlb(damaged, QStringLiteral("3ds"), 1.0).isEmpty());
    QTemporaryDir folder;
    const Vorn::BalsamResult converted = Vorn::convertModelInProcess(damaged, QStringLiteral("3ds"), folder.path());
    qInstallMessageHandler(previous);
    EXPECT_FALSE(converted.ok);
    EXPECT_TRUE(converted.error.contains(QStringLiteral("declares 1313756416 keys"))) << converted.error.toStdString();
    ASSERT_EQ(modelReaderTestWarnings().size(), 2);
    EXPECT_TRUE(modelReaderTestWarnings().first().contains(QStringLiteral("declares 1313756416 keys")))
        << modelReaderTestWarnings().first().toStdString();
}

} // namespace
