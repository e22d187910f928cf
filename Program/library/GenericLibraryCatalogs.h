#pragma once

#include <QByteArray>

namespace Vorn {

class UserLibraryStore;
struct SpeakerProfile;

// The built-in generic equipment a user library offers without imported data:
// 80 straight-truss rows (four cross-sections in twenty lengths) and 11
// loudspeaker rows (line arrays, subwoofers, point sources, flybars), each a
// row whose geometry JSON is the equipment profile. Writing is an upsert by
// id, so running again updates the rows in place and keeps the user's
// folders, colours and tags. The number of rows written; at the first failed
// write the count so far, or -1 when none was written (and for a null store).
int installGenericTrussCatalog(UserLibraryStore *store);
int installGenericSpeakerCatalog(UserLibraryStore *store);

// The front view of a cabinet drawn into a 256-pixel transparent PNG.
QByteArray genericSpeakerThumbnail(const SpeakerProfile &profile);

} // namespace Vorn
