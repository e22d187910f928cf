// The streamed row encoder against the conversion it stands in for: the bytes of
// every row must be those of QCborValue::fromVariant(state).toCbor(), so a save
// writes the same rows as before and a second save of an unchanged document
// writes the same bytes.

#include "store/StoredRowEncoder.h"

#include <QCborValue>
#include <QStringList>
#include <QUuid>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

double storedRowEncoderTestNaN(quint64 bits)
{
    double number = 0.0;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

TEST(StoredRowEncoderTest, RowsAreTheBytesOfThePlatformConversion)
{
    const QVariantMap stamps{{QStringLiteral("Label"), QVariant::fromValue<quint32>(4000000000u)}};
    const struct
    {
        const char *what;
        QVariantMap state;
    } cases[] = {
        {"empty", {}},
        {"scalars",
         {{QStringLiteral("@ptimes"), stamps},
          {QStringLiteral("Bool"), true},
          {QStringLiteral("Int"), -17},
          {QStringLiteral("UInt"), 4000000000u},
          {QStringLiteral("Long"), qint64(std::numeric_limits<qint64>::min())},
          {QStringLiteral("ULongSmall"), quint64(5)},
          {QStringLiteral("ULongBig"), std::numeric_limits<quint64>::max()},
          {QStringLiteral("Short"), QVariant::fromValue<short>(-3)},
          {QStringLiteral("Float"), 1.25f},
          {QStringLiteral("Double"), 0.1},
          {QStringLiteral("NegZero"), -0.0},
          {QStringLiteral("Inf"), -std::numeric_limits<double>::infinity()},
          {QStringLiteral("NaN"), std::numeric_limits<double>::quiet_NaN()},
          {QStringLiteral("NaNPayload"), storedRowEncoderTestNaN(0xfff0000000000123ull)}}},
        {"texts and bytes",
         {{QStringLiteral("Ascii"), QStringLiteral("Truss 12")},
          {QStringLiteral("Null"), QString()},
          {QStringLiteral("Unicode \u00e9"), QStringLiteral("\u2013 \U0001F3AD")},
          {QStringLiteral("Lone"), QString(QChar(0xd800))},
          {QStringLiteral("Bytes"), QByteArray("\x00\xff", 2)},
          {QStringLiteral("NoBytes"), QByteArray()}}},
        {"containers",
         {{QStringLiteral("Points"), QVariantList{QVariantList{0.0, 1.0, 2.0}, QVariantList{}}},
          {QStringLiteral("Placement"),
           QVariantMap{{QStringLiteral("position"), QVariantList{1.0, 2.0, 3.0}},
                       {QStringLiteral("rotation"), QVariantList{1, 0, 0, 0}}}},
          {QStringLiteral("Names"), QStringList{QStringLiteral("a"), QStringLiteral("b")}},
          {QStringLiteral("Hash"), QVariantHash{{QStringLiteral("k"), 1}}}}},
        {"other kinds",
         {{QStringLiteral("Invalid"), QVariant()},
          {QStringLiteral("Nullptr"), QVariant::fromValue(nullptr)},
          {QStringLiteral("Uuid"), QUuid::fromString(QStringLiteral("0b5c1f2e-6a4d-4c1e-9a51-2d1e3f4a5b6c"))},
          {QStringLiteral("Char"), QChar(u'x')}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Vorn::encodeStoredRow(c.state).toHex().toStdString(),
                  QCborValue::fromVariant(c.state).toCbor().toHex().toStdString());
    }
}

} // namespace
