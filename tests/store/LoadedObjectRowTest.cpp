// The object a load makes of one row against the object the general way makes of
// it (the factory's object, DocumentStore::parseRow, then dynamic attributes,
// values and stamps from its maps): for every row, whichever way the load takes
// (straight from the bytes, through maps for instance schemas, through the
// general decoder for rows it cannot vouch for, including rows that turn out
// damaged half way), each attribute ends with the same value and stamp. Values in
// forms other than the one an attribute writes (a number where a text belongs,
// an id in capitals or braces, a vector of two numbers) come out as the
// attribute's own conversion makes them.

#include "store/DocumentStore.h"
#include "store/LoadedObjectRow.h"
#include "scene/data/ListAttributes.h"

#include "StoreTestSupport.h"

#include <QCborValue>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

QByteArray loadedRowTestSaved(const QVariantMap &state)
{
    return QCborValue::fromVariant(state).toCbor();
}

// The general way: what the load did for every row before it read rows straight
// from their bytes.
std::unique_ptr<DocumentObject> loadedRowTestGeneral(const QString &typeName, const QByteArray &data)
{
    std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(typeName));
    const DocumentStore::ParsedRow row = DocumentStore::parseRow({QString(), typeName, data});
    object->materializeDynamicAttributes(row.attributes);
    object->setValues(row.attributes);
    if (!row.attributeTimes.isEmpty())
        object->setModifiedStamps(row.attributeTimes);
    return object;
}

QStringList loadedRowTestState(const DocumentObject &object)
{
    QStringList out;
    for (const Attribute *attribute : object.attributes()) {
        out.append(QStringLiteral("%1 %2 %3")
                       .arg(attribute->name(), canonical(attribute->value()))
                       .arg(attribute->modifiedStamp()));
        // Caches of large lists go by how often the list was written.
        if (const auto *list = dynamic_cast<const AttributeVectorList *>(attribute))
            out.append(QStringLiteral("  revision %1").arg(list->revision()));
    }
    return out;
}

QVariantMap loadedRowTestEveryKind()
{
    const QString id = QStringLiteral("0b5c1f2e-6a4d-4c1e-9a51-2d1e3f4a5b6c");
    return {
        {QStringLiteral("@ptimes"),
         QVariantMap{{QStringLiteral("Number"), 1700000000u}, {QStringLiteral("Links"), 4000000000u}}},
        {QStringLiteral("Count"), -17},
        {QStringLiteral("Flag"), true},
        {QStringLiteral("Floats"), QVariantList{0.5, -1.25, 1e300}},
        {QStringLiteral("Ints"), QVariantList{1, -2, 3}},
        {QStringLiteral("Label"), QStringLiteral("Truss \u2013 \U0001F3AD pos")},
        {QStringLiteral("Link"), id},
        {QStringLiteral("Links"), QVariantList{id, QStringLiteral("00000000-0000-0000-0000-000000000000"), id}},
        {QStringLiteral("ModifiedAt"), 1700000000123.0},
        {QStringLiteral("Number"), std::numeric_limits<double>::quiet_NaN()},
        {QStringLiteral("Placement"),
         QVariantMap{{QStringLiteral("position"), QVariantList{1.0, 2.0, 3.0}},
                     {QStringLiteral("rotation"), QVariantList{1.0, 0.0, 0.0, 0.0}}}},
        {QStringLiteral("Points"), QVariantList{QVariantList{0.0, 1.0, 2.0}, QVariantList{3.5, -4.0, 1e300}}},
        {QStringLiteral("SortKey"), QStringLiteral("a1")},
        {QStringLiteral("Strings"), QVariantList{QStringLiteral("a"), QString()}},
        {QStringLiteral("Text"), QString()},
        {QStringLiteral("Unknown"), QVariantList{1, QStringLiteral("x")}},
        {QStringLiteral("Vector"), QVariantList{1.0, -0.0, 3.0}},
    };
}

// Values whose form is not the one the attribute writes.
QVariantMap loadedRowTestOtherForms()
{
    return {
        {QStringLiteral("Count"), qint64(1) << 40},
        {QStringLiteral("Flag"), 1},
        {QStringLiteral("Floats"), QVariantList{1, QStringLiteral("2.5"), 3.0}},
        {QStringLiteral("Link"), QStringLiteral("0B5C1F2E-6A4D-4C1E-9A51-2D1E3F4A5B6C")},
        {QStringLiteral("Links"), QVariantList{QStringLiteral("{0b5c1f2e-6a4d-4c1e-9a51-2d1e3f4a5b6c}"), 7}},
        {QStringLiteral("Number"), 7},
        {QStringLiteral("Partner"), QStringLiteral("0b5c1f2e-6a4d-4c1e-9a51-2d1e3f4a5b6x")},
        {QStringLiteral("Points"), QVariantList{QVariantList{0.0, 1.0}, QVariantList{1, 2, 3, 4}, 5.0}},
        {QStringLiteral("SortKey"), 12},
        {QStringLiteral("Text"), 2.5},
        {QStringLiteral("Vector"), QVariantList{1.0, 2.0}},
    };
}

TEST(LoadedObjectRowTest, EveryWayOfReadingARowGivesTheObjectTheGeneralWayGives)
{
    registerStoreTestTypes();
    QByteArray damagedLate = loadedRowTestSaved(loadedRowTestEveryKind());
    damagedLate[damagedLate.size() - 4] = char(0xf9); // a half float inside the last value
    QVariantMap withSchema = loadedRowTestEveryKind();
    withSchema.insert(QStringLiteral("InstanceSchema"),
                      QStringLiteral("[{\"key\":\"Load\",\"valueType\":\"float\"}]"));
    withSchema.insert(QStringLiteral("Load"), 2.5);
    QVariantMap float32 = {{QStringLiteral("Number"), QVariant::fromValue(1.5f)}};
    const struct
    {
        const char *what;
        QString typeName;
        bool migrations;
        QByteArray data;
    } cases[] = {
        {"every kind", kTestItemType, false, loadedRowTestSaved(loadedRowTestEveryKind())},
        {"other forms", kTestItemType, false, loadedRowTestSaved(loadedRowTestOtherForms())},
        {"single float", kTestItemType, false, loadedRowTestSaved(float32)},
        {"empty map", kTestItemType, false, loadedRowTestSaved({})},
        {"instance schema", kTestItemType, false, loadedRowTestSaved(withSchema)},
        {"instance schema again", kTestItemType, false, loadedRowTestSaved(withSchema)},
        {"schema key inside a value", kTestItemType, false,
         loadedRowTestSaved({{QStringLiteral("Label"), QStringLiteral("nInstanceSchema")}})},
        {"damaged late", kTestItemType, false, damagedLate},
        {"json", kTestItemType, false, QByteArrayLiteral("{\"Label\":\"x\",\"Count\":3}")},
        {"undecodable", kTestItemType, false, QByteArrayLiteral("\xff\x00")},
        {"renamed kind", QStringLiteral("DataTag"), true,
         loadedRowTestSaved({{QStringLiteral("PropertyName"), QStringLiteral("Weight")},
                             {QStringLiteral("TextHeight"), 254.0}})},
    };
    const UniqueId id = UniqueId::create();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<DocumentObject> loaded =
            LoadedObjectRow::build(c.typeName, c.migrations, id, c.data, QThread::currentThread());
        ASSERT_TRUE(loaded);
        const std::unique_ptr<DocumentObject> expected = loadedRowTestGeneral(c.typeName, c.data);
        EXPECT_EQ(loaded->id(), id);
        EXPECT_EQ(loadedRowTestState(*loaded), loadedRowTestState(*expected));
    }
}

TEST(LoadedObjectRowTest, AnObjectMadeOnAnotherThreadBelongsToTheGivenOne)
{
    registerStoreTestTypes();
    const QByteArray data = loadedRowTestSaved(loadedRowTestEveryKind());
    std::unique_ptr<DocumentObject> made;
    QThread *main = QThread::currentThread();
    const std::unique_ptr<QThread> worker(
        QThread::create([&] { made = LoadedObjectRow::build(kTestItemType, false, UniqueId::create(), data, main); }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->thread(), main);
}

} // namespace
} // namespace Vorn
