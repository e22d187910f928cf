// Invariants of the embedded assets and render caches in the project file:
// - A document saved with images, raw payloads (PDF, GDTF, glTF), viewport renders
//   and sheet previews loads them back byte for byte: ids, names, MIME types, sizes,
//   payloads, state keys, rectangles to the last digit, id sets and pictures; and
//   saving the loaded document writes the same asset and cache rows.
// - Stashed assets and previews of sheets that are gone are not written.
// - Loaded renders wait in their own table until taken over; an entry stored since
//   wins, and saving before the take-over writes them back unchanged.
// - Damaged asset rows, missing payloads and missing tables give the outcome the
//   file format promises: skipped silently, read as defaults, or a failed load or
//   save with the database's message and the file as it was.

#include "store/DocumentStore.h"
#include "store/ImageAsset.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

const QString kViewportA = QStringLiteral("a1111111-1111-4111-8111-111111111111");
const QString kViewportB = QStringLiteral("b2222222-2222-4222-8222-222222222222");

// The four asset and cache tables, rows sorted, every column.
struct AssetTables
{
    std::vector<std::vector<QByteArray>> registry, images, renders, previews;
    friend bool operator==(const AssetTables &, const AssetTables &) = default;
};

AssetTables assetTables(const QString &path)
{
    return {storeRows(path, QStringLiteral("SELECT id, type, name FROM asset_registry"), 3),
            storeRows(path, QStringLiteral("SELECT asset_id, mime_type, width, height, data FROM assets_image"), 5),
            storeRows(path,
                      QStringLiteral("SELECT viewport_id, state_key, source_rect, visible, deps, png FROM "
                                     "viewport_renders"),
                      6),
            storeRows(path, QStringLiteral("SELECT sheet_id, png FROM sheet_previews"), 2)};
}

ViewportRender renderOf(const QImage &image, const QString &stateKey, const QRectF &rect, QSet<QString> visible,
                        QSet<QString> deps)
{
    ViewportRender render;
    render.stateKey = stateKey;
    render.sourceRect = rect;
    render.visibleIds = std::move(visible);
    render.dependencyIds = std::move(deps);
    render.setImage(image);
    return render;
}

SheetPreview previewOf(const QImage &image)
{
    SheetPreview preview;
    preview.setImage(image);
    return preview;
}

QString addSheet(Document &doc)
{
    return doc.addObject(std::unique_ptr<DocumentObject>(DocumentObjectFactory::create(QStringLiteral("PaperProperties"))))
        ->id()
        .toString();
}

struct HeldAsset
{
    QString name, mimeType;
    QByteArray data;
    int width = 0, height = 0;
    friend bool operator==(const HeldAsset &, const HeldAsset &) = default;
};

QMap<QString, HeldAsset> heldAssets(const DocumentAssetStore &store)
{
    QMap<QString, HeldAsset> out;
    for (const AssetRecord &record : store.assetIds()) {
        EXPECT_EQ(record.type, QStringLiteral("image"));
        const auto image = std::dynamic_pointer_cast<ImageAsset>(store.asset(record.id));
        if (!image) {
            ADD_FAILURE() << "no payload for " << storeText(record.id);
            continue;
        }
        EXPECT_EQ(record.name, image->name());
        EXPECT_EQ(record.mimeType, image->mimeType());
        out.insert(record.id, {image->name(), image->mimeType(), image->data(), image->width(), image->height()});
    }
    return out;
}

// A project of one item and one PNG asset, saved by the given store, which stays open.
void saveSmallProject(DocumentStore &store, Document &doc, const QString &path, const QString &label)
{
    addTestObject<TestItem>(doc, label);
    ASSERT_TRUE(store.open(path));
    const QByteArray png = storeEncoded(storePicture(3, 3, 1), "PNG");
    ASSERT_FALSE(store.assetStore().storeImageData(png, QStringLiteral("kept")).isEmpty());
    ASSERT_TRUE(store.save(&doc));
}

TEST(EmbeddedAssetFileTest, AssetsAndCachesComeBackFromTheFile)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("assets.VORN"));
    const QImage planPicture = storePicture(40, 30, 1);
    const QImage renderPicture = storePicture(64, 48, 2);
    const QImage sheetPicture = storePicture(20, 28, 3);

    Document doc;
    addTestObject<TestItem>(doc, QStringLiteral("item"));
    const QString sheet = addSheet(doc);
    QMap<QString, HeldAsset> saved;
    QString stashed;
    {
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        DocumentAssetStore &assets = store.assetStore();
        const QString pngFile = scratch.file(QStringLiteral("plan.png"));
        ASSERT_TRUE(planPicture.save(pngFile));
        ASSERT_FALSE(assets.importImageFile(pngFile, {}).isEmpty());
        ASSERT_FALSE(assets.storeImageData(storeEncoded(sheetPicture, "PNG"), QStringLiteral("Flattened")).isEmpty());
        ASSERT_FALSE(assets.storeRawAsset("%PDF-1.4\n%\xe2\xe3\n", QStringLiteral("application/pdf"), {}).isEmpty());
        ASSERT_FALSE(assets.storeRawAsset(QByteArray("PK\x03\x04gdtf", 8), QStringLiteral("application/gdtf"),
                                          QStringLiteral("Spot 575"))
                         .isEmpty());
        ASSERT_FALSE(assets.storeRawAsset(QByteArray("glTF\x02\x00\x00\x00", 8), QStringLiteral("model/gltf-binary"),
                                          QStringLiteral("Truss \u00e9"))
                         .isEmpty());
        stashed = assets.storeRawAsset("deleted", QStringLiteral("model/stl"), {});
        saved = heldAssets(assets);
        saved.remove(stashed);
        ASSERT_TRUE(assets.takeAsset(stashed));

        assets.setViewportRender(kViewportA, renderOf(renderPicture, QStringLiteral("state:1;zoom=0.1"),
                                                      QRectF(0.1, -2.5, 1e-7, 12345.678901234567),
                                                      {kViewportB, sheet}, {}));
        ViewportRender pngOnly;
        pngOnly.stateKey = QStringLiteral("png only");
        pngOnly.setPng(storeEncoded(planPicture, "PNG"));
        pngOnly.dependencyIds = {sheet};
        assets.setViewportRender(kViewportB, pngOnly);
        assets.setViewportRender(QStringLiteral("no picture"), ViewportRender());
        assets.setSheetPreview(sheet, previewOf(sheetPicture));
        assets.setSheetPreview(QStringLiteral("sheet that is gone"), previewOf(sheetPicture));
        ASSERT_TRUE(store.save(&doc)) << storeText(store.lastError());
        EXPECT_TRUE(assets.hasAssetEntry(stashed)); // the stash is kept, not written
        EXPECT_EQ(assets.sheetPreview(QStringLiteral("sheet that is gone")), nullptr);
    }
    ASSERT_EQ(saved.size(), 5);
    const AssetTables written = assetTables(path);
    ASSERT_EQ(written.renders.size(), size_t(2)); // the entry without a picture is not written
    EXPECT_EQ(written.renders[0][2], QByteArray("0.10000000000000001,-2.5,9.9999999999999995e-08,12345.678901234567"));

    Document loaded;
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(&loaded, true, true)) << storeText(store.lastError());
    DocumentAssetStore &assets = store.assetStore();
    EXPECT_EQ(heldAssets(assets), saved);
    EXPECT_FALSE(assets.hasBlob(stashed));

    // Loaded renders are not in use until the canvas takes them over.
    EXPECT_EQ(assets.viewportRender(kViewportA), nullptr);
    assets.pruneViewportRenders();
    ViewportRender *a = assets.viewportRender(kViewportA);
    ViewportRender *b = assets.viewportRender(kViewportB);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->fromFile);
    EXPECT_EQ(a->stateKey, QStringLiteral("state:1;zoom=0.1"));
    EXPECT_EQ(a->sourceRect, QRectF(0.1, -2.5, 1e-7, 12345.678901234567));
    EXPECT_EQ(a->visibleIds, QSet<QString>({kViewportB, sheet}));
    EXPECT_TRUE(a->dependencyIds.isEmpty());
    EXPECT_TRUE(a->picture.isNull()); // decoded only when asked for
    const QImage shown = a->image();
    EXPECT_EQ(shown.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(shown, renderPicture.convertToFormat(QImage::Format_RGBA8888));
    EXPECT_EQ(b->stateKey, QStringLiteral("png only"));
    EXPECT_EQ(b->dependencyIds, QSet<QString>{sheet});
    EXPECT_TRUE(b->sourceRect.isNull());
    EXPECT_EQ(b->image(), planPicture.convertToFormat(QImage::Format_RGBA8888));
    EXPECT_EQ(assets.viewportRender(QStringLiteral("no picture")), nullptr);

    SheetPreview *preview = assets.sheetPreview(sheet);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->image().convertToFormat(QImage::Format_ARGB32), sheetPicture);

    // The loaded document writes the same asset and cache rows.
    const QString again = scratch.file(QStringLiteral("again.VORN"));
    ASSERT_TRUE(store.open(again));
    ASSERT_TRUE(store.save(&loaded)) << storeText(store.lastError());
    EXPECT_TRUE(assetTables(again) == written);

    // The stash is never written and survives a load.
    const QString taken = assets.assetIds().front().id;
    ASSERT_TRUE(assets.takeAsset(taken));
    Document reloaded;
    ASSERT_TRUE(store.load(&reloaded, true, true));
    EXPECT_TRUE(assets.hasAssetEntry(taken));
    EXPECT_TRUE(assets.hasBlob(taken)); // read again from the file
}

TEST(EmbeddedAssetFileTest, LoadedRendersWaitUntilTakenOverAndAnEntryStoredSinceWins)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("renders.VORN"));
    Document doc;
    const QImage first = storePicture(8, 8, 1);
    const QImage second = storePicture(8, 8, 2);
    {
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        store.assetStore().setViewportRender(kViewportA, renderOf(first, QStringLiteral("old A"), {}, {}, {}));
        store.assetStore().setViewportRender(kViewportB, renderOf(first, QStringLiteral("old B"), {}, {}, {}));
        ASSERT_TRUE(store.save(&doc));
    }
    const AssetTables written = assetTables(path);

    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    Document loaded;
    ASSERT_TRUE(store.load(&loaded, true, true));
    // Saved before any take-over: written back unchanged.
    ASSERT_TRUE(store.save(&loaded));
    EXPECT_TRUE(assetTables(path) == written);

    DocumentAssetStore &assets = store.assetStore();
    assets.setViewportRender(kViewportA, renderOf(second, QStringLiteral("new A"), {}, {}, {}));
    assets.pruneViewportRenders();
    EXPECT_EQ(assets.viewportRender(kViewportA)->stateKey, QStringLiteral("new A"));
    EXPECT_FALSE(assets.viewportRender(kViewportA)->fromFile);
    EXPECT_EQ(assets.viewportRender(kViewportB)->stateKey, QStringLiteral("old B"));

    // A render saved twice is encoded once: the second save writes the same bytes.
    ASSERT_TRUE(store.save(&loaded));
    const QByteArray encoded = assets.viewportRender(kViewportA)->pngData;
    ASSERT_FALSE(encoded.isEmpty());
    ASSERT_TRUE(store.save(&loaded));
    EXPECT_EQ(assets.viewportRender(kViewportA)->pngData.constData(), encoded.constData());
    const auto rows = assetTables(path).renders;
    ASSERT_EQ(rows.size(), size_t(2));
    EXPECT_EQ(rows[0][1], QByteArray("new A"));
    EXPECT_EQ(rows[0][5], encoded);

    // Dropping a render removes it from the file at the next save; previews stay.
    assets.setSheetPreview(QStringLiteral("kept"), previewOf(first));
    assets.clearRenderCaches();
    EXPECT_EQ(assets.viewportRender(kViewportB), nullptr);
    EXPECT_NE(assets.sheetPreview(QStringLiteral("kept")), nullptr);
    assets.retainSheetPreviews({});
    EXPECT_EQ(assets.sheetPreview(QStringLiteral("kept")), nullptr);
}

TEST(EmbeddedAssetFileTest, PicturesAreHeldInTheFormTheyCameInUntilTheOtherIsNeeded)
{
    const QImage picture = storePicture(5, 4, 7);
    SheetPreview preview = previewOf(picture);
    EXPECT_TRUE(preview.pngData.isEmpty());
    const QByteArray png = preview.pngBytes();
    EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32), picture);
    EXPECT_EQ(preview.image(), picture); // kept beside the bytes

    preview.setPng(png);
    EXPECT_TRUE(preview.picture.isNull());
    EXPECT_EQ(preview.image().format(), QImage::fromData(png, "PNG").format()); // no conversion for sheets

    SheetPreview empty = previewOf(QImage());
    EXPECT_TRUE(empty.pngBytes().isEmpty());
    ViewportRender broken;
    broken.setPng("not a png");
    EXPECT_TRUE(broken.image().isNull());
    EXPECT_EQ(broken.pngBytes(), QByteArray("not a png"));
}

// Each damaged file: what the rows say, what the load gives, what the next save writes.
TEST(EmbeddedAssetFileTest, DamagedAssetAndCacheRowsLoadAsTheFormatPromises)
{
    registerStoreTestTypes();
    const QString id = QStringLiteral("c3333333-3333-4333-8333-333333333333");
    const QByteArray png = storeEncoded(storePicture(3, 3, 1), "PNG");
    struct Case
    {
        const char *name;
        QStringList sql;       // run on the saved file before it is loaded
        QVariantList values;   // bound to the last statement
        bool afterOpen;        // run while the store has the file open (open would make missing tables)
        bool loads;
        QString error;
        std::function<void(DocumentAssetStore &)> check;
    };
    const Case cases[] = {
        {"registry row without payload",
         {QStringLiteral("INSERT INTO asset_registry (id, type, name) VALUES (?, ?, ?)")},
         {id, QStringLiteral("image"), QStringLiteral("orphan")},
         false,
         true,
         {},
         [&](DocumentAssetStore &s) {
             EXPECT_FALSE(s.hasBlob(id));
             EXPECT_TRUE(s.assetInfo(id).id.isEmpty());
         }},
        {"payload row with an unknown registry type and a size that is no number",
         {QStringLiteral("PRAGMA foreign_keys = OFF"),
          QStringLiteral("INSERT INTO asset_registry (id, type, name) VALUES ('%1', 'mesh', 'odd')").arg(id),
          QStringLiteral("INSERT INTO assets_image (asset_id, mime_type, width, height, data) VALUES (?, ?, ?, ?, ?)")},
         {id, QStringLiteral("model/obj"), QStringLiteral("wide"), -4.0, QByteArray("v 0 0 0")},
         false,
         true,
         {},
         [&](DocumentAssetStore &s) {
             const auto held = std::dynamic_pointer_cast<ImageAsset>(s.asset(id));
             ASSERT_TRUE(held);
             EXPECT_EQ(s.assetInfo(id).type, QStringLiteral("image"));
             EXPECT_EQ(held->width(), 0);
             EXPECT_EQ(held->height(), -4);
             EXPECT_EQ(held->data(), QByteArray("v 0 0 0"));
         }},
        {"render rows with malformed rectangles, id lists and pictures",
         {QStringLiteral("INSERT INTO viewport_renders VALUES ('r3', 's', '1,2,3', 'a,,b', '', x'00')"),
          QStringLiteral("INSERT INTO viewport_renders VALUES ('r4', 's', '1,x,3,4', ',', ',,c,', ?)")},
         {png},
         false,
         true,
         {},
         [&](DocumentAssetStore &s) {
             s.pruneViewportRenders();
             ViewportRender *three = s.viewportRender(QStringLiteral("r3"));
             ViewportRender *four = s.viewportRender(QStringLiteral("r4"));
             ASSERT_TRUE(three && four);
             EXPECT_EQ(three->sourceRect, QRectF());
             EXPECT_EQ(three->visibleIds, QSet<QString>({QStringLiteral("a"), QStringLiteral("b")}));
             EXPECT_TRUE(three->dependencyIds.isEmpty());
             EXPECT_TRUE(three->image().isNull());
             EXPECT_EQ(four->sourceRect, QRectF(1, 0, 3, 4));
             EXPECT_TRUE(four->visibleIds.isEmpty());
             EXPECT_EQ(four->dependencyIds, QSet<QString>{QStringLiteral("c")});
             EXPECT_EQ(four->image().size(), QSize(3, 3));
         }},
        {"cache tables gone",
         {QStringLiteral("DROP TABLE viewport_renders"), QStringLiteral("DROP TABLE sheet_previews")},
         {},
         true,
         true,
         {},
         [](DocumentAssetStore &s) {
             EXPECT_EQ(s.assetIds().size(), 1);
             s.pruneViewportRenders();
             EXPECT_EQ(s.viewportRender(kViewportA), nullptr);
         }},
        {"payload table gone", {QStringLiteral("DROP TABLE assets_image")}, {}, true, false,
         QStringLiteral("no such table: assets_image"), nullptr},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreScratch scratch;
        const QString path = scratch.file(QStringLiteral("damaged.VORN"));
        {
            Document doc;
            DocumentStore store;
            saveSmallProject(store, doc, path, QStringLiteral("item"));
        }
        const auto damage = [&c, &path] {
            // One connection for all statements: the foreign-key pragma holds per connection.
            SqliteDatabase db;
            ASSERT_TRUE(db.open(path));
            for (int i = 0; i + 1 < c.sql.size(); ++i)
                ASSERT_TRUE(db.exec(c.sql[i])) << storeText(db.lastError());
            SqliteStatement last(db, c.sql.back());
            for (int i = 0; i < c.values.size(); ++i) {
                const QVariant &v = c.values[i];
                const bool bound = v.typeId() == QMetaType::QByteArray ? last.bindBlob(i + 1, v.toByteArray())
                                   : v.typeId() == QMetaType::QString  ? last.bindText(i + 1, v.toString())
                                                                       : last.bindDouble(i + 1, v.toDouble());
                ASSERT_TRUE(bound);
            }
            ASSERT_TRUE(last.execute()) << storeText(last.lastError());
        };
        if (!c.afterOpen)
            damage();

        Document loaded;
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        if (c.afterOpen)
            damage();
        EXPECT_EQ(store.load(&loaded, true, true), c.loads);
        EXPECT_EQ(loaded.objects().size(), size_t(1)); // the objects load either way
        if (!c.loads) {
            EXPECT_EQ(store.lastError(), c.error);
            continue;
        }
        c.check(store.assetStore());
        if (c.afterOpen)
            continue; // the tables stay missing for this connection's save
        // What loaded is what the next save writes: nothing more, nothing less.
        ASSERT_TRUE(store.save(&loaded)) << storeText(store.lastError());
        Document reloaded;
        DocumentStore again;
        ASSERT_TRUE(again.open(path));
        ASSERT_TRUE(again.load(&reloaded, true, true));
        EXPECT_EQ(heldAssets(again.assetStore()), heldAssets(store.assetStore()));
        EXPECT_EQ(storeRows(path, QStringLiteral("SELECT id FROM asset_registry"), 1).size(),
                  size_t(store.assetStore().assetIds().size()));
    }
}

TEST(EmbeddedAssetFileTest, AssetTablesThatCannotBeWrittenOrMadeFailTheWholeSaveOrOpen)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("refused.VORN"));
    Document doc;
    DocumentStore store;
    saveSmallProject(store, doc, path, QStringLiteral("before"));
    const auto rowsBefore = storeFileRows(path);
    const AssetTables tablesBefore = assetTables(path);

    ASSERT_EQ(storeExec(path, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON assets_image "
                                             "BEGIN SELECT RAISE(ABORT, 'payload refused'); END")),
              QString());
    addTestObject<TestItem>(doc, QStringLiteral("after"));
    ASSERT_FALSE(store.assetStore().storeRawAsset("more", QStringLiteral("model/stl"), {}).isEmpty());
    EXPECT_FALSE(store.save(&doc));
    EXPECT_EQ(store.lastError(), QStringLiteral("payload refused"));
    EXPECT_EQ(store.assetStore().lastError(), QStringLiteral("payload refused"));
    EXPECT_TRUE(storeFileRows(path) == rowsBefore);
    EXPECT_TRUE(assetTables(path) == tablesBefore);

    // A name already taken by an index: the asset store cannot make its table, and
    // open says so with SQLite's message.
    const QString taken = scratch.file(QStringLiteral("taken.VORN"));
    ASSERT_EQ(storeExec(taken, QStringLiteral("CREATE TABLE t (x); CREATE INDEX sheet_previews ON t (x)")), QString());
    DocumentStore other;
    EXPECT_FALSE(other.open(taken));
    EXPECT_EQ(other.lastError(), QStringLiteral("there is already an index named sheet_previews"));
}

} // namespace
} // namespace Vorn
