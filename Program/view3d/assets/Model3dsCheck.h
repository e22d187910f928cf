#pragma once

#include <QByteArray>
#include <QString>

namespace Vorn {

// check3dsChunks: whether the chunks of a 3DS file can be handed to the model
// importer. The importer trusts the 32-bit key count of a keyframe track and
// reserves room for that many keys before it reads one, so a few damaged
// bytes ask for tens of gigabytes. Every track that the chunk tree reaches
// must hold the keys it declares (at least six bytes each). Chunks are read
// as far as they lie within their parent; nesting deeper than 64 is refused.
// False with a reason otherwise.
[[nodiscard]] bool check3dsChunks(const QByteArray &bytes, QString *why);

} // namespace Vorn
