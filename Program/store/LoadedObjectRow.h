#pragma once

#include "store/DocumentStore.h"
#include "store/StoredRowDecoder.h"

#include <memory>

namespace Vorn {

class DocumentObject;

// One objects row on its way into its object during a load. Rows in the form every
// save writes are only checked while the rows are decoded (on the pool) and turned
// into values while they are applied, straight from their bytes, so no attribute
// map is built in between; the rare other rows go through the general row decoder
// (DocumentStore::parseRow) and are applied from its maps.
class LoadedObjectRow
{
public:
    // Pure; runs on a pool thread.
    void decode(const DocumentStore::RawRow &raw);
    // Creates the row's dynamic attributes, sets its values and stamps; touches only
    // the object, which must be in no document. raw is the row decode() was given.
    void apply(DocumentObject *object, const DocumentStore::RawRow &raw) const;

private:
    StoredRowShape m_shape;
    std::unique_ptr<DocumentStore::ParsedRow> m_general;
};

} // namespace Vorn
