// Publishing a user library as a static catalog bundle, read back by the
// cloud catalog source over loopback: the manifest names every row with its
// payload and thumbnail, payloads carry the row and are addressed by their
// digest, and a later run reuses unchanged payloads, rebuilds changed or lost
// ones, prunes what the library no longer has and, when a write fails, leaves
// the last manifest and state as they were. The publish state file reads
// anything malformed as an empty state.

#include "CatalogTestServer.h"
#include "LibraryTestSupport.h"
#include "library/CatalogBundle.h"
#include "library/CloudCatalogManifest.h"
#include "library/CloudCatalogSource.h"
#include "library/LibraryPublishing.h"
#include "library/PublishState.h"
#include "library/UserLibraryStore.h"
#include "store/SqliteDatabase.h"

#include <QBuffer>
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

QByteArray publishPng(Qt::GlobalColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray publishRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList publishFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

class LibraryPublishing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setUpLibraryTest();
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath(QStringLiteral("library/user_assets.db"));
        out = dir.filePath(QStringLiteral("bundle"));
        ASSERT_TRUE(store.open(db));
        ASSERT_TRUE(store.exportAsset(QStringLiteral("b-two"), QStringLiteral("Two"), QStringLiteral("{\"shapes\":[]}"),
                                      publishPng(Qt::red), QString(), QStringLiteral("Stage/Decks"), {}, {}));
        ASSERT_TRUE(store.setAssetColour(QStringLiteral("b-two"), 0xff112233u));
        ASSERT_TRUE(store.setAssetTags(QStringLiteral("b-two"), {QStringLiteral("deck"), QStringLiteral("riser")}));
        ASSERT_TRUE(store.exportAsset(QStringLiteral("A one"), QStringLiteral("One"), QStringLiteral("{\"model\":1}"),
                                      {}, QStringLiteral("3d-model"), QString(), QByteArray("glb-bytes"),
                                      QStringLiteral("glb")));
        ASSERT_TRUE(store.putBalsamMesh(QStringLiteral("A one"), QStringLiteral("glbsrc:Body"),
                                        {{QStringLiteral("body.mesh"), QByteArray("mesh-1")},
                                         {QStringLiteral("lens.mesh"), QByteArray("mesh-2")}}));
        ASSERT_TRUE(store.exportAsset(QStringLiteral("\u03b1\u03b2"), QStringLiteral("Alpha"), QString(4097, QLatin1Char('g')),
                                      publishPng(Qt::blue), QString(), QString(), {}, {}));
    }

    QJsonObject manifest() const
    {
        return QJsonDocument::fromJson(publishRead(out + QStringLiteral("/manifest.json"))).object();
    }
    QJsonObject entry(const QString &id) const
    {
        for (const QJsonValue &value : manifest().value(QStringLiteral("assets")).toArray()) {
            if (value[QStringLiteral("id")].toString() == id)
                return value.toObject();
        }
        return {};
    }
    QString payloadFile(const QString &id) const
    {
        return out + entry(id).value(QStringLiteral("payload"))[QStringLiteral("url")].toString();
    }
    void touch(const QString &id)
    {
        Vorn::SqliteDatabase raw;
        ASSERT_TRUE(raw.open(db));
        const QString quoted = QString(id).replace(QLatin1Char('\''), QStringLiteral("''"));
        ASSERT_TRUE(raw.exec(QStringLiteral("UPDATE assets SET modified_at = modified_at + 100, geometry_json = "
                                            "'{\"shapes\":[1]}' WHERE id = '%1'")
                                 .arg(quoted)));
    }

    QTemporaryDir dir;
    QString db;
    QString out;
    Vorn::UserLibraryStore store;
};

TEST_F(LibraryPublishing, TheBundleIsWhatTheCloudCatalogReads)
{
    ASSERT_EQ(Vorn::runPublishLibrary(db, out, 7), 0);
    const QJsonObject top = manifest();
    EXPECT_EQ(top[QStringLiteral("schemaVersion")].toInt(), 2);
    EXPECT_EQ(top[QStringLiteral("catalogVersion")].toInteger(), 7);
    EXPECT_TRUE(QDateTime::fromString(top[QStringLiteral("publishedAt")].toString(), Qt::ISODate).isValid());
    QStringList ids;
    for (const QJsonValue &value : top[QStringLiteral("assets")].toArray())
        ids.append(value[QStringLiteral("id")].toString());
    EXPECT_EQ(ids, (QStringList{QStringLiteral("A one"), QStringLiteral("b-two"), QStringLiteral("\u03b1\u03b2")}));

    const QJsonObject two = entry(QStringLiteral("b-two"));
    EXPECT_EQ(two[QStringLiteral("colour")].toString(), QString::number(0xff112233u));
    EXPECT_EQ(two[QStringLiteral("tags")].toArray(), (QJsonArray{"deck", "riser"}));
    EXPECT_EQ(two[QStringLiteral("type")].toString(), "symbol");
    EXPECT_EQ(two[QStringLiteral("folder")].toString(), "Stage/Decks");
    EXPECT_EQ(two[QStringLiteral("geometry")].toString(), "{\"shapes\":[]}");
    EXPECT_EQ(two[QStringLiteral("modifiedAt")].toInteger(), store.modifiedAt(QStringLiteral("b-two")));
    const QByteArray thumb = publishRead(out + two[QStringLiteral("thumb")][QStringLiteral("url")].toString());
    EXPECT_EQ(thumb, store.thumbnail(QStringLiteral("b-two")));
    EXPECT_EQ(two[QStringLiteral("thumb")][QStringLiteral("url")].toString(),
              "/thumbs/b-two/" + Vorn::sha256Hex(thumb).left(8) + ".png");
    const QJsonObject one = entry(QStringLiteral("A one"));
    EXPECT_FALSE(one.contains(QStringLiteral("colour")) || one.contains(QStringLiteral("tags"))
                 || one.contains(QStringLiteral("thumb")) || one.contains(QStringLiteral("geometry")));
    EXPECT_FALSE(entry(QStringLiteral("\u03b1\u03b2")).contains(QStringLiteral("geometry"))) << "4097 units stay out";

    // Every payload is named and described by its digest and carries its row.
    for (const QString &id : ids) {
        const QJsonObject payload = entry(id).value(QStringLiteral("payload")).toObject();
        const QByteArray bytes = publishRead(payloadFile(id));
        EXPECT_EQ(payload[QStringLiteral("sha256")].toString(), Vorn::sha256Hex(bytes));
        EXPECT_EQ(payload[QStringLiteral("size")].toInteger(), bytes.size());
        EXPECT_EQ(payload[QStringLiteral("url")].toString(),
                  "/assets/" + Vorn::pathSafeAssetId(id) + "/" + Vorn::sha256Hex(bytes) + ".bin");
        const QCborMap map = QCborValue::fromCbor(bytes).toMap();
        EXPECT_EQ(map.value(QStringLiteral("id")).toString(), id);
        EXPECT_EQ(map.keys().first().toString(), "v");
    }
    const QCborMap twoPayload = QCborValue::fromCbor(publishRead(payloadFile(QStringLiteral("b-two")))).toMap();
    EXPECT_EQ(twoPayload.value(QStringLiteral("colour")).toInteger(), qint32(0xff112233u));
    const QCborMap onePayload = QCborValue::fromCbor(publishRead(payloadFile(QStringLiteral("A one")))).toMap();
    EXPECT_EQ(onePayload.value(QStringLiteral("colour")).toInteger(), 0);
    EXPECT_TRUE(onePayload.value(QStringLiteral("tags")).isArray());

    // The real reader, against the bundle served as the catalog's web host.
    CatalogTestServer server;
    for (const QString &file : publishFiles(out))
        server.route("/catalog/" + file.toUtf8(), publishRead(out + QLatin1Char('/') + file));
    Vorn::CloudCatalogSource source({QUrl(QStringLiteral("http://127.0.0.1:%1/catalog/").arg(server.port())),
                                     QStringLiteral("0123456789abcdef0123456789abcdef"), dir.filePath("cache")});
    QSignalSpy structure(&source, &Vorn::LibrarySource::structureChanged);
    VORN_ASSERT_SOON(structure.count() > 0 && source.entries().size() == 3);
    ASSERT_TRUE(source.downloadItem(QStringLiteral("b-two")));
    Vorn::UserLibraryStore &cache = source.cacheStore();
    EXPECT_EQ(cache.geometryJson(QStringLiteral("b-two")), "{\"shapes\":[]}");
    EXPECT_EQ(cache.listAssets().constFirst().name, "Two");
    ASSERT_TRUE(source.downloadItem(QStringLiteral("A one")));
    EXPECT_EQ(cache.modelBlob(QStringLiteral("A one")), "glb-bytes");
    EXPECT_EQ(cache.balsamMeshes(QStringLiteral("A one")).value(QStringLiteral("glbsrc:Body")).size(), 2);
}

TEST_F(LibraryPublishing, LaterRunsReuseRebuildAndPrune)
{
    ASSERT_EQ(Vorn::runPublishLibrary(db, out, 1), 0);
    const QStringList first = publishFiles(out);
    const QString twoPayload = payloadFile(QStringLiteral("b-two"));
    // A reused payload is neither read nor rewritten: bytes put there by hand stay.
    {
        QFile file(twoPayload);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("marker");
    }
    ASSERT_EQ(Vorn::runPublishLibrary(db, out, 2), 0);
    EXPECT_EQ(publishRead(twoPayload), "marker");
    EXPECT_EQ(publishFiles(out), first);
    EXPECT_EQ(manifest().value(QStringLiteral("catalogVersion")).toInteger(), 2);

    // A state of another bundle format rebuilds every payload.
    int format = 0;
    Vorn::PublishState state = Vorn::readPublishState(QDir(out), &format);
    ASSERT_EQ(format, 2);
    ASSERT_EQ(state.size(), 3);
    QFile stateFile(out + QStringLiteral("/.publish-state.json"));
    const QByteArray stateBytes = publishRead(stateFile.fileName());
    ASSERT_TRUE(stateFile.open(QIODevice::WriteOnly));
    stateFile.write(QByteArray(stateBytes).replace("\"bundleFormat\":2", "\"bundleFormat\":1"));
    stateFile.close();
    ASSERT_EQ(Vorn::runPublishLibrary(db, out, 3), 0);
    EXPECT_EQ(Vorn::sha256Hex(publishRead(twoPayload)), entry(QStringLiteral("b-two")).value("payload")["sha256"].toString());

    // A changed asset gets a new payload and its old one goes; a lost payload is built again.
    touch(QStringLiteral("b-two"));
    QFile::remove(payloadFile(QStringLiteral("A one")));
    ASSERT_EQ(Vorn::runPublishLibrary(db, out, 4), 0);
    EXPECT_FALSE(QFile::exists(twoPayload));
    EXPECT_TRUE(QFile::exists(payloadFile(QStringLiteral("b-two"))));
    EXPECT_TRUE(QFile::exists(payloadFile(QStringLiteral("A one"))));
    EXPECT_EQ(entry(QStringLiteral("b-two")).value("geometry").toString(), "{\"shapes\":[1]}");

    // A deleted asset leaves the manifest, the state and the folders; hidden
    // and top-level files stay.
    const QString alphaThumb = out + entry(QStringLiteral("\u03b1\u03b2")).value("thumb")["url"].toString();
    const QString alphaPayload = payloadFile(QStringLiteral("\u03b1\u03b2"));
    ASSERT_TRUE(QFile::exists(alphaThumb));
    ASSERT_TRUE(Vorn::writeCatalogFile(out + QStringLiteral("/assets/.keep"), "x", nullptr));
    ASSERT_TRUE(Vorn::writeCatalogFile(out + QStringLiteral("/assets/stray/old.bin"), "x", nullptr));
    ASSERT_TRUE(store.deleteAsset(QStringLiteral("\u03b1\u03b2")));
    ASSERT_EQ(Vorn::runPublishLibrary(db, out, 5), 0);
    EXPECT_FALSE(QFile::exists(alphaThumb));
    EXPECT_FALSE(QFile::exists(alphaPayload));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/assets/stray/old.bin")));
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/assets/.keep")));
    EXPECT_FALSE(Vorn::readPublishState(QDir(out), &format).contains(QStringLiteral("\u03b1\u03b2")));
    EXPECT_EQ(manifest().value("assets").toArray().size(), 2);

    // A state entry that names any other file is not taken over: the manifest
    // never points outside the bundle's payloads.
    state = Vorn::readPublishState(QDir(out), &format);
    state[QStringLiteral("b-two")].rel = QStringLiteral("manifest.json");
    ASSERT_TRUE(Vorn::writePublishState(QDir(out), state, nullptr));
    ASSERT_EQ(Vorn::runPublishLibrary(db, out, 6), 0);
    EXPECT_TRUE(entry(QStringLiteral("b-two")).value("payload")["url"].toString().startsWith("/assets/b-two/"));
    EXPECT_EQ(Vorn::readPublishState(QDir(out), &format).value(QStringLiteral("b-two")).rel,
              entry(QStringLiteral("b-two")).value("payload")["url"].toString().mid(1));
}

TEST_F(LibraryPublishing, AFailedWriteKeepsTheLastManifestAndState)
{
    ASSERT_EQ(Vorn::runPublishLibrary(db, out, 1), 0);
    const QByteArray manifestBefore = publishRead(out + QStringLiteral("/manifest.json"));
    const QByteArray stateBefore = publishRead(out + QStringLiteral("/.publish-state.json"));
    touch(QStringLiteral("A one"));
    touch(QStringLiteral("b-two"));
    // Where b-two's payload folder belongs there is now a file.
    ASSERT_TRUE(QDir(out + QStringLiteral("/assets/b-two")).removeRecursively());
    ASSERT_TRUE(Vorn::writeCatalogFile(out + QStringLiteral("/assets/b-two"), "in the way", nullptr));
    EXPECT_EQ(Vorn::runPublishLibrary(db, out, 2), 74);
    EXPECT_EQ(publishRead(out + QStringLiteral("/manifest.json")), manifestBefore);
    EXPECT_EQ(publishRead(out + QStringLiteral("/.publish-state.json")), stateBefore);
    EXPECT_EQ(QDir(out + QStringLiteral("/assets/A-one")).entryList(QDir::Files).size(), 2)
        << "the payload built before the failure stays beside the old one";

    QString error;
    EXPECT_FALSE(Vorn::writeCatalogFile(out + QStringLiteral("/assets/b-two/p.bin"), "x", &error));
    EXPECT_EQ(error, "cannot create " + out + QStringLiteral("/assets/b-two"));
}

TEST(CatalogBundle, PathSafeIdsKeepLengthLettersAndNumbers)
{
    const struct
    {
        QString id;
        QString safe;
    } cases[] = {
        {QStringLiteral("Par-64_v1.2"), QStringLiteral("Par-64_v1.2")},
        {QStringLiteral("a b/c"), QStringLiteral("a-b-c")},
        {QStringLiteral("\u03b1\u03b2\u4e2d\u0663"), QStringLiteral("\u03b1\u03b2\u4e2d\u0663")},
        {QStringLiteral("x\U0001F600"), QStringLiteral("x--")},
        {QStringLiteral("..\\\u00a9"), QStringLiteral("..--")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Vorn::pathSafeAssetId(c.id), c.safe) << c.id.toStdString();
}

TEST(PublishStateFile, WrittenStateReadsBackAndMalformedFilesReadEmpty)
{
    QTemporaryDir dir;
    const Vorn::PublishState state{{QStringLiteral("a"), {1700000000, QStringLiteral("assets/a/1.bin"), "11", 10}},
                                   {QStringLiteral("b/\u00e9"), {0, QStringLiteral("assets/b--/2.bin"), "22", 9007199254740993}}};
    QString error;
    ASSERT_TRUE(Vorn::writePublishState(QDir(dir.path()), state, &error)) << error.toStdString();
    int format = -1;
    const Vorn::PublishState back = Vorn::readPublishState(QDir(dir.path()), &format);
    EXPECT_EQ(format, 2);
    ASSERT_EQ(back.size(), 2);
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        const Vorn::PublishStateEntry &read = back.value(it.key());
        EXPECT_TRUE(read.mod == it->mod && read.rel == it->rel && read.sha == it->sha && read.size == it->size)
            << it.key().toStdString();
    }
    EXPECT_TRUE(publishRead(dir.filePath(".publish-state.json")).startsWith("{\"assets\":{\"a\":{\"mod\":1700000000,\"rel\""));

    const struct
    {
        QByteArray json;
        int format;
        qint64 mod;
        QString rel;
    } cases[] = {
        {"[1,2,3]", 0, -1, {}},
        {"{\"assets\":{\"x\":{\"mod\":1", 0, -1, {}},
        {"{\"bundleFormat\":2.5,\"assets\":{\"x\":{\"mod\":12.9,\"rel\":\"assets/x/y.bin\"}}}", 0, 12, "assets/x/y.bin"},
        {"{\"bundleFormat\":\"2\",\"assets\":{\"x\":{\"mod\":\"5\",\"rel\":7}}}", 0, 0, {}},
        {"{\"bundleFormat\":2,\"assets\":{\"x\":[]}}", 2, 0, {}},
        {"{\"bundleFormat\":1,\"assets\":[]}", 1, -1, {}},
    };
    for (const auto &c : cases) {
        const Vorn::PublishState parsed = Vorn::parsePublishState(c.json, &format);
        EXPECT_EQ(format, c.format) << c.json.constData();
        EXPECT_EQ(parsed.contains(QStringLiteral("x")), c.mod >= 0) << c.json.constData();
        EXPECT_EQ(parsed.value(QStringLiteral("x")).mod, std::max<qint64>(c.mod, 0)) << c.json.constData();
        EXPECT_EQ(parsed.value(QStringLiteral("x")).rel, c.rel) << c.json.constData();
    }
    EXPECT_TRUE(Vorn::readPublishState(QDir(dir.filePath("none")), &format).isEmpty());
    EXPECT_EQ(format, 0);
}

} // namespace
