#pragma once

#include "store/AssetRecord.h"

#include <memory>

namespace Vorn {

class LibraryAsset;

// StashedAsset: an asset taken out of the document by an undoable deletion, with
// its registry record, kept in memory so that undo can bring it back.
struct StashedAsset
{
    AssetRecord record;
    std::shared_ptr<LibraryAsset> asset;
};

} // namespace Vorn
