// Invariants of the project file's format:
// - A new file gets the eight tables and no rows; opening an existing file keeps its
//   rows; opening another file closes the first; a failed open keeps no path.
// - Object rows are binary CBOR maps with sorted keys; "@ptimes" carries the nonzero
//   stamps and never reaches the attributes.
// - The row decoder reads CBOR and the JSON text of earlier versions, turns anything
//   undecodable into an empty map, and applies the renames of earlier versions.
// - A file written by an earlier version (JSON rows, stamps, braces around ids) loads.
// - Metadata restores a view only when its key value is there and usable; view frames
//   beyond the fourth are ignored and frames not in the file stay as they were.
// - The quick statistic counts rows by kind without loading and never creates a file.

#include "store/DocumentStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFileInfo>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

QStringList tablesOf(const QString &path)
{
    QStringList out;
    SqliteDatabase db;
    if (!db.open(path))
        return out;
    SqliteStatement query(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (query.step() == SqliteStatement::Row)
        out.append(query.columnText(0));
    return out;
}

TEST(ProjectFileTest, OpeningCreatesTheTablesAndKeepsExistingRows)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString first = scratch.file(QStringLiteral("first.VORN"));
    const QString second = scratch.file(QStringLiteral("second.VORN"));
    DocumentStore store;
    ASSERT_TRUE(store.open(first));
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.path(), first);
    EXPECT_EQ(tablesOf(first),
              QStringList({QStringLiteral("objects"), QStringLiteral("metadata"), QStringLiteral("undo_stack"),
                           QStringLiteral("redo_stack"), QStringLiteral("asset_registry"),
                           QStringLiteral("viewport_renders"), QStringLiteral("sheet_previews"),
                           QStringLiteral("assets_image")}));
    EXPECT_TRUE(storeFileRows(first).empty());

    Document doc;
    addTestObject<TestItem>(doc, QStringLiteral("kept"));
    ASSERT_TRUE(store.save(&doc));
    ASSERT_TRUE(store.open(second)); // closes the first
    EXPECT_EQ(store.path(), second);
    ASSERT_TRUE(store.open(first));
    EXPECT_EQ(storeFileRows(first).size(), 1u);

    EXPECT_FALSE(store.open(scratch.file(QStringLiteral("missing/third.VORN"))));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(store.path().isNull());
    store.close(); // closing a closed store does nothing
}

TEST(ProjectFileTest, ObjectRowsAreSortedCborMapsWithTheirStamps)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("rows.VORN"));
    Document doc;
    auto *stamped = addTestObject<TestItem>(doc, QStringLiteral("stamped"));
    auto *plain = addTestObject<TestItem>(doc, QStringLiteral("plain"));
    stamped->number.setValue(1.5);
    stamped->number.setModifiedStamp(1700000000u);
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.save(&doc));

    const auto rows = storeFileRows(path);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, stamped->id().toString());
    EXPECT_EQ(rows[0].typeName, kTestItemType);
    EXPECT_EQ(rows[1].id, plain->id().toString());
    for (const StoreFileRow &row : rows) {
        const QCborValue value = QCborValue::fromCbor(row.data);
        ASSERT_TRUE(value.isMap());
        QStringList keys;
        for (const auto &entry : value.toMap())
            keys.append(entry.first.toString());
        QStringList sorted = keys;
        sorted.sort();
        EXPECT_EQ(keys, sorted);
    }
    const QVariantMap first = QCborValue::fromCbor(rows[0].data).toVariant().toMap();
    EXPECT_EQ(first.value(QStringLiteral("@ptimes")).toMap(),
              (QVariantMap{{QStringLiteral("Number"), qint64(1700000000)}}));
    EXPECT_FALSE(QCborValue::fromCbor(rows[1].data).toMap().contains(QStringLiteral("@ptimes")));

    const DocumentStore::ParsedRow parsed = DocumentStore::parseRow({rows[0].id, rows[0].typeName, rows[0].data});
    EXPECT_FALSE(parsed.attributes.contains(QStringLiteral("@ptimes")));
    EXPECT_EQ(parsed.attributeTimes.value(QStringLiteral("Number")).toUInt(), 1700000000u);
    EXPECT_EQ(parsed.attributes.value(QStringLiteral("Number")).toDouble(), 1.5);

    Document loaded;
    ASSERT_TRUE(store.load(&loaded, false, true));
    auto *back = dynamic_cast<TestItem *>(loaded.findObject(stamped->id()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->number.modifiedStamp(), 1700000000u);
    EXPECT_EQ(back->text.modifiedStamp(), 0u);
}

QByteArray cbor(const QVariantMap &map)
{
    return QCborValue::fromVariant(map).toCbor();
}

QByteArray json(const char *text)
{
    return QByteArray(text);
}

TEST(ProjectFileTest, TheRowDecoderReadsBothFormsAndAppliesTheRenames)
{
    const QByteArray full = cbor({{QStringLiteral("Label"), QStringLiteral("x")},
                                  {QStringLiteral("Floats"), QVariantList{1.0, 2.0, 3.0, 4.0}}});
    struct Case
    {
        const char *name;
        const char *typeName;
        QByteArray data;
        QVariantMap attributes;
        QVariantMap times;
    };
    const Case cases[] = {
        {"CBOR", "Anything", cbor({{QStringLiteral("A"), 1}, {QStringLiteral("@ptimes"), QVariantMap{{QStringLiteral("A"), 5}}}}),
         {{QStringLiteral("A"), 1}}, {{QStringLiteral("A"), 5}}},
        {"JSON of earlier versions", "Anything", json("{\"A\": 1, \"B\": [\"x\"], \"@ptimes\": {\"A\": 7}}"),
         {{QStringLiteral("A"), 1}, {QStringLiteral("B"), QVariantList{QStringLiteral("x")}}}, {{QStringLiteral("A"), 7}}},
        {"empty", "Anything", QByteArray(), {}, {}},
        {"cut-off CBOR", "Anything", full.left(full.size() - 5), {}, {}},
        {"CBOR that is no map", "Anything", QCborValue(QCborArray::fromVariantList({1, 2})).toCbor(), {}, {}},
        {"broken JSON", "Anything", json("{\"A\": "), {}, {}},
        {"JSON that is no object", "Anything", json("[1, 2]"), {}, {}},
        {"Viewport: old visibility key", "Viewport", cbor({{QStringLiteral("ClassVisibility"), QStringLiteral("v")}}),
         {{QStringLiteral("ObjectTypeVisibility"), QStringLiteral("v")}}, {}},
        {"Viewport: both keys", "Viewport",
         cbor({{QStringLiteral("ClassVisibility"), QStringLiteral("old")},
               {QStringLiteral("ObjectTypeVisibility"), QStringLiteral("new")}}),
         {{QStringLiteral("ObjectTypeVisibility"), QStringLiteral("new")}}, {}},
        {"DataTag: old field key and text height", "DataTag",
         cbor({{QStringLiteral("PropertyName"), QStringLiteral("Label")}, {QStringLiteral("TextHeight"), 254}}),
         {{QStringLiteral("AttributeName"), QStringLiteral("Label")}, {QStringLiteral("FontSize"), 1.0}}, {}},
        {"DataTag: zero text height", "DataTag", cbor({{QStringLiteral("TextHeight"), 0}}), {}, {}},
        {"DataTag: font size kept", "DataTag",
         cbor({{QStringLiteral("TextHeight"), 508}, {QStringLiteral("FontSize"), 0.5}}),
         {{QStringLiteral("FontSize"), 0.5}}, {}},
        {"Annotation: shape 3", "Annotation", cbor({{QStringLiteral("Shape"), 3}}),
         {{QStringLiteral("Shape"), 3}, {QStringLiteral("LeaderObjectEnd"), 1}}, {}},
        {"Annotation: shape 2", "Annotation", cbor({{QStringLiteral("Shape"), 2}}),
         {{QStringLiteral("Shape"), 2}, {QStringLiteral("LeaderObjectEnd"), 0}}, {}},
        {"Annotation: no shape", "Annotation", cbor({}), {{QStringLiteral("LeaderObjectEnd"), 0}}, {}},
        {"Annotation: end kept", "Annotation",
         cbor({{QStringLiteral("Shape"), 3}, {QStringLiteral("LeaderObjectEnd"), 0}}),
         {{QStringLiteral("Shape"), 3}, {QStringLiteral("LeaderObjectEnd"), 0}}, {}},
        {"other types keep old keys", "TextObject", cbor({{QStringLiteral("ClassVisibility"), 1}}),
         {{QStringLiteral("ClassVisibility"), 1}}, {}},
    };
    for (const Case &c : cases) {
        const DocumentStore::ParsedRow row =
            DocumentStore::parseRow({QStringLiteral("id"), QString::fromLatin1(c.typeName), c.data});
        EXPECT_EQ(row.id, QStringLiteral("id")) << c.name;
        EXPECT_EQ(row.typeName, QString::fromLatin1(c.typeName)) << c.name;
        EXPECT_EQ(canonical(row.attributes).replace(QStringLiteral(":i"), QStringLiteral(":")),
                  canonical(c.attributes).replace(QStringLiteral(":i"), QStringLiteral(":")))
            << c.name;
        EXPECT_EQ(canonical(row.attributeTimes).replace(QStringLiteral(":i"), QStringLiteral(":")),
                  canonical(c.times).replace(QStringLiteral(":i"), QStringLiteral(":")))
            << c.name;
    }
}

TEST(ProjectFileTest, AFileOfAnEarlierVersionWithJsonRowsLoads)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("old.VORN"));
    {
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
    }
    const UniqueId first = UniqueId::create();
    const UniqueId second = UniqueId::create();
    const QString firstRow =
        QStringLiteral("{\"Label\": \"first\", \"Count\": 4, \"Number\": 2.5, \"Vector\": [1, 2, 3],"
                       " \"Links\": [\"%1\", \"%1\"], \"@ptimes\": {\"Count\": 1600000000}}")
            .arg(second.toString());
    ASSERT_EQ(storeWriteRow(path, QLatin1Char('{') + first.toString() + QLatin1Char('}'), kTestItemType,
                            firstRow.toUtf8(), true),
              QString());
    ASSERT_EQ(storeWriteRow(path, second.toString(), kTestItemType, QByteArray("{\"Label\": \"second\"}"), true),
              QString());

    Document doc;
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(&doc, true, true));
    auto *a = dynamic_cast<TestItem *>(doc.findObject(first));
    auto *b = dynamic_cast<TestItem *>(doc.findObject(second));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->label(), QStringLiteral("first"));
    EXPECT_EQ(a->count.get(), 4);
    EXPECT_EQ(a->number.get(), 2.5);
    EXPECT_EQ(a->vector.get(), glm::dvec3(1.0, 2.0, 3.0));
    EXPECT_EQ(a->links.targets(), (std::vector<DocumentObject *>{b, b}));
    EXPECT_EQ(a->count.modifiedStamp(), 1600000000u);
    EXPECT_EQ(doc.linkIndex().referrersOf(second), QList<UniqueId>{first});
}

TEST(ProjectFileTest, MetadataRestoresOnlyUsableViews)
{
    registerStoreTestTypes();
    ViewState marker;
    marker.valid = true;
    marker.cx = -99.0;

    struct Case
    {
        const char *name;
        QList<std::pair<const char *, const char *>> rows;
        bool view2D;
        bool view3D;
        QList<double> frameCx; // the four frames' cx afterwards
    };
    const QString six = QStringLiteral("[{\"valid\":true,\"cx\":1},{\"valid\":false,\"cx\":2},{\"valid\":true},"
                                       "{\"valid\":true,\"cx\":4},{\"valid\":true,\"cx\":5},{\"valid\":true,\"cx\":6}]");
    const QByteArray sixUtf8 = six.toUtf8();
    const Case cases[] = {
        {"centre without zoom", {{"view_center_x", "1"}, {"view_center_y", "2"}}, false, false, {-99, -99, -99, -99}},
        {"centre with zoom", {{"view_center_x", "1"}, {"view_center_y", "2"}, {"view_zoom", "3"}}, true, false,
         {-99, -99, -99, -99}},
        {"zoom that is no number", {{"view_zoom", "wide"}}, false, false, {-99, -99, -99, -99}},
        {"3D at distance 0", {{"view3d_yaw", "10"}, {"view3d_dist", "0"}}, false, false, {-99, -99, -99, -99}},
        {"3D at distance 5", {{"view3d_yaw", "10"}, {"view3d_dist", "5"}}, false, true, {-99, -99, -99, -99}},
        {"six frames", {{"view_frames", sixUtf8.constData()}}, false, false, {1, -99, 0, 4}},
        {"two frames", {{"view_frames", "[{\"valid\":true,\"cx\":7},{\"valid\":true}]"}}, false, false, {7, 0, -99, -99}},
        {"frames that are no JSON", {{"view_frames", "[{"}}, false, false, {-99, -99, -99, -99}},
    };
    for (const Case &c : cases) {
        StoreScratch scratch;
        const QString path = scratch.file(QStringLiteral("meta.VORN"));
        {
            DocumentStore store;
            ASSERT_TRUE(store.open(path));
        }
        for (const auto &[key, value] : c.rows)
            ASSERT_EQ(storeRun(path, QStringLiteral("INSERT INTO metadata (key, value) VALUES (?, ?)"),
                               {QString::fromLatin1(key), QString::fromUtf8(value)}),
                      QString());
        Document doc;
        for (int pane = 0; pane < 4; ++pane)
            doc.setViewState(pane, marker);
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.load(&doc, true, true)) << c.name;
        EXPECT_EQ(doc.savedView2D.valid, c.view2D) << c.name;
        EXPECT_EQ(doc.savedCamera3D.valid, c.view3D) << c.name;
        if (c.view2D) {
            EXPECT_EQ(doc.savedView2D.centerX, 1.0);
            EXPECT_EQ(doc.savedView2D.zoom, 3.0);
            EXPECT_EQ(doc.savedView2D.rotation, 0.0);
        }
        if (c.view3D) {
            EXPECT_EQ(doc.savedCamera3D.yaw, 10.0);
            EXPECT_EQ(doc.savedCamera3D.pitch, -35.264);
            EXPECT_EQ(doc.savedCamera3D.dist, 5.0);
        }
        QList<double> frameCx;
        for (int pane = 0; pane < 4; ++pane)
            frameCx.append(doc.viewState(pane).cx);
        EXPECT_EQ(frameCx, c.frameCx) << c.name;
    }
}

TEST(ProjectFileTest, TheQuickStatisticCountsRowsWithoutLoading)
{
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("stats.VORN"));
    {
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
    }
    DocumentStore::FileStatistics stats;
    EXPECT_FALSE(DocumentStore::readStatistics(path, &stats)); // no rows
    EXPECT_EQ(stats.objectThousands, 0.0);

    {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.begin());
        SqliteStatement insert(db, QStringLiteral("INSERT INTO objects (id, type_name, data) VALUES (?, ?, ?)"));
        for (int i = 0; i < 2000; ++i) {
            insert.reset();
            ASSERT_TRUE(insert.bindText(1, UniqueId::create().toString())
                        && insert.bindText(2, i < 1500 ? QStringLiteral("TextObject") : QStringLiteral("SceneObject3D"))
                        && insert.bindBlob(3, QByteArray(500, 'x')) && insert.execute());
        }
        ASSERT_TRUE(db.commit());
    }
    ASSERT_TRUE(DocumentStore::readStatistics(path, &stats));
    EXPECT_EQ(stats.objectThousands, 2.0);
    EXPECT_EQ(stats.textObjectThousands, 1.5);
    EXPECT_EQ(stats.objects3DThousands, 0.5);
    EXPECT_DOUBLE_EQ(stats.dataMegabytes, 1.0);

    const QString missing = scratch.file(QStringLiteral("missing.VORN"));
    EXPECT_FALSE(DocumentStore::readStatistics(missing, &stats));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(DocumentStore::readStatistics(path, nullptr));
}

} // namespace
} // namespace Vorn
