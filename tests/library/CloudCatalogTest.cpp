// The cloud catalog against a catalog served on loopback: the manifest is
// fetched with the key and cached, payloads are checked against their digest
// before they are written below the cache root, a downloaded item is imported
// like a user-library row (also when its import was queued behind the
// download), and every kind of bad answer (missing item, a server that stops
// mid-download, a wrong checksum, a changed item whose new payload is bad,
// hostile ids and URLs, a body that is not JSON or not CBOR) ends as a refusal
// with the last good copy kept.

#include "CatalogTestServer.h"
#include "LibraryTestSupport.h"
#include "library/AssetOperations.h"
#include "library/CloudCatalogManifest.h"
#include "library/CloudCatalogSource.h"
#include "library/LibraryAssetJson.h"
#include "library/UserLibraryStore.h"
#include "scene/data/Actor.h"
#include "store/DocumentAssetStore.h"

#include <QBuffer>
#include <QCborMap>
#include <QCborValue>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace VornLibraryTest;

namespace {

const QString kCatalogKey = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef");

QByteArray catalogPayload(const QString &name, int rectangles)
{
    Vorn::Document scratch;
    QCborMap map;
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("type"), QStringLiteral("2d-object"));
    map.insert(QStringLiteral("folder"), QStringLiteral("Stage"));
    map.insert(QStringLiteral("geometry"), Vorn::serializeLibraryAsset(addAsset(scratch, name, rectangles)));
    QCborMap balsam;
    QCborMap files;
    files.insert(QStringLiteral("body.mesh"), QCborValue(QByteArray("mesh-bytes")));
    balsam.insert(QStringLiteral("glbsrc:Body"), files);
    balsam.insert(QStringLiteral(""), files);
    map.insert(QStringLiteral("balsam"), balsam);
    return map.toCborValue().toCbor();
}

QString catalogSha(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray catalogPng()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QJsonObject catalogEntry(const QString &id, const QString &sha, const QString &url, const QString &thumbHash = {})
{
    QJsonObject entry{{"id", id},
                      {"name", id.toUpper()},
                      {"type", "2d-object"},
                      {"folder", "Stage"},
                      {"modifiedAt", 1700000000.9},
                      {"payload", QJsonObject{{"sha256", sha}, {"size", 100}, {"url", url}}}};
    if (!thumbHash.isEmpty())
        entry.insert("thumb", QJsonObject{{"hash", thumbHash}, {"url", "thumbs/" + id + "/" + thumbHash + ".png"}});
    return entry;
}

QByteArray catalogManifest(const QJsonArray &assets)
{
    return QJsonDocument(QJsonObject{{"assets", assets}, {"version", 3}}).toJson();
}

// Every file below the folder, relative to it.
QStringList catalogFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

class CloudCatalogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setUpLibraryTest();
        ASSERT_TRUE(dir.isValid());
        // Made after the application: its sockets need the event loop.
        serverOwner = std::make_unique<CatalogTestServer>();
        ASSERT_NE(serverOwner->port(), 0);
        chair = catalogPayload(QStringLiteral("Chair"), 2);
        serverOwner->route("/catalog/assets/chair/" + catalogSha(chair).toLatin1() + ".bin", chair);
        serverOwner->route("/catalog/thumbs/chair/t1.png", catalogPng());
        const QByteArray table = catalogPayload(QStringLiteral("Table"), 1);
        serverOwner->route("/catalog/assets/table/t.bin", table);
        serverOwner->route("/catalog/assets/torn/t.bin", catalogPayload(QStringLiteral("Torn"), 3), 200, true);
        // A well-formed payload, but not the one the manifest's digest names.
        serverOwner->route("/catalog/assets/bad/b.bin", catalogPayload(QStringLiteral("Tampered"), 9));
        serverOwner->route("/catalog/assets/junk/j.bin", QByteArray("not cbor at all"));
        assets = QJsonArray{
            catalogEntry("chair", catalogSha(chair), "assets/chair/" + catalogSha(chair) + ".bin", "t1"),
            catalogEntry("table", catalogSha(table), "///assets/table/t.bin"),
            catalogEntry("torn", "", "assets/torn/t.bin"),
            catalogEntry("bad", catalogSha("the real bytes"), "assets/bad/b.bin"),
            catalogEntry("junk", catalogSha("not cbor at all"), "assets/junk/j.bin"),
            catalogEntry("gone", catalogSha("x"), "assets/gone/x.bin"),
        };
        serverOwner->route("/catalog/manifest.json", catalogManifest(assets));
    }

    Vorn::CloudCatalogSource::Settings settings(const QString &key = kCatalogKey) const
    {
        return {QUrl(QStringLiteral("http://127.0.0.1:%1/catalog/").arg(serverOwner->port())), key,
                dir.filePath(QStringLiteral("cache"))};
    }

    std::unique_ptr<Vorn::CloudCatalogSource> startSource()
    {
        auto source = std::make_unique<Vorn::CloudCatalogSource>(settings());
        QSignalSpy structure(source.get(), &Vorn::LibrarySource::structureChanged);
        const int before = serverOwner->count("/catalog/manifest.json");
        EXPECT_TRUE(VORN_SOON(5000, serverOwner->count("/catalog/manifest.json") > before && structure.count() > 0));
        return source;
    }

    QTemporaryDir dir;
    std::unique_ptr<CatalogTestServer> serverOwner;
    QByteArray chair;
    QJsonArray assets;
};

TEST_F(CloudCatalogTest, ManifestIsFetchedWithTheKeyAndListedFromTheCacheAfterwards)
{
    auto source = startSource();
    EXPECT_EQ(serverOwner->requests().last().key, kCatalogKey.toUtf8());
    const QList<Vorn::LibraryItem> items = source->items(QStringLiteral("Stage"));
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0].name, "CHAIR");
    EXPECT_EQ(items[0].modified, 1700000000u);
    EXPECT_EQ(source->folders(), QStringList{"Stage"});
    EXPECT_FALSE(source->isEditable());
    EXPECT_FALSE(source->renameItem("chair", "x"));

    // A source that is not configured makes no request and lists the cached manifest.
    const int asked = serverOwner->count("/catalog/manifest.json");
    Vorn::CloudCatalogSource offline(settings(QStringLiteral("PASTE_KEY")));
    QCoreApplication::processEvents();
    EXPECT_EQ(serverOwner->count("/catalog/manifest.json"), asked);
    EXPECT_EQ(offline.items(QStringLiteral("Stage")).size(), 6);
}

TEST_F(CloudCatalogTest, DownloadChecksWritesMaterialisesAndImports)
{
    auto source = startSource();
    QSignalSpy finished(source.get(), &Vorn::CloudCatalogSource::downloadFinished);
    EXPECT_FALSE(source->isItemLocal("chair"));
    ASSERT_TRUE(source->downloadItem("chair"));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][1].toBool());
    EXPECT_TRUE(source->isItemLocal("chair"));
    EXPECT_TRUE(QFile::exists(dir.filePath("cache/assets/chair/" + catalogSha(chair) + ".bin")));
    EXPECT_EQ(source->cacheStore().listAssets().value(0).name, "Chair");
    EXPECT_EQ(source->cacheStore().balsamMeshes("chair").keys(), QStringList{"glbsrc:Body"});
    EXPECT_EQ(source->previewPaths("chair").size(), 2);

    Vorn::Document document;
    Vorn::DocumentAssetStore store;
    source->setAssetStore(&store);
    ASSERT_TRUE(source->importItem("chair", &document));
    EXPECT_EQ(document.undoTexts(), QStringList{"Import Asset"});
    EXPECT_EQ(objectsOf<Vorn::Asset>(document).value(0)->name(), "Chair");

    // Leading slashes land below /catalog/ as well; a queued import runs when
    // its download is done.
    finished.clear();
    EXPECT_TRUE(source->importItem("table", &document));
    VORN_ASSERT_SOON(finished.count() == 1);
    EXPECT_TRUE(finished[0][1].toBool());
    EXPECT_EQ(objectsOf<Vorn::Asset>(document).size(), 2);
    EXPECT_EQ(serverOwner->count("/catalog/assets/table/t.bin"), 1);
}

TEST_F(CloudCatalogTest, BadAnswersAreRefusedAndLeaveNothingBehind)
{
    auto source = startSource();
    QSignalSpy finished(source.get(), &Vorn::CloudCatalogSource::downloadFinished);
    for (const QString &id : {QStringLiteral("gone"), QStringLiteral("torn"), QStringLiteral("bad"),
                              QStringLiteral("junk")}) {
        EXPECT_FALSE(source->downloadItem(id)) << id.toStdString();
        EXPECT_FALSE(source->isItemLocal(id)) << id.toStdString();
    }
    EXPECT_EQ(finished.count(), 4);
    EXPECT_TRUE(catalogFiles(dir.filePath("cache/assets")).isEmpty());
    EXPECT_TRUE(source->cacheStore().listAssets().isEmpty());

    // A queued import whose download fails imports nothing.
    Vorn::Document document;
    Vorn::DocumentAssetStore store;
    source->setAssetStore(&store);
    finished.clear();
    EXPECT_TRUE(source->importItem("bad", &document));
    VORN_ASSERT_SOON(finished.count() == 1);
    EXPECT_FALSE(finished[0][1].toBool());
    EXPECT_TRUE(document.objects().empty());
}

TEST_F(CloudCatalogTest, AChangedItemWithABadPayloadKeepsTheLastGoodCopy)
{
    {
        auto source = startSource();
        ASSERT_TRUE(source->downloadItem("chair"));
    }
    const QStringList before = catalogFiles(dir.filePath("cache/assets"));
    const QByteArray newer = catalogPayload(QStringLiteral("Chair v2"), 5);
    QJsonArray changed = assets;
    changed[0] = catalogEntry("chair", catalogSha(newer), "assets/chair/v2.bin", "t1");
    serverOwner->route("/catalog/manifest.json", catalogManifest(changed));
    serverOwner->route("/catalog/assets/chair/v2.bin", catalogPayload(QStringLiteral("Chair tampered"), 1));

    auto source = startSource();
    EXPECT_FALSE(source->isItemLocal("chair"));
    EXPECT_FALSE(source->downloadItem("chair"));
    EXPECT_EQ(catalogFiles(dir.filePath("cache/assets")), before);
    EXPECT_EQ(source->cacheStore().listAssets().value(0).name, "Chair");

    // Once the server serves the right bytes, the new version replaces it.
    serverOwner->route("/catalog/assets/chair/v2.bin", newer);
    ASSERT_TRUE(source->downloadItem("chair"));
    EXPECT_EQ(source->cacheStore().listAssets().value(0).name, "Chair v2");
}

TEST_F(CloudCatalogTest, HostileManifestsNeverReachOutsideTheCache)
{
    const QByteArray payload = catalogPayload(QStringLiteral("Evil"), 1);
    serverOwner->route("/catalog/assets/x/evil.bin", payload);
    serverOwner->route("/other/evil.bin", payload);
    const QString absolute = QStringLiteral("http://localhost:%1/other/evil.bin").arg(serverOwner->port());
    QJsonArray hostile{
        catalogEntry("..", catalogSha(payload), "assets/x/evil.bin"),
        catalogEntry("../../escape", catalogSha(payload), "assets/x/evil.bin"),
        catalogEntry("ok", "../../../escape", "assets/x/evil.bin", "../../thumb"),
        catalogEntry("far", catalogSha(payload), absolute),
        QJsonObject{{"id", 42}},
        QJsonValue("not an object"),
    };
    serverOwner->route("/catalog/manifest.json", catalogManifest(hostile));
    auto source = startSource();
    QStringList ids;
    for (const Vorn::LibraryItem &item : source->items(QStringLiteral("Stage")))
        ids.append(item.id);
    EXPECT_EQ(ids, (QStringList{"ok", "far"}));
    EXPECT_FALSE(source->downloadItem("ok")) << "a digest that is no file name is not downloaded";
    EXPECT_TRUE(source->thumbnail("ok", 32).isNull());

    // Another origin gets no key.
    ASSERT_TRUE(source->downloadItem("far"));
    EXPECT_TRUE(serverOwner->requests().last().path == "/other/evil.bin");
    EXPECT_TRUE(serverOwner->requests().last().key.isEmpty());
    for (const QString &file : catalogFiles(dir.path()))
        EXPECT_TRUE(file.startsWith("cache/")) << file.toStdString();

    // A body that is not JSON replaces the cache file but not the listing.
    serverOwner->route("/catalog/manifest.json", QByteArray("<html>oops</html>"));
    auto again = std::make_unique<Vorn::CloudCatalogSource>(settings());
    const int asked = serverOwner->count("/catalog/manifest.json");
    VORN_ASSERT_SOON(QFile(dir.filePath("cache/manifest.json")).size() == 17);
    EXPECT_GE(serverOwner->count("/catalog/manifest.json"), asked);
    EXPECT_EQ(again->items(QStringLiteral("Stage")).size(), 2);
}

TEST_F(CloudCatalogTest, ThumbnailsArriveLaterAndAreAnnounced)
{
    auto source = startSource();
    QSignalSpy changed(source.get(), &Vorn::LibrarySource::itemChanged);
    EXPECT_TRUE(source->thumbnail("chair", 64).isNull());
    EXPECT_TRUE(source->thumbnail("chair", 64).isNull());
    VORN_ASSERT_SOON(changed.count() == 1);
    EXPECT_EQ(serverOwner->count("/catalog/thumbs/chair/t1.png"), 1);
    EXPECT_EQ(source->thumbnail("chair", 64).size(), QSize(64, 32));
}

} // namespace

namespace {

// Local edit mode: the cache database is listed and edited instead of the
// manifest, user-library rows are copied into it, and the local copy can be
// thrown away again (the manifest stays).
TEST_F(CloudCatalogTest, LocalEditModeEditsTheCacheAndTheLocalCopyCanGo)
{
    auto source = startSource();
    EXPECT_FALSE(source->isFullyDownloaded());
    Vorn::UserLibraryStore user;
    ASSERT_TRUE(user.open(dir.filePath(QStringLiteral("user.db"))));
    ASSERT_TRUE(user.exportAsset("mine", "Mine", "[]", {}, "symbol", "Own", {}, {}));
    ASSERT_TRUE(user.setAssetTags("mine", {"kept"}));
    EXPECT_FALSE(source->copyFromStore(&user, "nobody"));
    ASSERT_TRUE(source->copyFromStore(&user, "mine"));
    EXPECT_TRUE(source->isItemLocal("mine"));

    QSignalSpy structure(source.get(), &Vorn::LibrarySource::structureChanged);
    source->setLocalEditing(true);
    EXPECT_EQ(structure.count(), 1);
    EXPECT_TRUE(source->isEditable());
    const QList<Vorn::LibraryItem> own = source->items(QStringLiteral("Own"));
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0].sourceId, "vorn-library");
    EXPECT_EQ(own[0].tags, QStringList{"kept"});
    EXPECT_TRUE(source->renameItem("mine", "Renamed"));
    EXPECT_EQ(structure.count(), 2) << "the private source's change is passed on";
    EXPECT_EQ(source->items(QStringLiteral("Own")).value(0).name, "Renamed");

    source->setLocalEditing(false);
    EXPECT_FALSE(source->renameItem("mine", "Again"));
    source->deleteLocalCopy();
    EXPECT_TRUE(source->cacheStore().listAssets().isEmpty());
    EXPECT_FALSE(QDir(dir.filePath("cache/assets")).exists());
    EXPECT_EQ(source->items(QStringLiteral("Stage")).size(), 6);
}

// Numbers from a manifest or a stored origin are doubles from outside: only
// those inside qint64's range convert (cut toward zero); any other reads as 0.
TEST(CatalogNumbers, ManifestAndOriginNumbersOutsideTheRangeReadAsZero)
{
    setUpLibraryTest();
    const struct
    {
        QJsonValue number;
        qint64 expected;
    } cases[] = {
        {1700000000.9, 1700000000},      {-2.5, -2},         {1e300, 0}, {-1e300, 0},
        {9223372036854775808.0, 0},      {QJsonValue("12"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{c.number}).toJson(QJsonDocument::Compact).toStdString());
        QJsonObject entry = catalogEntry("chair", "abc", "assets/chair/abc.bin");
        entry.insert("modifiedAt", c.number);
        entry.insert("payload", QJsonObject{{"sha256", "abc"}, {"size", c.number}, {"url", "u"}});
        Vorn::CatalogManifest manifest;
        ASSERT_TRUE(Vorn::parseCatalogManifest(catalogManifest(QJsonArray{entry}), &manifest));
        ASSERT_EQ(manifest.entries.size(), 1);
        EXPECT_EQ(manifest.entries[0].modifiedAt, c.expected);
        EXPECT_EQ(manifest.entries[0].payloadSize, c.expected);

        Vorn::Document document;
        Vorn::Asset *asset = addAsset(document, QStringLiteral("Chair"));
        const QJsonObject origin{{"kind", "userlib"}, {"itemId", "chair"}, {"mtime", c.number}};
        asset->originRefAttribute().set(QString::fromUtf8(QJsonDocument(origin).toJson(QJsonDocument::Compact)));
        EXPECT_EQ(Vorn::Ops::assetOrigin(asset).mtime, c.expected);
    }
}

// A payload cut off anywhere (a damaged file in the cache) is refused whole;
// Qt hands back the part that decoded, and a cut-off string in it can point
// outside the bytes, so no field of it may be read. The whole payload reads.
TEST(CatalogPayloadDecode, APayloadCutOffAnywhereIsRefused)
{
    setUpLibraryTest();
    const QByteArray whole = catalogPayload(QStringLiteral("Riser"), 2);
    const Vorn::CatalogPayload read = Vorn::decodeCatalogPayload(whole);
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.name, QStringLiteral("Riser"));
    EXPECT_EQ(read.balsam.size(), 1);
    int accepted = 0;
    for (qsizetype length = 1; length < whole.size(); ++length)
        accepted += Vorn::decodeCatalogPayload(whole.left(length)).valid ? 1 : 0;
    EXPECT_EQ(accepted, 0);
}

} // namespace
