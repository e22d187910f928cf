// The folder source over project files the program saved: one folder per file
// (the later of two files with one base name wins), items per asset, the
// sorted listing only from a loaded file, the import as one undo step with its
// origin, and ids that point outside the folder or at damaged files finding
// nothing and opening nothing.

#include "LibraryTestSupport.h"
#include "library/AssetOperations.h"
#include "library/VornFolderSource.h"
#include "scene/data/Actor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace VornLibraryTest;

namespace {

class VornFolderSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setUpLibraryTest();
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("lib"));
        ASSERT_TRUE(QDir().mkpath(folder));
        Vorn::Document a;
        chair = addAsset(a, QStringLiteral("Chair"), 2)->id().toString();
        addAsset(a, QStringLiteral("armchair"), 1);
        unnamed = addAsset(a, QString(), 1)->id().toString();
        bare = addAsset(a, QStringLiteral("Bare"), 0)->id().toString();
        ASSERT_TRUE(saveAndReopen(a, folder + QStringLiteral("/Stage.vornlib")));
        Vorn::Document b;
        addAsset(b, QStringLiteral("Other"), 1);
        ASSERT_TRUE(saveAndReopen(b, folder + QStringLiteral("/Stage.VORN")));
        ASSERT_TRUE(saveAndReopen(b, folder + QStringLiteral("/Rig.Plot.VORN")));
        ASSERT_TRUE(saveAndReopen(b, folder + QStringLiteral("/Zebra.VORN")));
        ASSERT_TRUE(saveAndReopen(b, folder + QStringLiteral("/apron.VORN")));
        QFile junk(folder + QStringLiteral("/Junk.VORN"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(3000, 'j'));
    }

    QTemporaryDir dir;
    QString folder;
    QString chair;
    QString unnamed;
    QString bare;
};

TEST_F(VornFolderSourceTest, ListsOneFolderPerFileAndItsAssets)
{
    Vorn::VornFolderSource source(folder, QStringLiteral("vorn-files"), QStringLiteral("Files"));
    EXPECT_EQ(source.folders(), (QStringList{"Junk", "Rig.Plot", "Stage", "Zebra", "apron"}));
    EXPECT_TRUE(source.items(QStringLiteral("Junk")).isEmpty());
    EXPECT_TRUE(source.itemsSortedByName(QStringLiteral("Stage"), 10).isEmpty()) << "nothing loaded yet";
    const QList<Vorn::LibraryItem> items = source.items(QStringLiteral("Stage"));
    ASSERT_EQ(items.size(), 4) << "Stage.vornlib sorts after Stage.VORN and wins";
    for (const Vorn::LibraryItem &item : items) {
        EXPECT_EQ(item.kind, "2d-object");
        EXPECT_EQ(item.sourceId, "vorn-files");
        EXPECT_EQ(source.itemFilePath(item.id), QFileInfo(folder + "/Stage.vornlib").absoluteFilePath());
    }
    QStringList sorted;
    for (const Vorn::LibraryItem &item : source.itemsSortedByName(QStringLiteral("Stage"), 3))
        sorted.append(item.name);
    EXPECT_EQ(sorted, (QStringList{"armchair", "Bare", "Chair"}));
    const QString path = QFileInfo(folder + "/Stage.vornlib").absoluteFilePath();
    EXPECT_EQ(source.previewPaths(Vorn::VornFolderSource::makeItemId(path, chair)).size(), 2);
    EXPECT_EQ(source.thumbnail(Vorn::VornFolderSource::makeItemId(path, chair), 48).size(), QSize(48, 48));
    EXPECT_FALSE(source.isEditable());
    EXPECT_FALSE(source.renameItem(Vorn::VornFolderSource::makeItemId(path, chair), "x"));
}

TEST_F(VornFolderSourceTest, ImportMakesAnAssetWithItsOriginInOneStep)
{
    Vorn::VornFolderSource source(folder, QStringLiteral("vorn-files"), QStringLiteral("Files"));
    const QString path = QFileInfo(folder + "/Stage.vornlib").absoluteFilePath();
    Vorn::Document document;
    ASSERT_TRUE(source.importItem(Vorn::VornFolderSource::makeItemId(path, chair), &document));
    EXPECT_EQ(document.undoTexts(), QStringList{"Import Asset"});
    const QList<Vorn::Asset *> assets = objectsOf<Vorn::Asset>(document);
    ASSERT_EQ(assets.size(), 1);
    EXPECT_EQ(assets[0]->name(), "Chair");
    EXPECT_EQ(assets[0]->childObjectsAttribute().size(), 2);
    const Vorn::Ops::AssetOrigin origin = Vorn::Ops::assetOrigin(assets[0]);
    EXPECT_EQ(origin.kind, "vornlib");
    EXPECT_EQ(origin.path, path);
    EXPECT_EQ(origin.itemId, chair);
    EXPECT_FALSE(Vorn::Ops::isAssetOriginNewer(assets[0], nullptr));
    EXPECT_EQ(objectsOf<Vorn::Actor>(document).size(), 1);

    ASSERT_TRUE(source.importItem(Vorn::VornFolderSource::makeItemId(path, unnamed), &document));
    EXPECT_EQ(objectsOf<Vorn::Asset>(document).value(1)->name(), "New Asset");
    EXPECT_FALSE(source.importItem(Vorn::VornFolderSource::makeItemId(path, bare), &document));
    EXPECT_EQ(document.undoTexts().size(), 2);

    document.undo();
    document.undo();
    EXPECT_TRUE(objectsOf<Vorn::Asset>(document).isEmpty());
}

TEST_F(VornFolderSourceTest, IdsOutsideTheFolderFindNothingAndOpenNothing)
{
    Vorn::VornFolderSource source(folder, QStringLiteral("vorn-files"), QStringLiteral("Files"));
    Vorn::Document document;
    const QString outside = dir.filePath(QStringLiteral("outside.VORN"));
    const QString stage = QFileInfo(folder + "/Stage.vornlib").absoluteFilePath();
    const QStringList ids = {
        Vorn::VornFolderSource::makeItemId(outside, chair),
        Vorn::VornFolderSource::makeItemId(folder + QStringLiteral("/../outside.VORN"), chair),
        stage + QStringLiteral("|"),
        QStringLiteral("no-bar-at-all"),
        QStringLiteral("|") + chair,
        Vorn::VornFolderSource::makeItemId(QFileInfo(folder + "/Junk.VORN").absoluteFilePath(), chair),
    };
    for (const QString &id : ids) {
        EXPECT_FALSE(source.importItem(id, &document)) << id.toStdString();
        EXPECT_TRUE(source.thumbnail(id, 32).isNull());
        EXPECT_TRUE(source.previewPaths(id).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_EQ(source.itemFilePath(stage + "|"), "");
    EXPECT_TRUE(document.undoTexts().isEmpty());
    // The junk file is still what it was.
    QFile junk(folder + QStringLiteral("/Junk.VORN"));
    ASSERT_TRUE(junk.open(QIODevice::ReadOnly));
    EXPECT_EQ(junk.readAll(), QByteArray(3000, 'j'));
}

TEST_F(VornFolderSourceTest, ANewFileInTheFolderIsAnnounced)
{
    Vorn::VornFolderSource source(folder, QStringLiteral("vorn-files"), QStringLiteral("Files"));
    QSignalSpy structure(&source, &Vorn::LibrarySource::structureChanged);
    Vorn::Document c;
    addAsset(c, QStringLiteral("New"), 1);
    ASSERT_TRUE(saveAndReopen(c, folder + QStringLiteral("/Fresh.VORN")));
    VORN_ASSERT_SOON(structure.count() > 0);
    EXPECT_TRUE(source.folders().contains("Fresh"));
}

} // namespace
