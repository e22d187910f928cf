#include "store/StoredRowEncoder.h"

#include <QCborValue>
#include <QVariantList>

#include <cmath>
#include <cstring>
#include <limits>

namespace Vorn {

namespace {

// CBOR written straight into the row's bytes, in the shortest forms the platform's
// writer chooses; the kinds a state map holds are few, so this beats going through
// an I/O device item by item.
class StoredRowWriter
{
public:
    explicit StoredRowWriter(QByteArray *out) : m_out(out) {}

    void head(int major, quint64 argument)
    {
        const auto type = char(major << 5);
        if (argument < 24) {
            m_out->append(char(type | char(argument)));
        } else if (argument <= 0xff) {
            m_out->append(char(type | 24));
            m_out->append(char(argument));
        } else if (argument <= 0xffff) {
            m_out->append(char(type | 25));
            bigEndian(argument, 2);
        } else if (argument <= 0xffffffffu) {
            m_out->append(char(type | 26));
            bigEndian(argument, 4);
        } else {
            m_out->append(char(type | 27));
            bigEndian(argument, 8);
        }
    }

    void integer(qint64 value)
    {
        if (value >= 0)
            head(0, quint64(value));
        else
            head(1, quint64(-1 - value));
    }

    // As the platform's CBOR value writes a double: every NaN as the one quiet NaN.
    void number(double value)
    {
        if (std::isnan(value))
            value = std::numeric_limits<double>::quiet_NaN();
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        m_out->append(char(0xfb));
        bigEndian(bits, 8);
    }

    void text(const QString &value)
    {
        const qsizetype size = value.size();
        const QChar *chars = value.constData();
        bool ascii = true;
        for (qsizetype i = 0; i < size && ascii; ++i)
            ascii = chars[i].unicode() < 0x80;
        if (!ascii) {
            const QByteArray utf8 = value.toUtf8();
            head(3, quint64(utf8.size()));
            m_out->append(utf8);
            return;
        }
        head(3, quint64(size));
        const qsizetype at = m_out->size();
        m_out->resize(at + size);
        char *bytes = m_out->data() + at;
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(chars[i].unicode());
    }

    void bytes(const QByteArray &value)
    {
        head(2, quint64(value.size()));
        m_out->append(value);
    }

    void simple(int value) { m_out->append(char(0xe0 | value)); }

    // One value the way QCborValue::fromVariant converts it.
    void value(const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            simple(23);
            return;
        case QMetaType::Nullptr:
            simple(22);
            return;
        case QMetaType::Bool:
            simple(value.toBool() ? 21 : 20);
            return;
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            integer(value.toLongLong());
            return;
        case QMetaType::Double:
            number(value.toDouble());
            return;
        case QMetaType::QString:
            text(value.toString());
            return;
        case QMetaType::QByteArray:
            bytes(value.toByteArray());
            return;
        case QMetaType::QVariantList: {
            const QVariantList list = value.toList();
            head(4, quint64(list.size()));
            for (const QVariant &entry : list)
                this->value(entry);
            return;
        }
        case QMetaType::QVariantMap:
            map(value.toMap());
            return;
        default:
            m_out->append(QCborValue::fromVariant(value).toCbor());
            return;
        }
    }

    void map(const QVariantMap &map)
    {
        head(5, quint64(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            text(it.key());
            value(it.value());
        }
    }

private:
    void bigEndian(quint64 value, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            m_out->append(char((value >> (8 * i)) & 0xff));
    }

    QByteArray *m_out;
};

} // namespace

QByteArray encodeStoredRow(const QVariantMap &state)
{
    QByteArray data;
    // A typical row fits; larger ones grow as usual. The bytes only live until
    // they are bound, so the spare room is not worth trimming.
    data.reserve(2048);
    StoredRowWriter(&data).map(state);
    return data;
}

} // namespace Vorn
