// The load's direct row decoder against the general row decoder: every row it
// accepts must come out exactly as DocumentStore::parseRow decodes it, and every
// row it cannot vouch for must be refused (the load then uses parseRow).

#include "store/DocumentStore.h"
#include "store/StoredRowDecoder.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Vorn::DocumentStore;

class StoredRowDecoderTestSink final : public Vorn::StoredRowSink
{
public:
    void attribute(const QString &name, const QVariant &value) override { attributes.insert(name, value); }
    void stamp(const QString &name, const QVariant &value) override { stamps.insert(name, value); }

    QVariantMap attributes;
    QVariantMap stamps;
};

// Takes every value as a variant, under the name its slot stands for.
class StoredRowDecoderTestTarget final : public Vorn::StoredRowTarget
{
public:
    Choice select(QByteArrayView key) override
    {
        const QString name = QString::fromLatin1(key);
        qsizetype slot = names.indexOf(name);
        if (slot < 0) {
            slot = names.size();
            names.append(name);
        }
        return Choice{Kind::Variant, qint32(slot)};
    }
    void takeVariant(qint32 slot, const QVariant &value) override { attributes.insert(names[slot], value); }
    void takeDouble(qint32, double) override { ADD_FAILURE(); }
    void takeInt(qint32, qint32) override { ADD_FAILURE(); }
    void takeBool(qint32, bool) override { ADD_FAILURE(); }
    void takeText(qint32, QString) override { ADD_FAILURE(); }
    void takeId(qint32, const Vorn::UniqueId &) override { ADD_FAILURE(); }
    void takeVector(qint32, const glm::dvec3 &) override { ADD_FAILURE(); }
    void takeVectors(qint32, std::vector<glm::dvec3>) override { ADD_FAILURE(); }
    void takeDoubles(qint32, std::vector<double>) override { ADD_FAILURE(); }
    void stamp(const QString &name, const QVariant &value) override { stamps.insert(name, value); }

    QStringList names;
    QVariantMap attributes;
    QVariantMap stamps;
};

QByteArray storedRowDecoderTestBytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

// What the saver writes for one state map.
QByteArray storedRowDecoderTestSaved(const QVariantMap &state)
{
    return QCborValue::fromVariant(state).toCbor();
}

QVariantMap storedRowDecoderTestRichState()
{
    QVariantMap stamps{{QStringLiteral("Label"), QVariant::fromValue<quint32>(1700000000u)},
                       {QStringLiteral("Radius"), QVariant::fromValue<quint32>(4000000000u)}};
    return QVariantMap{
        {QStringLiteral("@ptimes"), stamps},
        {QStringLiteral("Bulges"), QVariantList{0.5, 0.0, -1.25}},
        {QStringLiteral("Closed"), true},
        {QStringLiteral("Count"), -17},
        {QStringLiteral("Big"), qint64(std::numeric_limits<qint64>::min())},
        {QStringLiteral("Empty"), QString()},
        {QStringLiteral("Label"), QStringLiteral("Truss \u2013 \U0001F3AD pos")},
        {QStringLiteral("Layer"), QStringLiteral("0b5c1f2e-6a4d-4c1e-9a51-2d1e3f4a5b6c")},
        {QStringLiteral("Nothing"), QVariant()},
        {QStringLiteral("Null"), QVariant::fromValue(nullptr)},
        {QStringLiteral("Placement"),
         QVariantMap{{QStringLiteral("position"), QVariantList{1.0, 2.0, 3.0}},
                     {QStringLiteral("rotation"), QVariantList{1.0, 0.0, 0.0, 0.0}}}},
        {QStringLiteral("Points"), QVariantList{QVariantList{0.0, 1.0, 2.0}, QVariantList{3.5, -4.0, 1e300}}},
        {QStringLiteral("Raw"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("Weird"), std::numeric_limits<double>::quiet_NaN()},
    };
}

QByteArray storedRowDecoderTestInstanceSchemaRow()
{
    return storedRowDecoderTestSaved(
        {{QStringLiteral("InstanceSchema"), QStringLiteral("[]")}, {QStringLiteral("Label"), QStringLiteral("x")}});
}

TEST(StoredRowDecoderTest, AcceptedRowsDecodeAsTheGeneralDecoderDoes)
{
    const struct
    {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"rich state", storedRowDecoderTestSaved(storedRowDecoderTestRichState())},
        {"empty map", storedRowDecoderTestSaved({})},
        {"instance schema", storedRowDecoderTestInstanceSchemaRow()},
        // {"A": 1.5f as a single float, "B": [false, null]}
        {"single float and simple values",
         storedRowDecoderTestBytes({0xa2, 0x61, 'A', 0xfa, 0x3f, 0xc0, 0x00, 0x00, 0x61, 'B', 0x82, 0xf4, 0xf6})},
        // {"M": {"k": 1, "k": 2}}: a nested repeated key keeps its last value.
        {"nested repeated key",
         storedRowDecoderTestBytes({0xa1, 0x61, 'M', 0xa2, 0x61, 'k', 0x01, 0x61, 'k', 0x02})},
        // {"A": 1} with the argument in eight bytes (not the shortest form).
        {"long-form integer", storedRowDecoderTestBytes({0xa1, 0x61, 'A', 0x1b, 0, 0, 0, 0, 0, 0, 0, 1})},
        // {"StrokeWidthA": 1, "StrokeWidthB": 2}: long keys that differ past eight bytes.
        {"long keys sharing a prefix",
         storedRowDecoderTestBytes({0xa2, 0x6c, 'S', 't', 'r', 'o', 'k', 'e', 'W', 'i', 'd', 't', 'h', 'A', 0x01,
                                    0x6c, 'S', 't', 'r', 'o', 'k', 'e', 'W', 'i', 'd', 't', 'h', 'B', 0x02})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Vorn::StoredRowShape shape;
        ASSERT_TRUE(Vorn::scanStoredRow(c.data, &shape));
        StoredRowDecoderTestSink sink;
        Vorn::readStoredRow(c.data, sink);
        const DocumentStore::ParsedRow expected =
            DocumentStore::parseRow({QStringLiteral("id"), QStringLiteral("LineObject"), c.data});
        // QVariant compares NaN unequal to itself; the CBOR form compares by bits.
        EXPECT_EQ(QCborValue::fromVariant(sink.attributes), QCborValue::fromVariant(expected.attributes));
        EXPECT_EQ(QCborValue::fromVariant(sink.stamps), QCborValue::fromVariant(expected.attributeTimes));
        EXPECT_EQ(shape.hasSchema, expected.attributes.contains(QStringLiteral("InstanceSchema")));
        EXPECT_FALSE(sink.attributes.contains(QStringLiteral("@ptimes")));
        for (auto it = sink.attributes.cbegin(); it != sink.attributes.cend(); ++it)
            EXPECT_EQ(it.value().typeId(), expected.attributes.value(it.key()).typeId()) << it.key().toStdString();
    }
}

TEST(StoredRowDecoderTest, RowsItCannotVouchForAreRefused)
{
    QByteArray truncated = storedRowDecoderTestSaved(storedRowDecoderTestRichState());
    truncated.chop(3);
    QByteArray trailing = storedRowDecoderTestSaved({{QStringLiteral("A"), 1}});
    trailing.append(char(0x01));
    const struct
    {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"json", QByteArrayLiteral("{\"Label\":\"x\"}")},
        {"not a map", QCborValue(QCborArray{1, 2}).toCbor()},
        {"truncated", truncated},
        {"trailing bytes", trailing},
        // {"B": 1, "A": 2}: keys out of order.
        {"unsorted keys", storedRowDecoderTestBytes({0xa2, 0x61, 'B', 0x01, 0x61, 'A', 0x02})},
        {"repeated key", storedRowDecoderTestBytes({0xa2, 0x61, 'A', 0x01, 0x61, 'A', 0x02})},
        // {"\u00e9": 1}: a key beyond ASCII.
        {"non-ASCII key", storedRowDecoderTestBytes({0xa1, 0x62, 0xc3, 0xa9, 0x01})},
        // Keys of five and eleven bytes ending in "\u00e9".
        {"non-ASCII end of a short key", storedRowDecoderTestBytes({0xa1, 0x65, 'A', 'b', 'c', 0xc3, 0xa9, 0x01})},
        {"non-ASCII end of a long key",
         storedRowDecoderTestBytes({0xa1, 0x6b, 'A', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0xc3, 0xa9, 0x01})},
        // {"StrokeWidthB": 1, "StrokeWidthA": 2}: out of order past eight bytes.
        {"unsorted long keys",
         storedRowDecoderTestBytes({0xa2, 0x6c, 'S', 't', 'r', 'o', 'k', 'e', 'W', 'i', 'd', 't', 'h', 'B', 0x01,
                                    0x6c, 'S', 't', 'r', 'o', 'k', 'e', 'W', 'i', 'd', 't', 'h', 'A', 0x02})},
        {"integer key", storedRowDecoderTestBytes({0xa1, 0x01, 0x01})},
        // {"A": "\xc3\x28"}: invalid UTF-8.
        {"invalid UTF-8", storedRowDecoderTestBytes({0xa1, 0x61, 'A', 0x62, 0xc3, 0x28})},
        // {"A": "\xed\xa0\x80"}: an encoded surrogate.
        {"encoded surrogate", storedRowDecoderTestBytes({0xa1, 0x61, 'A', 0x63, 0xed, 0xa0, 0x80})},
        {"tag", storedRowDecoderTestBytes({0xa1, 0x61, 'A', 0xc1, 0x01})},
        {"half float", storedRowDecoderTestBytes({0xa1, 0x61, 'A', 0xf9, 0x3c, 0x00})},
        {"indefinite list", storedRowDecoderTestBytes({0xa1, 0x61, 'A', 0x9f, 0x01, 0xff})},
        {"huge unsigned", storedRowDecoderTestBytes({0xa1, 0x61, 'A', 0x1b, 0xff, 0, 0, 0, 0, 0, 0, 0})},
        {"list longer than the data", storedRowDecoderTestBytes({0xa1, 0x61, 'A', 0x9a, 0x7f, 0xff, 0xff, 0xff})},
        {"stamps not a map", storedRowDecoderTestSaved({{QStringLiteral("@ptimes"), QVariantList{1}}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Vorn::StoredRowShape shape;
        EXPECT_FALSE(Vorn::scanStoredRow(c.data, &shape));
    }
}

// One plan over a run of rows, in this order: every row is accepted or refused
// as the scan alone decides, and decodes as readStoredRow does, although the
// plan skips the checks of keys it has seen at the same place before.
TEST(StoredRowDecoderTest, RowsReadWithAPlanAreAcceptedAndDecodedAsWithoutOne)
{
    const QByteArray longKey(60, 'K');
    const QByteArray longRow = storedRowDecoderTestSaved({{QString::fromLatin1(longKey), 1}, {QStringLiteral("Z"), 2}});
    const QByteArray schemaRow = storedRowDecoderTestSaved(
        {{QStringLiteral("@ptimes"), QVariantMap{{QStringLiteral("A"), 7u}}},
         {QStringLiteral("A"), 1},
         {QStringLiteral("InstanceSchema"), QStringLiteral("[]")}});
    const struct
    {
        const char *what;
        QByteArray data;
    } rows[] = {
        {"first", storedRowDecoderTestBytes({0xa2, 0x61, 'A', 0x01, 0x61, 'C', 0x02})},
        {"other first key", storedRowDecoderTestBytes({0xa1, 0x61, 'D', 0x01})},
        // "C" stands where the plan has it, but now after "D".
        {"known keys out of order", storedRowDecoderTestBytes({0xa2, 0x61, 'D', 0x01, 0x61, 'C', 0x02})},
        {"first again", storedRowDecoderTestBytes({0xa2, 0x61, 'A', 0x05, 0x61, 'C', 0x06})},
        {"first key twice", storedRowDecoderTestBytes({0xa2, 0x61, 'A', 0x01, 0x61, 'A', 0x02})},
        {"first after a refusal", storedRowDecoderTestBytes({0xa2, 0x61, 'A', 0x07, 0x61, 'C', 0x08})},
        {"known keys, bad value", storedRowDecoderTestBytes({0xa2, 0x61, 'A', 0x01, 0x61, 'C', 0x62, 0xc3, 0x28})},
        {"long key", longRow},
        {"long key again", longRow},
        {"stamps and schema", schemaRow},
        {"stamps and schema again", schemaRow},
        {"known key then one out of order", storedRowDecoderTestBytes({0xa2, 0x61, '@', 0x01, 0x61, 'A', 0x02})},
        {"known keys, trailing byte", storedRowDecoderTestBytes({0xa2, 0x61, '@', 0x01, 0x61, 'B', 0x02, 0x00})},
    };
    Vorn::StoredRowPlan plan;
    StoredRowDecoderTestTarget target;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        Vorn::StoredRowShape scanned;
        const bool accepted = Vorn::scanStoredRow(row.data, &scanned);
        target.attributes.clear();
        target.stamps.clear();
        Vorn::StoredRowShape shape;
        ASSERT_EQ(Vorn::applyStoredRow(row.data, target, plan, &shape), accepted);
        if (!accepted)
            continue;
        StoredRowDecoderTestSink sink;
        Vorn::readStoredRow(row.data, sink);
        EXPECT_EQ(shape.hasSchema, scanned.hasSchema);
        EXPECT_EQ(target.attributes, sink.attributes);
        EXPECT_EQ(target.stamps, sink.stamps);
    }
}

} // namespace
