#pragma once

namespace Vorn {
class Asset;
class Document;
} // namespace Vorn

namespace Vorn::Ops {

// newTitleBlockPart: "New Title Block Part", one undo step: an empty asset
// named "Title Block Part" and marked as a part of title blocks, for the user
// to draw in. Null without a document.
Asset *newTitleBlockPart(Document *document);

} // namespace Vorn::Ops
