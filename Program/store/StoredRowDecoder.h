#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

class UniqueId;

// Receives the decoded values of one stored object row, in stored order: each
// attribute, and each entry of its "@ptimes" stamps (that key itself never comes
// out as an attribute). Values are what the platform's CBOR-to-variant conversion
// makes of them.
class StoredRowSink
{
public:
    virtual ~StoredRowSink() = default;
    virtual void attribute(const QString &name, const QVariant &value) = 0;
    virtual void stamp(const QString &name, const QVariant &value) = 0;
};

// The decoder of the form every save writes, working on the bytes without a CBOR
// tree or an attribute map in between: one definite-length CBOR map with ASCII
// text keys in strictly ascending order (so no key twice) and no trailing bytes,
// whose values are numbers, texts, byte strings, booleans, null, undefined, and
// lists and maps of those, and whose "@ptimes" is a map with text keys.
//
// scanStoredRow checks that form without building anything; rows it refuses (JSON
// rows, empty or damaged data, tags, half floats, ...) belong to the general decoder
// (DocumentStore::parseRow), which gives the same result the long way round.
// readStoredRow must only be given data that scanStoredRow accepted. Both are
// reentrant; each thread keeps its own table of key names.
struct StoredRowShape
{
    // The row carries "InstanceSchema": dynamic attributes must exist before its
    // values are set.
    bool hasSchema = false;
};
[[nodiscard]] bool scanStoredRow(const QByteArray &data, StoredRowShape *shape);
void readStoredRow(const QByteArray &data, StoredRowSink &sink);

// StoredRowTarget: receives the values of one row in the form every save writes,
// in stored order, each in the form its receiver asked for: select() names the
// receiver of the next value and the form it takes, then exactly one take...()
// call hands the value over. A value whose bytes are not in that form comes as
// the variant the platform's conversion makes of it, as do all values of the
// Variant kind; so each typed form must mean what the receiver's variant
// conversion would make of the same bytes. Skip checks the value and hands
// nothing over. Stamps come as in StoredRowSink.
class StoredRowTarget
{
public:
    enum class Kind : quint8 { Skip, Variant, Double, Int, Bool, Text, Id, Vector, VectorList, DoubleList };

    virtual ~StoredRowTarget() = default;
    // key: ASCII bytes, valid during the call.
    virtual Kind select(QByteArrayView key) = 0;
    virtual void takeVariant(const QVariant &value) = 0;
    virtual void takeDouble(double value) = 0;          // any number
    virtual void takeInt(qint32 value) = 0;             // an integer in the 32-bit range
    virtual void takeBool(bool value) = 0;              // true or false
    virtual void takeText(QString value) = 0;           // a text
    virtual void takeId(const UniqueId &id) = 0;        // a text of an id in 36 characters
    virtual void takeVector(const glm::dvec3 &value) = 0;                // a list of three doubles
    virtual void takeVectors(std::vector<glm::dvec3> value) = 0;         // a list of such lists
    virtual void takeDoubles(std::vector<double> value) = 0;             // a list of doubles
    virtual void stamp(const QString &name, const QVariant &value) = 0;
};

// readStoredRowId: an id written as 36 characters (8-4-4-4-12 hexadecimal digits,
// either case), as UniqueId::fromString reads it; false for any other text, which
// the caller then leaves to UniqueId::fromString.
[[nodiscard]] bool readStoredRowId(QByteArrayView text, UniqueId *id);

// applyStoredRow: walks data once, checking it as scanStoredRow does while it
// hands the values to target. False for data that scanStoredRow refuses; the
// target may then have taken part of the values already.
[[nodiscard]] bool applyStoredRow(QByteArrayView data, StoredRowTarget &target);

} // namespace Vorn
