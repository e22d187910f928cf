// The archive an export saves: the scene description and the files added for
// compression are DEFLATE-compressed only when that makes them smaller, the
// fixture types never are, every entry reads back as written, and a save that
// cannot be done gives a reason and leaves the target path as it was.
#include "io/mvr/MvrArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QByteArray mvrArchiveSaveRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MvrArchiveSave, CompressesOnlyWhatShrinksAndWhatMayBe)
{
    Vorn::MvrArchiveWriter writer;
    const QByteArray model = QByteArray("vertex data ").repeated(500);
    const QByteArray fixtureType = QByteArray("PK fixture type ").repeated(500);
    ASSERT_EQ(writer.addFile(QStringLiteral("Truss.glb"), model, true), QStringLiteral("Truss.glb"));
    ASSERT_EQ(writer.addFile(QStringLiteral("Spot.gdtf"), fixtureType, false), QStringLiteral("Spot.gdtf"));
    ASSERT_EQ(writer.addFile(QStringLiteral("tiny.glb"), "ab", true), QStringLiteral("tiny.glb"));
    writer.sceneDescription = QByteArray("<GeneralSceneDescription><Scene><Layers/></Scene>"
                                         "</GeneralSceneDescription>\n")
                                  .repeated(20);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.mvr"));
    QString error;
    ASSERT_TRUE(writer.save(path, &error)) << error.toStdString();

    Vorn::MvrArchive archive;
    ASSERT_TRUE(Vorn::openMvrArchive(archive, mvrArchiveSaveRead(path), &error)) << error.toStdString();
    ASSERT_EQ(archive.names, (QStringList{QStringLiteral("GeneralSceneDescription.xml"), QStringLiteral("Truss.glb"),
                                          QStringLiteral("Spot.gdtf"), QStringLiteral("tiny.glb")}));
    const struct
    {
        QString name;
        QByteArray data;
        int method;
    } expected[] = {{QStringLiteral("GeneralSceneDescription.xml"), writer.sceneDescription, 8},
                    {QStringLiteral("Truss.glb"), model, 8},
                    {QStringLiteral("Spot.gdtf"), fixtureType, 0},
                    {QStringLiteral("tiny.glb"), "ab", 0}};
    for (int i = 0; i < 4; ++i) {
        QByteArray out;
        ASSERT_TRUE(archive.readEntry(expected[i].name, out)) << expected[i].name.toStdString();
        EXPECT_EQ(out, expected[i].data) << expected[i].name.toStdString();
        EXPECT_EQ(archive.zip.entries.at(archive.entryIndex.at(i)).method, expected[i].method)
            << expected[i].name.toStdString();
    }
}

TEST(MvrArchiveSave, AFailedSaveLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("old.mvr"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old bytes");
    }
    Vorn::MvrArchiveWriter empty;
    QString error;
    EXPECT_FALSE(empty.save(existing, &error));
    EXPECT_EQ(error, QStringLiteral("No scene description to write."));
    EXPECT_FALSE(empty.save(existing, nullptr));
    EXPECT_EQ(mvrArchiveSaveRead(existing), QByteArray("old bytes"));

    Vorn::MvrArchiveWriter writer;
    writer.sceneDescription = "<GeneralSceneDescription/>";
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/show.mvr"));
    const QString underAFile = existing + QStringLiteral("/show.mvr");
    const QString aFolder = dir.filePath(QStringLiteral("folder.mvr"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.mvr")));
    for (const QString &path : {missingFolder, underAFile, aFolder}) {
        error.clear();
        EXPECT_FALSE(writer.save(path, &error)) << path.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Could not open %1 for writing: ").arg(path)))
            << error.toStdString();
    }
    EXPECT_EQ(mvrArchiveSaveRead(existing), QByteArray("old bytes"));
    EXPECT_TRUE(QFileInfo(aFolder).isDir());
    // Nothing else was left in the folder: no temporary file of a failed save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.mvr")});

    if (::geteuid() != 0) { // permissions do not hold for the superuser
        QFile::setPermissions(existing, QFile::ReadOwner);
        error.clear();
        EXPECT_FALSE(writer.save(existing, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Could not open "))) << error.toStdString();
        EXPECT_EQ(mvrArchiveSaveRead(existing), QByteArray("old bytes"));
    }
}

} // namespace
