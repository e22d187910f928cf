// Invariants of the embedded assets in memory:
// - Each way in (image file, PNG bytes, raw payload) keeps the bytes exactly as
//   given, under a fresh 36-character lower-case id, with the MIME type, size and
//   default name its kind calls for; each refusal leaves its own message and
//   nothing held.
// - An id is in the registry exactly while its asset is held; renaming trims,
//   removal is for good, the stash gives an asset back once, and an asset held
//   again meanwhile wins over the stashed one.
// - A merged asset is the very object of the other store, not a copy.
// - Thumbnails fit the requested square and are null for payloads that are no
//   images.

#include "store/DocumentAssetStore.h"
#include "store/ImageAsset.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

// The smallest GIF: one transparent pixel. Qt reads GIF but cannot write it.
const QByteArray kOnePixelGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

// A GDTF fixture file is a ZIP archive; its first bytes are all a thumbnail sees.
const QByteArray kZipPayload = QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + QByteArray(200, 'z');

std::shared_ptr<ImageAsset> imageOf(const DocumentAssetStore &store, const QString &id)
{
    return std::dynamic_pointer_cast<ImageAsset>(store.asset(id));
}

QString writeFile(const StoreScratch &scratch, const QString &name, const QByteArray &bytes)
{
    const QString path = scratch.file(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

TEST(AssetStoreTest, ImportingAFileKeepsItsBytesUnderANewId)
{
    storeGuiApplication();
    StoreScratch scratch;
    const QByteArray png = storeEncoded(storePicture(30, 20, 1), "PNG");
    const QByteArray jpeg = storeEncoded(storePicture(16, 8, 2), "JPEG");
    struct Case
    {
        const char *fileName;
        QByteArray bytes;
        QString name;
        QString storedName;
        QString mimeType;
        int width;
        int height;
    };
    const Case cases[] = {
        {"plan.png", png, QString(), QStringLiteral("plan.png"), QStringLiteral("image/png"), 30, 20},
        {"photo.jpg", jpeg, QStringLiteral("Photo"), QStringLiteral("Photo"), QStringLiteral("image/jpeg"), 16, 8},
        {"dot.gif", kOnePixelGif, QString(), QStringLiteral("dot.gif"), QStringLiteral("image/gif"), 1, 1},
    };
    DocumentAssetStore store;
    QSet<QString> ids;
    const QRegularExpression idForm(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName);
        const QString id = store.importImageFile(writeFile(scratch, QString::fromLatin1(c.fileName), c.bytes), c.name);
        ASSERT_FALSE(id.isEmpty()) << storeText(store.lastError());
        EXPECT_TRUE(idForm.match(id).hasMatch()) << storeText(id);
        ids.insert(id);
        const auto image = imageOf(store, id);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->data(), c.bytes);
        EXPECT_EQ(image->mimeType(), c.mimeType);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
        EXPECT_EQ(image->name(), c.storedName);
        EXPECT_EQ(image->kind(), QStringLiteral("image"));
        const AssetRecord record = store.assetInfo(id);
        EXPECT_EQ(QStringList({record.id, record.type, record.name, record.mimeType}),
                  QStringList({id, QStringLiteral("image"), c.storedName, c.mimeType}));
        EXPECT_TRUE(store.hasBlob(id));
    }
    EXPECT_EQ(ids.size(), 3);
    EXPECT_EQ(store.assetIds().size(), 3);
}

TEST(AssetStoreTest, EachRefusedPayloadSaysWhyAndHoldsNothing)
{
    storeGuiApplication();
    StoreScratch scratch;
    const QString notAnImage = writeFile(scratch, QStringLiteral("notes.png"), QByteArray("shopping list\n"));
    const QByteArray jpeg = storeEncoded(storePicture(8, 8, 3), "JPEG");
    struct Case
    {
        const char *name;
        std::function<QString(DocumentAssetStore &)> store;
        QString errorStart;
    };
    const Case cases[] = {
        {"file that is no image", [&](DocumentAssetStore &s) { return s.importImageFile(notAnImage, {}); },
         QStringLiteral("Cannot read image: ")},
        {"missing file",
         [&](DocumentAssetStore &s) { return s.importImageFile(scratch.file(QStringLiteral("gone.png")), {}); },
         QStringLiteral("Cannot read image: ")},
        {"JPEG bytes given as PNG", [&](DocumentAssetStore &s) { return s.storeImageData(jpeg, {}); },
         QStringLiteral("Could not decode image data")},
        {"no PNG bytes", [](DocumentAssetStore &s) { return s.storeImageData({}, {}); },
         QStringLiteral("Could not decode image data")},
        {"empty raw payload",
         [](DocumentAssetStore &s) { return s.storeRawAsset({}, QStringLiteral("application/pdf"), {}); },
         QStringLiteral("Cannot store empty asset data")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentAssetStore store;
        EXPECT_TRUE(c.store(store).isEmpty());
        EXPECT_TRUE(store.lastError().startsWith(c.errorStart)) << storeText(store.lastError());
        EXPECT_TRUE(store.assetIds().isEmpty());
    }
}

TEST(AssetStoreTest, PngBytesAndRawPayloadsAreStoredAsGiven)
{
    DocumentAssetStore store;
    const QByteArray png = storeEncoded(storePicture(12, 9, 4), "PNG");
    const QString image = store.storeImageData(png, {});
    const QString pdf = store.storeRawAsset("%PDF-1.7 page", QStringLiteral("application/pdf"), {});
    const QString unknown = store.storeRawAsset(QByteArray("\x00\x01", 2), QString(), QStringLiteral("blob"));
    ASSERT_FALSE(image.isEmpty() || pdf.isEmpty() || unknown.isEmpty());

    struct Expected { QString id; QByteArray data; QString mimeType; QString name; int width; int height; };
    const Expected expected[] = {
        {image, png, QStringLiteral("image/png"), QStringLiteral("image"), 12, 9},
        {pdf, "%PDF-1.7 page", QStringLiteral("application/pdf"), QStringLiteral("asset"), 0, 0},
        {unknown, QByteArray("\x00\x01", 2), QString(), QStringLiteral("blob"), 0, 0},
    };
    for (const Expected &e : expected) {
        const auto held = imageOf(store, e.id);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->data(), e.data);
        EXPECT_EQ(held->mimeType(), e.mimeType);
        EXPECT_EQ(held->name(), e.name);
        EXPECT_EQ(held->width(), e.width);
        EXPECT_EQ(held->height(), e.height);
        EXPECT_EQ(store.assetInfo(e.id).type, QStringLiteral("image"));
    }
}

TEST(AssetStoreTest, RenameTrimsAndRemovalIsForGood)
{
    DocumentAssetStore store;
    const QString a = store.storeRawAsset("a", QStringLiteral("model/stl"), QStringLiteral("A"));
    const QString b = store.storeRawAsset("b", QStringLiteral("model/stl"), QStringLiteral("B"));
    const QString c = store.storeRawAsset("c", QStringLiteral("model/stl"), QStringLiteral("C"));

    EXPECT_TRUE(store.renameAsset(a, QStringLiteral("  Truss base \t")));
    EXPECT_EQ(store.assetInfo(a).name, QStringLiteral("Truss base"));
    EXPECT_EQ(store.asset(a)->name(), QStringLiteral("Truss base"));
    EXPECT_TRUE(store.renameAsset(a, QStringLiteral("Truss base")));
    EXPECT_FALSE(store.renameAsset(a, QStringLiteral("   ")));
    EXPECT_FALSE(store.renameAsset(QStringLiteral("no-such-id"), QStringLiteral("x")));
    EXPECT_EQ(store.assetInfo(a).name, QStringLiteral("Truss base"));

    EXPECT_TRUE(store.removeAsset(b));
    EXPECT_FALSE(store.removeAsset(b));
    EXPECT_FALSE(store.hasBlob(b));
    EXPECT_TRUE(store.assetInfo(b).id.isEmpty());
    EXPECT_FALSE(store.copyAssetFrom(b)); // nothing was stashed

    store.purgeUnused({a, c, QStringLiteral("unrelated")});
    EXPECT_EQ(store.assetIds().size(), 2);
    store.purgeUnused({a.toUpper()}); // ids compare exactly
    EXPECT_TRUE(store.assetIds().isEmpty());
    EXPECT_FALSE(store.asset(a));
}

TEST(AssetStoreTest, TheStashGivesAnAssetBackOnceAndALiveOneWins)
{
    DocumentAssetStore store;
    const QString id = store.storeRawAsset("mesh", QStringLiteral("model/obj"), QStringLiteral("Mesh"));
    const std::shared_ptr<LibraryAsset> original = store.asset(id);

    EXPECT_FALSE(store.takeAsset(QStringLiteral("no-such-id")));
    EXPECT_TRUE(store.takeAsset(id));
    EXPECT_TRUE(store.takeAsset(id)); // already stashed: the first entry stays
    EXPECT_TRUE(store.hasAssetEntry(id));
    EXPECT_FALSE(store.hasBlob(id));
    EXPECT_TRUE(store.assetIds().isEmpty());

    EXPECT_TRUE(store.copyAssetFrom(id));
    EXPECT_FALSE(store.copyAssetFrom(id));
    EXPECT_FALSE(store.hasAssetEntry(id));
    EXPECT_EQ(store.asset(id), original);
    EXPECT_EQ(store.assetInfo(id).name, QStringLiteral("Mesh"));
    EXPECT_EQ(store.assetInfo(id).mimeType, QStringLiteral("model/obj"));

    // Held again meanwhile (here through a store that shares it, renamed there):
    // the live entry stays and the stashed one is dropped.
    DocumentAssetStore other;
    ASSERT_TRUE(other.mergeFrom(store, store.assetInfo(id)));
    ASSERT_TRUE(store.takeAsset(id));
    ASSERT_TRUE(other.renameAsset(id, QStringLiteral("Renamed")));
    ASSERT_TRUE(store.mergeFrom(other, other.assetInfo(id)));
    EXPECT_TRUE(store.copyAssetFrom(id));
    EXPECT_FALSE(store.hasAssetEntry(id));
    EXPECT_EQ(store.assetInfo(id).name, QStringLiteral("Renamed"));
}

TEST(AssetStoreTest, AMergedAssetIsSharedNotCopied)
{
    DocumentAssetStore source;
    DocumentAssetStore target;
    const QString id = source.storeRawAsset("fixture", QStringLiteral("application/gdtf"), QStringLiteral("Spot"));
    const AssetRecord record = source.assetInfo(id);

    EXPECT_FALSE(target.mergeFrom(source, AssetRecord{}));
    EXPECT_FALSE(target.mergeFrom(source, AssetRecord{QStringLiteral("no-such-id"), {}, {}, {}}));
    EXPECT_TRUE(target.mergeFrom(source, record));
    EXPECT_FALSE(target.mergeFrom(source, record)); // held already
    EXPECT_EQ(target.asset(id).get(), source.asset(id).get());
    EXPECT_EQ(target.assetInfo(id).mimeType, QStringLiteral("application/gdtf"));

    // The payload outlives the store it came from.
    const std::shared_ptr<LibraryAsset> held = target.asset(id);
    EXPECT_TRUE(source.removeAsset(id));
    EXPECT_EQ(std::dynamic_pointer_cast<ImageAsset>(held)->data(), QByteArray("fixture"));
}

TEST(AssetStoreTest, ThumbnailsFitTheSquareAndPayloadsThatAreNoImagesHaveNone)
{
    storeGuiApplication();
    DocumentAssetStore store;
    const QString wide = store.storeImageData(storeEncoded(storePicture(1000, 500, 5), "PNG"), {});
    const QString fixture = store.storeRawAsset(kZipPayload, QStringLiteral("application/gdtf"), {});
    const auto image = imageOf(store, wide);
    const auto zip = imageOf(store, fixture);
    ASSERT_TRUE(image && zip);

    EXPECT_EQ(image->thumbnail(256).size(), QSize(256, 128));
    EXPECT_EQ(image->thumbnail(64).size(), QSize(64, 32));
    EXPECT_EQ(image->thumbnail(256).size(), QSize(256, 128));
    EXPECT_FALSE(image->icon().isNull());
    EXPECT_TRUE(zip->thumbnail(256).isNull());
    EXPECT_TRUE(zip->thumbnail(256).isNull());
}

} // namespace
} // namespace Vorn
