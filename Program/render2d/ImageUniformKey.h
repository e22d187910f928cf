#pragma once

#include <QHashFunctions>

namespace Vorn {

// ImageUniformKey: what a textured draw needs in its uniform slot; draws with
// equal keys in one frame share a slot. mode 2 = not lifted, 3 = lifted.
struct ImageUniformKey
{
    quint8 mode = 2;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;
    float depth = 0.0f;

    friend bool operator==(const ImageUniformKey &, const ImageUniformKey &) = default;
};

inline size_t qHash(const ImageUniformKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.mode, key.red, key.green, key.blue, key.alpha, key.depth);
}

} // namespace Vorn
