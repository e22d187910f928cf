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
// receiver of the next value (a slot number of the target's own) and the form it
// takes, then exactly one take...() call hands the value over to that slot. A
// value whose bytes are not in that form comes as the variant the platform's
// conversion makes of it, as do all values of the Variant kind; so each typed
// form must mean what the receiver's variant conversion would make of the same
// bytes. Skip checks the value and hands nothing over. Stamps come as in
// StoredRowSink.
class StoredRowTarget
{
public:
    enum class Kind : quint8 { Skip, Variant, Double, Int, Bool, Text, Id, Vector, VectorList, DoubleList };
    struct Choice
    {
        Kind kind = Kind::Skip;
        qint32 slot = -1;
    };

    virtual ~StoredRowTarget() = default;
    // key: ASCII bytes, valid during the call.
    virtual Choice select(QByteArrayView key) = 0;
    virtual void takeVariant(qint32 slot, const QVariant &value) = 0;
    virtual void takeDouble(qint32 slot, double value) = 0;          // any number
    virtual void takeInt(qint32 slot, qint32 value) = 0;             // an integer in the 32-bit range
    virtual void takeBool(qint32 slot, bool value) = 0;              // true or false
    virtual void takeText(qint32 slot, QString value) = 0;           // a text
    virtual void takeId(qint32 slot, const UniqueId &id) = 0;        // a text of an id in 36 characters
    virtual void takeVector(qint32 slot, const glm::dvec3 &value) = 0;        // a list of three doubles
    virtual void takeVectors(qint32 slot, std::vector<glm::dvec3> value) = 0; // a list of such lists
    virtual void takeDoubles(qint32 slot, std::vector<double> value) = 0;     // a list of doubles
    virtual void stamp(const QString &name, const QVariant &value) = 0;
};

// StoredRowPlan: the keys of the last row read with it, by position, each with the
// choice its target made, the stored bytes of the key and whether it was checked
// to follow the key before it. Rows of one kind list the same keys in the same
// order, so a key whose bytes are those of its position in the plan needs neither
// the target's select() nor the checks of its characters and order: the plan only
// takes keys that passed them. A key that differs is checked and selected as
// usual, and takes its place in the plan. Use one plan for rows whose target
// chooses alike for alike keys (one object class, one thread).
class StoredRowPlan
{
public:
    // Longer keys are always checked and selected.
    static constexpr int kMaxStoredKey = 46;

    struct Entry
    {
        char stored[kMaxStoredKey]; // the key's head and bytes as stored
        quint8 storedSize = 0; // 0: matches no key
        quint8 keySize = 0;
        bool ordered = false; // checked to follow the entry before it
        StoredRowTarget::Choice choice;
        enum class Role : quint8 { Value, Stamps, Schema } role = Role::Value;
    };

    std::vector<Entry> entries;
};

// readStoredRowId: an id written as 36 characters (8-4-4-4-12 hexadecimal digits,
// either case), as UniqueId::fromString reads it; false for any other text, which
// the caller then leaves to UniqueId::fromString.
[[nodiscard]] bool readStoredRowId(QByteArrayView text, UniqueId *id);

// applyStoredRow: walks data once, checking it as scanStoredRow does while it
// hands the values to target, with plan (see StoredRowPlan) saving the work on
// keys the last row had at the same place. False for data that scanStoredRow
// refuses; the target may then have taken part of the values already. Sets
// shape as scanStoredRow does.
[[nodiscard]] bool applyStoredRow(QByteArrayView data, StoredRowTarget &target, StoredRowPlan &plan,
                                  StoredRowShape *shape);

} // namespace Vorn
