// The user library database on real SQLite files: an old file gains the added
// columns in order and its rows read the defaults; export is an upsert that
// keeps the user's folder, colour and tags; folder renames and deletions reach
// sub-folders only through "path/"; tags and meshes round-trip; and a file
// that is not a library database, or one another connection holds locked,
// gives a message and changes nothing.

#include "LibraryTestSupport.h"
#include "library/GenericLibraryCatalogs.h"
#include "library/UserLibraryStore.h"
#include "scene/data/SpeakerProfile.h"
#include "scene/data/TrussProfile.h"
#include "store/SqliteDatabase.h"
#include "store/SqliteStatement.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Vorn::UserLibraryStore;

namespace {

class UserLibraryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VornLibraryTest::setUpLibraryTest();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("sub/user_assets.db"));
        ASSERT_TRUE(store.open(path)) << store.lastError().toStdString();
    }

    QStringList columns()
    {
        Vorn::SqliteDatabase db;
        EXPECT_TRUE(db.open(path));
        Vorn::SqliteStatement pragma(db, QStringLiteral("PRAGMA table_info(assets)"));
        QStringList names;
        while (pragma.step() == Vorn::SqliteStatement::Row)
            names.append(pragma.columnText(1));
        return names;
    }

    QTemporaryDir dir;
    QString path;
    UserLibraryStore store;
};

TEST_F(UserLibraryStoreTest, OldFileGainsTheAddedColumnsInOrderAndReadsDefaults)
{
    const QString old = dir.filePath(QStringLiteral("old.db"));
    {
        Vorn::SqliteDatabase db;
        ASSERT_TRUE(db.open(old));
        ASSERT_TRUE(db.exec(QStringLiteral(
            "CREATE TABLE assets (id TEXT PRIMARY KEY, name TEXT NOT NULL, thumbnail BLOB, geometry_json TEXT NOT "
            "NULL, created_at INTEGER NOT NULL, modified_at INTEGER NOT NULL);"
            "INSERT INTO assets VALUES ('a', 'Chair', NULL, '[]', 5, 7);")));
    }
    UserLibraryStore migrated;
    ASSERT_TRUE(migrated.open(old));
    path = old;
    EXPECT_EQ(columns(), (QStringList{"id", "name", "thumbnail", "geometry_json", "created_at", "modified_at", "type",
                                      "folder_path", "colour", "tags", "model_blob", "model_format"}));
    const QList<UserLibraryStore::AssetRow> rows = migrated.listAssets();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].type, "symbol");
    EXPECT_EQ(rows[0].folderPath, "");
    EXPECT_EQ(rows[0].colour, 0u);
    EXPECT_TRUE(rows[0].tags.isEmpty());
    EXPECT_TRUE(migrated.modelBlob("a").isEmpty());
    EXPECT_EQ(migrated.modifiedAt("a"), 7);
}

TEST_F(UserLibraryStoreTest, ExportIsAnUpsertKeepingTheUsersOrganisation)
{
    ASSERT_TRUE(store.exportAsset("x", "", "[1]", {}, "", "Props", {}, {}));
    auto rows = store.listAssets();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, "Unnamed");
    EXPECT_EQ(rows[0].type, "symbol");
    ASSERT_TRUE(store.moveAsset("x", "Mine"));
    ASSERT_TRUE(store.setAssetColour("x", 0xff112233u));
    ASSERT_TRUE(store.setAssetTags("x", {"red", "tall"}));
    ASSERT_TRUE(store.exportAsset("x", "Chair", "[2]", QByteArray("png"), "Prop", "Props", QByteArray("glb"), "glb"));
    rows = store.listAssets();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, "Chair");
    EXPECT_EQ(rows[0].type, "Prop");
    EXPECT_EQ(rows[0].folderPath, "Mine");
    EXPECT_EQ(rows[0].colour, 0xff112233u);
    EXPECT_EQ(rows[0].tags, (QStringList{"red", "tall"}));
    EXPECT_EQ(store.geometryJson("x"), "[2]");
    EXPECT_EQ(store.modelBlob("x"), QByteArray("glb"));
    EXPECT_EQ(store.modelFormat("x"), "glb");
}

TEST_F(UserLibraryStoreTest, FolderRenameAndDeleteReachSubFoldersOnly)
{
    for (const QString &folder : {QStringLiteral("A"), QStringLiteral("A/C"), QStringLiteral("AB")}) {
        ASSERT_TRUE(store.createFolder(folder));
        ASSERT_TRUE(store.exportAsset("in-" + folder, folder, "[]", {}, {}, folder, {}, {}));
    }
    EXPECT_FALSE(store.renameFolder("A", "A"));
    ASSERT_TRUE(store.renameFolder("A", "B"));
    EXPECT_EQ(store.listFolders(), (QStringList{"AB", "B", "B/C"}));
    QHash<QString, QString> folderOf;
    for (const auto &row : store.listAssets())
        folderOf.insert(row.id, row.folderPath);
    EXPECT_EQ(folderOf.value("in-A"), "B");
    EXPECT_EQ(folderOf.value("in-A/C"), "B/C");
    EXPECT_EQ(folderOf.value("in-AB"), "AB");

    // Renaming onto an existing folder row fails whole.
    EXPECT_FALSE(store.renameFolder("B", "AB"));
    EXPECT_EQ(store.listFolders(), (QStringList{"AB", "B", "B/C"}));

    ASSERT_TRUE(store.deleteFolder("B"));
    EXPECT_EQ(store.listFolders(), (QStringList{"AB"}));
    for (const auto &row : store.listAssets())
        EXPECT_EQ(row.folderPath, row.id == "in-AB" ? "AB" : "") << row.id.toStdString();
}

TEST_F(UserLibraryStoreTest, TagsMeshesDuplicatesAndSourceEntries)
{
    ASSERT_TRUE(store.exportAsset("x", "Chair", "[]", {}, {}, {}, {}, {}));
    ASSERT_TRUE(store.setAssetTags("x", {}));
    {
        Vorn::SqliteDatabase db;
        ASSERT_TRUE(db.open(path));
        Vorn::SqliteStatement read(db, QStringLiteral("SELECT tags FROM assets WHERE id = 'x'"));
        ASSERT_EQ(read.step(), Vorn::SqliteStatement::Row);
        EXPECT_EQ(read.columnText(0), "");
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE assets SET tags = '[\"a\", 3, \"b\"]' WHERE id = 'x'")));
    }
    EXPECT_EQ(store.listAssets()[0].tags, (QStringList{"a", "b"}));

    ASSERT_TRUE(store.putBalsamMesh("x", "glbsrc:Body", {{"body.mesh", QByteArray("1")}, {"m.qml", QByteArray("2")}}));
    ASSERT_TRUE(store.putBalsamMesh("x", "GLBSRC:Lens", {{"lens.mesh", QByteArray("3")}}));
    ASSERT_TRUE(store.putBalsamMesh("x", "other", {{"o.mesh", QByteArray("4")}}));
    EXPECT_EQ(store.balsamMeshes("x").size(), 3);
    ASSERT_TRUE(store.pruneBalsamMeshes("x", "glbsrc:"));
    EXPECT_EQ(store.balsamMeshes("x").keys().size(), 2);
    EXPECT_FALSE(store.hasBalsamMesh("x", "other"));
    EXPECT_EQ(store.balsamMesh("x", "glbsrc:Body").value("m.qml"), QByteArray("2"));

    const QString copy = store.duplicateAsset("x");
    EXPECT_EQ(copy.size(), 36);
    EXPECT_TRUE(store.hasAsset(copy));
    EXPECT_TRUE(store.balsamMeshes(copy).isEmpty());
    EXPECT_TRUE(store.duplicateAsset("no-such-row").isEmpty());

    ASSERT_TRUE(store.setSourceEntry("sig", "x", 3, 1));
    ASSERT_TRUE(store.deleteAsset("x"));
    EXPECT_TRUE(store.balsamMeshes("x").isEmpty());
    EXPECT_TRUE(store.sourceEntry("sig").found);
    EXPECT_FALSE(store.hasAsset(store.sourceEntry("sig").assetId));
}

TEST_F(UserLibraryStoreTest, BadFilesGiveAMessageAndChangeNothing)
{
    // Not a database at all.
    const QString text = dir.filePath(QStringLiteral("notes.db"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    UserLibraryStore bad;
    EXPECT_FALSE(bad.open(text));
    EXPECT_FALSE(bad.lastError().isEmpty());
    EXPECT_FALSE(bad.isOpen());
    EXPECT_TRUE(bad.listAssets().isEmpty());
    EXPECT_FALSE(bad.setThumbnail("x", QByteArray("p")));
    EXPECT_EQ(bad.lastError(), "Library database is not open");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));

    // A database another connection holds locked: the write fails at once.
    ASSERT_TRUE(store.exportAsset("x", "Chair", "[]", {}, {}, {}, {}, {}));
    Vorn::SqliteDatabase other;
    ASSERT_TRUE(other.open(path));
    ASSERT_TRUE(other.begin());
    EXPECT_FALSE(store.exportAsset("x", "Renamed", "[]", {}, {}, {}, {}, {}));
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_FALSE(store.renameFolder("A", "B"));
    ASSERT_TRUE(other.rollback());
    EXPECT_EQ(store.listAssets().value(0).name, "Chair");
}

TEST_F(UserLibraryStoreTest, GenericEntriesAreWrittenOnceAndKeepTheUsersFolders)
{
    EXPECT_EQ(Vorn::installGenericTrussCatalog(nullptr), -1);
    EXPECT_EQ(Vorn::installGenericTrussCatalog(&store), 80);
    EXPECT_EQ(Vorn::installGenericSpeakerCatalog(&store), 11);
    ASSERT_TRUE(store.moveAsset("generic-truss-12in-box-20cm", "Mine"));
    EXPECT_EQ(Vorn::installGenericTrussCatalog(&store), 80);
    const auto rows = store.listAssets();
    EXPECT_EQ(rows.size(), 91);
    QHash<QString, UserLibraryStore::AssetRow> byId;
    for (const auto &row : rows)
        byId.insert(row.id, row);
    EXPECT_EQ(byId.value("generic-truss-12in-box-20cm").folderPath, "Mine");
    const auto truss = byId.value("generic-truss-20-5in-box-1-5m");
    EXPECT_EQ(truss.name, QStringLiteral("20.5in Box Truss \u2014 1.5m"));
    EXPECT_EQ(truss.folderPath, "Generic Truss/20.5in Box");
    EXPECT_EQ(truss.type, "Straight Truss");
    const auto profile = Vorn::TrussProfile::fromJson(store.geometryJson(truss.id));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->width, 5207);
    EXPECT_EQ(profile->length, 15000);
    EXPECT_EQ(profile->shape, Vorn::CrossSectionShape::Square);
    EXPECT_TRUE(byId.contains("generic-truss-curved-20ft"));
    EXPECT_EQ(byId.value("generic-speaker-2x18sub").folderPath, "Audio/Generic/Subwoofers");

    // A store that is not open fails on its first write.
    UserLibraryStore closed;
    EXPECT_EQ(Vorn::installGenericSpeakerCatalog(&closed), -1);
}

TEST_F(UserLibraryStoreTest, SpeakerThumbnailsShowTheirDrivers)
{
    ASSERT_EQ(Vorn::installGenericSpeakerCatalog(&store), 11);
    // The ground sub is wider than 1.6 times its height: two drivers side by
    // side, so the middle of the cabinet between them is bare.
    QImage sub;
    ASSERT_TRUE(sub.loadFromData(store.thumbnail("generic-speaker-2x18sub"), "PNG"));
    ASSERT_EQ(sub.size(), QSize(256, 256));
    const auto ink = [](const QImage &image, int x, int y) { return qAlpha(image.pixel(x, y)) > 100; };
    // Driver rims at a quarter and three quarters of the cabinet's width.
    int rims = 0;
    for (int x = 30; x < 226; ++x)
        rims += ink(sub, x, 128) && !ink(sub, x - 1, 128) ? 1 : 0;
    EXPECT_GE(rims, 8); // two drivers with inner rings, plus the body's sides
    Vorn::SpeakerProfile narrow = *Vorn::SpeakerProfile::fromJson(store.geometryJson("generic-speaker-2x18sub"));
    narrow.width = 8000;
    QImage one;
    ASSERT_TRUE(one.loadFromData(Vorn::genericSpeakerThumbnail(narrow), "PNG"));
    int oneRims = 0;
    for (int x = 30; x < 226; ++x)
        oneRims += ink(one, x, 128) && !ink(one, x - 1, 128) ? 1 : 0;
    EXPECT_LT(oneRims, rims);
}

} // namespace
