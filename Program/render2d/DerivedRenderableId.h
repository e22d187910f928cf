#pragma once

#include "scene/data/UniqueId.h"

namespace Vorn {

// derivedRenderableId: the id of an extra renderable of an object: the
// object's id with the first 32-bit field of its uuid XOR-ed with `salt`. The
// same object and salt always give the same id, so the renderables of an
// object can be found again after any rebuild.
inline UniqueId derivedRenderableId(const UniqueId &id, quint32 salt)
{
    QUuid uuid = id.toUuid();
    uuid.data1 ^= salt;
    return UniqueId(uuid);
}

// The salts of the leader and data tag renderables.
inline constexpr quint32 kLeaderLineSalt = 0x1ead5701u;
inline constexpr quint32 kLeaderMarkerSalt = 0x1ead5702u;
inline constexpr quint32 kDetachedFrameSalt = 0x1ead5703u;
inline constexpr quint32 kDetachedMarkerSalt = 0xd47a6eecu;

} // namespace Vorn
