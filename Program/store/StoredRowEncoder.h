#pragma once

#include <QByteArray>
#include <QVariantMap>

namespace Vorn {

// The data of one objects row: the state map as one CBOR map, byte for byte what
// QCborValue::fromVariant(state).toCbor() writes, streamed without building the
// CBOR tree first. Values of kinds other than numbers, booleans, texts, byte
// strings, null, undefined, lists and maps go through that conversion one by one.
QByteArray encodeStoredRow(const QVariantMap &state);

} // namespace Vorn
