#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace Vorn {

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

} // namespace Vorn
