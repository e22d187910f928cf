#include "store/StoredRowDecoder.h"

#include "scene/data/UniqueId.h"

#include <QUuid>
#include <QVariantList>
#include <QtEndian>
#include <QVariantMap>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Vorn {

namespace {

// Deeper nesting than any attribute value has is left to the general decoder.
constexpr int kStoredRowMaxDepth = 32;
constexpr char kStoredRowStamps[] = "@ptimes";
constexpr char kStoredRowSchema[] = "InstanceSchema";

// The same few dozen names repeat in every row. Each decoding thread keeps its own
// table of them, so no two threads touch the reference count of one name and a row
// makes no strings for its keys. Open addressing; a table half full starts afresh
// (the names handed out before are shared copies or no longer in use).
class StoredRowKeyTable
{
public:
    const QString &name(const char *bytes, qsizetype size)
    {
        quint32 hash = 2166136261u; // FNV-1a
        for (qsizetype i = 0; i < size; ++i)
            hash = (hash ^ uchar(bytes[i])) * 16777619u;
        for (quint32 probe = hash;; ++probe) {
            Slot &slot = m_slots[probe % kSlots];
            if (slot.name.isNull())
                break;
            if (slot.bytes.size() == size && std::memcmp(slot.bytes.constData(), bytes, size_t(size)) == 0)
                return slot.name;
        }
        if (m_used >= kSlots / 2) {
            for (Slot &slot : m_slots)
                slot = Slot();
            m_used = 0;
        }
        quint32 probe = hash;
        while (!m_slots[probe % kSlots].name.isNull())
            ++probe;
        Slot &slot = m_slots[probe % kSlots];
        slot.bytes = QByteArray(bytes, size);
        slot.name = QString::fromLatin1(bytes, size);
        if (slot.name.isNull()) // the empty name: not null, so the slot counts as taken
            slot.name = QLatin1String("");
        ++m_used;
        return slot.name;
    }

private:
    static constexpr quint32 kSlots = 1024;
    struct Slot
    {
        QByteArray bytes;
        QString name;
    };
    Slot m_slots[kSlots];
    quint32 m_used = 0;
};

// The name for ASCII key bytes; valid until the thread's next call.
const QString &storedRowKey(const char *bytes, qsizetype size)
{
    static thread_local StoredRowKeyTable table;
    return table.name(bytes, size);
}

quint64 storedRowLoad64(const uchar *bytes)
{
    quint64 word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

quint32 storedRowLoad32(const uchar *bytes)
{
    quint32 word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Eight bytes at a time: keys and most texts are short and ASCII. The last word
// (or, below eight bytes, a pair of four-byte words) may overlap bytes already
// looked at, which saves a loop over the tail byte by byte.
bool storedRowIsAscii(const uchar *bytes, qsizetype size)
{
    if (size >= 8) {
        quint64 high = 0;
        qsizetype i = 0;
        for (; i + 8 <= size; i += 8)
            high |= storedRowLoad64(bytes + i);
        if (i < size)
            high |= storedRowLoad64(bytes + size - 8);
        return (high & 0x8080808080808080ull) == 0;
    }
    if (size >= 4)
        return ((storedRowLoad32(bytes) | storedRowLoad32(bytes + size - 4)) & 0x80808080u) == 0;
    uchar high = 0;
    for (qsizetype i = 0; i < size; ++i)
        high |= bytes[i];
    return (high & 0x80) == 0;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF): what the
// platform's CBOR reader accepts as a text string.
bool storedRowIsUtf8(const uchar *p, qsizetype size)
{
    const uchar *end = p + size;
    while (p < end) {
        const uchar c = *p++;
        if (c < 0x80)
            continue;
        int more = 0;
        uchar low = 0x80;
        uchar high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            if (c == 0xe0)
                low = 0xa0;
            else if (c == 0xed)
                high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            if (c == 0xf0)
                low = 0x90;
            else if (c == 0xf4)
                high = 0x8f;
        } else {
            return false;
        }
        if (end - p < more || p[0] < low || p[0] > high)
            return false;
        for (int i = 1; i < more; ++i) {
            if (p[i] < 0x80 || p[i] > 0xbf)
                return false;
        }
        p += more;
    }
    return true;
}

// Stored keys are a few bytes long: words instead of a library call. The last word
// (or, below eight bytes, a pair of four-byte words) may overlap bytes already
// compared, which saves a loop over the tail byte by byte.
bool storedRowSameBytes(const char *a, const uchar *b, qsizetype size)
{
    const auto *x = reinterpret_cast<const uchar *>(a);
    if (size >= 8) {
        quint64 differ = 0;
        qsizetype i = 0;
        for (; i + 8 <= size; i += 8)
            differ |= storedRowLoad64(x + i) ^ storedRowLoad64(b + i);
        if (i < size)
            differ |= storedRowLoad64(x + size - 8) ^ storedRowLoad64(b + size - 8);
        return differ == 0;
    }
    if (size >= 4)
        return ((storedRowLoad32(x) ^ storedRowLoad32(b)) | (storedRowLoad32(x + size - 4) ^ storedRowLoad32(b + size - 4)))
               == 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (x[i] != b[i])
            return false;
    }
    return true;
}

bool storedRowKeyIs(const uchar *key, qsizetype size, const char *name)
{
    return size_t(size) == std::strlen(name) && std::memcmp(key, name, size_t(size)) == 0;
}

// Keys are a few bytes long: a plain loop beats a library call. Eight bytes at a
// time, read most significant first, compare as the bytes do.
bool storedRowKeyAfter(const uchar *previous, qsizetype previousSize, const uchar *key, qsizetype size)
{
    const qsizetype common = std::min(previousSize, size);
    qsizetype i = 0;
    for (; i + 8 <= common; i += 8) {
        const quint64 a = qFromBigEndian<quint64>(previous + i);
        const quint64 b = qFromBigEndian<quint64>(key + i);
        if (a != b)
            return a < b;
    }
    for (; i < common; ++i) {
        if (previous[i] != key[i])
            return previous[i] < key[i];
    }
    return previousSize < size;
}

// Walks the bytes once. With Build false it only checks them; with Build true it
// also makes the values, as QCborValue::fromCbor followed by toVariant would.
template <bool Build>
class StoredRowReader
{
public:
    StoredRowReader(const uchar *begin, const uchar *end) : m_p(begin), m_end(end) {}

    bool atEnd() const { return m_p == m_end; }
    qsizetype remaining() const { return m_end - m_p; }
    // Where the reader stands, and going back there to read a value again.
    const uchar *position() const { return m_p; }
    void rewind(const uchar *position) { m_p = position; }

    // The initial byte's major type and its argument; false for indefinite lengths,
    // reserved encodings and truncated data.
    Q_ALWAYS_INLINE bool head(int *major, quint64 *argument, int *info)
    {
        if (m_p >= m_end)
            return false;
        const uchar initial = *m_p++;
        *major = initial >> 5;
        *info = initial & 0x1f;
        if (*info < 24) {
            *argument = quint64(*info);
            return true;
        }
        switch (*info) {
        case 24:
            if (m_end - m_p < 1)
                return false;
            *argument = *m_p++;
            return true;
        case 25:
            if (m_end - m_p < 2)
                return false;
            *argument = qFromBigEndian<quint16>(m_p);
            m_p += 2;
            return true;
        case 26:
            if (m_end - m_p < 4)
                return false;
            *argument = qFromBigEndian<quint32>(m_p);
            m_p += 4;
            return true;
        case 27:
            if (m_end - m_p < 8)
                return false;
            *argument = qFromBigEndian<quint64>(m_p);
            m_p += 8;
            return true;
        default:
            return false;
        }
    }

    // The bytes of a definite-length string whose head was read.
    bool take(quint64 size, const uchar **bytes)
    {
        if (size > quint64(m_end - m_p))
            return false;
        *bytes = m_p;
        m_p += size;
        return true;
    }

    // A text string whose head was read; ASCII texts are taken from the name table
    // when intern is set.
    bool text(quint64 size, QString *out, bool intern)
    {
        const uchar *bytes = nullptr;
        if (!take(size, &bytes))
            return false;
        const auto length = qsizetype(size);
        const auto *chars = reinterpret_cast<const char *>(bytes);
        if (storedRowIsAscii(bytes, length)) {
            if constexpr (Build) {
                // Most texts of a row are empty; "" is empty and not null, as the
                // conversion of an empty text is.
                if (intern)
                    *out = storedRowKey(chars, length);
                else if (length == 0)
                    *out = QStringLiteral("");
                else
                    *out = QString::fromLatin1(chars, length);
            }
            return true;
        }
        if (!storedRowIsUtf8(bytes, length))
            return false;
        if constexpr (Build)
            *out = QString::fromUtf8(chars, length);
        return true;
    }

    bool value(QVariant *out, int depth)
    {
        int major = 0;
        int info = 0;
        quint64 argument = 0;
        if (depth > kStoredRowMaxDepth || !head(&major, &argument, &info))
            return false;
        switch (major) {
        case 0:
            if (argument > quint64(std::numeric_limits<qint64>::max()))
                return false;
            if constexpr (Build)
                *out = QVariant(qint64(argument));
            return true;
        case 1:
            if (argument > quint64(std::numeric_limits<qint64>::max()))
                return false;
            if constexpr (Build)
                *out = QVariant(qint64(-1) - qint64(argument));
            return true;
        case 2: {
            const uchar *bytes = nullptr;
            if (!take(argument, &bytes))
                return false;
            if constexpr (Build)
                *out = QVariant(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(argument)));
            return true;
        }
        case 3: {
            QString string;
            if (!text(argument, &string, false))
                return false;
            if constexpr (Build)
                *out = QVariant(string);
            return true;
        }
        case 4:
            return list(argument, out, depth);
        case 5: {
            QVariantMap map;
            if (!mapEntries(argument, Build ? &map : nullptr, depth + 1))
                return false;
            if constexpr (Build)
                *out = QVariant(map);
            return true;
        }
        case 7:
            return simple(info, argument, out);
        default: // tags
            return false;
        }
    }

    // A nested map: text keys only; a repeated key keeps its last value, as the
    // conversion to a variant map does.
    bool mapEntries(quint64 count, QVariantMap *out, int depth)
    {
        // Every entry takes at least two bytes: a count beyond the data is damage.
        if (count > quint64(remaining()))
            return false;
        for (quint64 i = 0; i < count; ++i) {
            int major = 0;
            int info = 0;
            quint64 argument = 0;
            QString key;
            if (!head(&major, &argument, &info) || major != 3 || !text(argument, &key, true))
                return false;
            QVariant entry;
            if (!value(&entry, depth))
                return false;
            if constexpr (Build)
                out->insert(key, entry);
        }
        return true;
    }

private:
    bool list(quint64 count, QVariant *out, int depth)
    {
        // Every entry takes at least one byte: a count beyond the data is damage.
        if (count > quint64(remaining()))
            return false;
        if constexpr (Build) {
            QVariantList entries;
            entries.resize(qsizetype(count));
            for (QVariant &entry : entries) {
                if (!value(&entry, depth + 1))
                    return false;
            }
            *out = QVariant(entries);
        } else {
            for (quint64 i = 0; i < count; ++i) {
                if (!value(out, depth + 1))
                    return false;
            }
        }
        return true;
    }

    bool simple(int info, quint64 argument, QVariant *out)
    {
        switch (info) {
        case 20:
        case 21:
            if constexpr (Build)
                *out = QVariant(info == 21);
            return true;
        case 22:
            if constexpr (Build)
                *out = QVariant::fromValue(nullptr);
            return true;
        case 23:
            if constexpr (Build)
                *out = QVariant();
            return true;
        case 26:
            if constexpr (Build) {
                const auto bits = quint32(argument);
                float number = 0.0f;
                std::memcpy(&number, &bits, sizeof number);
                *out = QVariant(double(number));
            }
            return true;
        case 27:
            if constexpr (Build) {
                double number = 0.0;
                std::memcpy(&number, &argument, sizeof number);
                *out = QVariant(number);
            }
            return true;
        default: // half floats and the other simple values
            return false;
        }
    }

    const uchar *m_p;
    const uchar *m_end;
};

// The top-level map. Keys must be ASCII and strictly ascending: the order and
// uniqueness of a variant map, so handing them out in this order is what setting
// the decoded map would do. "@ptimes" must be a map with text keys; with Build it
// goes to stamps. Every other entry's value is left to value(reader, key bytes,
// key size), which reads it. True when the data is exactly such a map.
template <bool Build>
StoredRowReader<Build> storedRowReaderOf(QByteArrayView data)
{
    const auto *begin = reinterpret_cast<const uchar *>(data.data());
    return StoredRowReader<Build>(begin, begin + data.size());
}

// The head of the top-level map: its entry count, which the data must have room for.
template <bool Build>
bool storedRowTopMap(QByteArrayView data, StoredRowReader<Build> &reader, quint64 *count)
{
    int major = 0;
    int info = 0;
    return !data.isEmpty() && reader.head(&major, count, &info) && major == 5 && *count <= quint64(reader.remaining());
}

template <bool Build, typename Stamps, typename Value>
bool storedRowEntries(QByteArrayView data, const Stamps &stamps, const Value &value)
{
    StoredRowReader<Build> reader = storedRowReaderOf<Build>(data);
    int major = 0;
    int info = 0;
    quint64 count = 0;
    if (!storedRowTopMap(data, reader, &count))
        return false;

    const uchar *previousKey = nullptr;
    qsizetype previousSize = 0;
    for (quint64 i = 0; i < count; ++i) {
        quint64 keySize = 0;
        const uchar *keyBytes = nullptr;
        if (!reader.head(&major, &keySize, &info) || major != 3 || !reader.take(keySize, &keyBytes))
            return false;
        const auto size = qsizetype(keySize);
        if (!storedRowIsAscii(keyBytes, size)
            || (previousKey && !storedRowKeyAfter(previousKey, previousSize, keyBytes, size)))
            return false;
        previousKey = keyBytes;
        previousSize = size;

        if (size > 0 && keyBytes[0] == '@' && storedRowKeyIs(keyBytes, size, kStoredRowStamps)) {
            quint64 stampCount = 0;
            QVariantMap map;
            if (!reader.head(&major, &stampCount, &info) || major != 5
                || !reader.mapEntries(stampCount, Build ? &map : nullptr, 1))
                return false;
            if constexpr (Build)
                stamps(map);
            continue;
        }
        if (!value(reader, keyBytes, size))
            return false;
    }
    return reader.atEnd();
}

template <bool Build>
bool storedRowWalk(const QByteArray &data, StoredRowShape *shape, StoredRowSink *sink)
{
    const auto stamps = [sink](const QVariantMap &map) {
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            sink->stamp(it.key(), it.value());
    };
    QVariant decoded;
    return storedRowEntries<Build>(data, stamps,
                                   [&](StoredRowReader<Build> &reader, const uchar *key, qsizetype size) {
                                       if constexpr (!Build) {
                                           if (storedRowKeyIs(key, size, kStoredRowSchema))
                                               shape->hasSchema = true;
                                       }
                                       if (!reader.value(&decoded, 1))
                                           return false;
                                       if constexpr (Build)
                                           sink->attribute(storedRowKey(reinterpret_cast<const char *>(key), size),
                                                           decoded);
                                       return true;
                                   });
}

// Hexadecimal digit values by byte; -1 for bytes that are no digit.
struct StoredRowHexTable
{
    qint8 values[256];
    constexpr StoredRowHexTable() : values()
    {
        for (int c = 0; c < 256; ++c)
            values[c] = c >= '0' && c <= '9' ? qint8(c - '0')
                        : c >= 'a' && c <= 'f' ? qint8(c - 'a' + 10)
                        : c >= 'A' && c <= 'F' ? qint8(c - 'A' + 10)
                                               : qint8(-1);
    }
};
constexpr StoredRowHexTable kStoredRowHex;

// An id written as 36 characters (8-4-4-4-12 hexadecimal digits, either case);
// false for anything else, which the variant path then reads as the platform does.
bool storedRowParseId(const uchar *p, UniqueId *out)
{
    static constexpr int kDigitAt[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    if (p[8] != '-' || p[13] != '-' || p[18] != '-' || p[23] != '-')
        return false;
    uchar bytes[16];
    int bad = 0;
    for (int i = 0; i < 16; ++i) {
        const int high = kStoredRowHex.values[p[kDigitAt[i]]];
        const int low = kStoredRowHex.values[p[kDigitAt[i] + 1]];
        bad |= high | low;
        bytes[i] = uchar(high << 4 | low);
    }
    if (bad < 0)
        return false;
    *out = UniqueId(QUuid::fromRfc4122(QByteArrayView(bytes, 16)));
    return true;
}

// The same few ids (no object, the design layer, the object type) fill most
// links of a file: each thread remembers the last two it read.
bool storedRowId(const uchar *p, qsizetype size, UniqueId *out)
{
    struct Memo
    {
        uchar text[36];
        UniqueId id;
        bool valid = false;
    };
    static thread_local Memo memo[2];
    if (size != 36)
        return false;
    for (Memo &m : memo) {
        if (m.valid && storedRowSameBytes(reinterpret_cast<const char *>(m.text), p, 36)) {
            *out = m.id;
            return true;
        }
    }
    if (!storedRowParseId(p, out))
        return false;
    memo[1] = memo[0];
    std::memcpy(memo[0].text, p, 36);
    memo[0].id = *out;
    memo[0].valid = true;
    return true;
}

// The value of one attribute in the form its receiver asked for, when the bytes
// hold exactly that form; anything else is rewound and read as a variant.
class StoredRowTyped
{
public:
    explicit StoredRowTyped(StoredRowReader<true> &reader) : m_reader(reader) {}

    bool value(StoredRowTarget::Choice choice, StoredRowTarget &target)
    {
        using Kind = StoredRowTarget::Kind;
        const Kind kind = choice.kind;
        const qint32 slot = choice.slot;
        const uchar *start = m_reader.position();
        if (kind == Kind::Skip) {
            StoredRowReader<false> check(start, start + m_reader.remaining());
            QVariant none;
            if (!check.value(&none, 1))
                return false;
            m_reader.rewind(check.position());
            return true;
        }
        int major = 0;
        int info = 0;
        quint64 argument = 0;
        if (!m_reader.head(&major, &argument, &info))
            return false;
        switch (kind) {
        case Kind::Double:
            if (double d = 0.0; number(major, info, argument, &d)) {
                target.takeDouble(slot, d);
                return true;
            }
            break;
        case Kind::Int:
            if (major == 0 && argument <= quint64(std::numeric_limits<qint32>::max())) {
                target.takeInt(slot, qint32(argument));
                return true;
            }
            if (major == 1 && argument <= quint64(std::numeric_limits<qint32>::max())) {
                target.takeInt(slot, qint32(-1 - qint64(argument)));
                return true;
            }
            break;
        case Kind::Bool:
            if (major == 7 && (info == 20 || info == 21)) {
                target.takeBool(slot, info == 21);
                return true;
            }
            break;
        case Kind::Text:
            if (major == 3) {
                QString text;
                if (!m_reader.text(argument, &text, false))
                    return false;
                target.takeText(slot, std::move(text));
                return true;
            }
            break;
        case Kind::Id:
            if (major == 3 && argument == 36) {
                const uchar *bytes = nullptr;
                UniqueId id;
                if (m_reader.take(argument, &bytes) && storedRowId(bytes, 36, &id)) {
                    target.takeId(slot, id);
                    return true;
                }
            }
            break;
        case Kind::Vector:
            if (glm::dvec3 v; major == 4 && argument == 3 && vector(&v)) {
                target.takeVector(slot, v);
                return true;
            }
            break;
        case Kind::VectorList: {
            std::vector<glm::dvec3> list;
            const auto vectorItem = [this](glm::dvec3 &v) {
                int itemMajor = 0;
                int itemInfo = 0;
                quint64 count = 0;
                return m_reader.head(&itemMajor, &count, &itemInfo) && itemMajor == 4 && count == 3 && vector(&v);
            };
            if (listOf(major, argument, &list, vectorItem)) {
                target.takeVectors(slot, std::move(list));
                return true;
            }
            break;
        }
        case Kind::DoubleList: {
            std::vector<double> list;
            if (listOf(major, argument, &list, [this](double &d) { return exactDouble(&d); })) {
                target.takeDoubles(slot, std::move(list));
                return true;
            }
            break;
        }
        case Kind::Skip:
        case Kind::Variant:
            break;
        }
        m_reader.rewind(start);
        QVariant value;
        if (!m_reader.value(&value, 1))
            return false;
        target.takeVariant(slot, value);
        return true;
    }

private:
    // A number read from its head as the variant of it would give it as a double.
    static bool number(int major, int info, quint64 argument, double *out)
    {
        if ((major == 0 || major == 1) && argument <= quint64(std::numeric_limits<qint64>::max())) {
            *out = major == 0 ? double(qint64(argument)) : double(qint64(-1) - qint64(argument));
            return true;
        }
        if (major == 7 && info == 27) {
            std::memcpy(out, &argument, sizeof *out);
            return true;
        }
        if (major == 7 && info == 26) {
            const auto bits = quint32(argument);
            float f = 0.0f;
            std::memcpy(&f, &bits, sizeof f);
            *out = double(f);
            return true;
        }
        return false;
    }

    // A list whose every item item() reads; false (and the caller rewinds) when
    // the value is no list or an item is in another form.
    template <typename T, typename Item>
    bool listOf(int major, quint64 argument, std::vector<T> *out, const Item &item)
    {
        if (major != 4 || argument > quint64(m_reader.remaining()))
            return false;
        out->resize(static_cast<size_t>(argument));
        for (T &entry : *out) {
            if (!item(entry))
                return false;
        }
        return true;
    }

    // The next item when it is a double in eight bytes.
    bool exactDouble(double *out)
    {
        int major = 0;
        int info = 0;
        quint64 argument = 0;
        if (!m_reader.head(&major, &argument, &info) || major != 7 || info != 27)
            return false;
        std::memcpy(out, &argument, sizeof *out);
        return true;
    }

    bool vector(glm::dvec3 *out)
    {
        // Saved vectors are three doubles of eight bytes: one look at their heads.
        const uchar *p = m_reader.position();
        if (m_reader.remaining() >= 27 && p[0] == 0xfb && p[9] == 0xfb && p[18] == 0xfb) {
            out->x = storedRowDouble(p + 1);
            out->y = storedRowDouble(p + 10);
            out->z = storedRowDouble(p + 19);
            m_reader.rewind(p + 27);
            return true;
        }
        return exactDouble(&out->x) && exactDouble(&out->y) && exactDouble(&out->z);
    }

    static double storedRowDouble(const uchar *bytes)
    {
        const quint64 bits = qFromBigEndian<quint64>(bytes);
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    StoredRowReader<true> &m_reader;
};

} // namespace

bool readStoredRowId(QByteArrayView text, UniqueId *id)
{
    // A row's own id comes once: remembering it would only push the links' ids out.
    return text.size() == 36 && storedRowParseId(reinterpret_cast<const uchar *>(text.data()), id);
}

bool applyStoredRow(QByteArrayView data, StoredRowTarget &target, StoredRowPlan &plan, StoredRowShape *shape)
{
    using Entry = StoredRowPlan::Entry;
    *shape = StoredRowShape();
    StoredRowReader<true> reader = storedRowReaderOf<true>(data);
    int major = 0;
    int info = 0;
    quint64 count = 0;
    if (!storedRowTopMap(data, reader, &count))
        return false;

    std::vector<Entry> &entries = plan.entries;
    const uchar *previousKey = nullptr;
    qsizetype previousSize = 0;
    // The key before this one is the plan's entry before this position.
    bool previousInPlan = true;
    for (quint64 i = 0; i < count; ++i) {
        const uchar *keyStart = reader.position();
        Entry *entry = i < entries.size() ? &entries[size_t(i)] : nullptr;
        const uchar *keyBytes = nullptr;
        qsizetype size = 0;
        if (entry && entry->storedSize > 0 && qsizetype(entry->storedSize) <= reader.remaining()
            && storedRowSameBytes(entry->stored, keyStart, entry->storedSize)) {
            reader.rewind(keyStart + entry->storedSize);
            size = entry->keySize;
            keyBytes = keyStart + (entry->storedSize - entry->keySize);
            if (!entry->ordered || !previousInPlan) {
                if (previousKey && !storedRowKeyAfter(previousKey, previousSize, keyBytes, size))
                    return false;
                entry->ordered = previousInPlan;
            }
            previousInPlan = true;
        } else {
            quint64 keySize = 0;
            if (!reader.head(&major, &keySize, &info) || major != 3 || !reader.take(keySize, &keyBytes))
                return false;
            size = qsizetype(keySize);
            if (!storedRowIsAscii(keyBytes, size)
                || (previousKey && !storedRowKeyAfter(previousKey, previousSize, keyBytes, size)))
                return false;
            const qsizetype stored = reader.position() - keyStart;
            if (!entry) {
                entries.resize(size_t(i) + 1);
                entry = &entries.back();
            }
            if (i + 1 < entries.size())
                entries[size_t(i) + 1].ordered = false;
            entry->role = storedRowKeyIs(keyBytes, size, kStoredRowStamps) ? Entry::Role::Stamps
                          : storedRowKeyIs(keyBytes, size, kStoredRowSchema) ? Entry::Role::Schema
                                                                             : Entry::Role::Value;
            entry->choice = entry->role == Entry::Role::Stamps
                                ? StoredRowTarget::Choice()
                                : target.select(QByteArrayView(reinterpret_cast<const char *>(keyBytes), size));
            if (stored <= StoredRowPlan::kMaxStoredKey) {
                std::memcpy(entry->stored, keyStart, size_t(stored));
                entry->storedSize = quint8(stored);
                entry->keySize = quint8(size);
                entry->ordered = previousInPlan;
                previousInPlan = true;
            } else { // never matches: this position is looked at afresh each time
                entry->storedSize = 0;
                previousInPlan = false;
            }
        }
        previousKey = keyBytes;
        previousSize = size;

        if (entry->role == Entry::Role::Stamps) {
            quint64 stampCount = 0;
            QVariantMap map;
            if (!reader.head(&major, &stampCount, &info) || major != 5 || !reader.mapEntries(stampCount, &map, 1))
                return false;
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                target.stamp(it.key(), it.value());
            continue;
        }
        if (entry->role == Entry::Role::Schema)
            shape->hasSchema = true;
        if (!StoredRowTyped(reader).value(entry->choice, target))
            return false;
    }
    return reader.atEnd();
}

bool scanStoredRow(const QByteArray &data, StoredRowShape *shape)
{
    *shape = StoredRowShape();
    return storedRowWalk<false>(data, shape, nullptr);
}

void readStoredRow(const QByteArray &data, StoredRowSink &sink)
{
    (void)storedRowWalk<true>(data, nullptr, &sink);
}

} // namespace Vorn
