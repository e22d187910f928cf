#pragma once

#include <QRectF>

#include <algorithm>
#include <cstddef>

namespace Vorn {

// framePrefetch: asks for the cache lines of [data, data + bytes) ahead of use.
// The passes of a frame walk thousands of tiles and records spread over the
// heap, and their steady frames are bound by fetching them, not by work.
inline void framePrefetch(const void *data, size_t bytes)
{
#if defined(__GNUC__)
    const char *p = static_cast<const char *>(data);
    for (size_t line = 0; line < bytes; line += 64)
        __builtin_prefetch(p + line);
#else
    (void)data;
    (void)bytes;
#endif
}

// How many entries ahead the walks ask for.
inline constexpr size_t kFramePrefetchAhead = 8;

// frameMeets: the closed overlap test of the visible-tile query and culling.
inline bool frameMeets(const QRectF &b, const QRectF &v)
{
    return b.x() <= v.x() + v.width() && b.x() + b.width() >= v.x() && b.y() <= v.y() + v.height()
        && b.y() + b.height() >= v.y();
}

// frameTooSmall: less than one logical pixel across on screen.
inline bool frameTooSmall(const QRectF &bounds, double zoom)
{
    return std::max(bounds.width(), bounds.height()) * zoom < 1.0;
}

} // namespace Vorn
