#pragma once

#include <QtGlobal>

namespace Vorn {

// DrawBucket: the ten blocks of a 2D frame's render pass, in drawing order.
enum class DrawBucket : qint32 {
    GridBackground = 0,
    OpaqueTileFills = 1,
    OpaqueTileStrokes = 2,
    TranslucentTileFills = 3,
    TranslucentTileStrokes = 4,
    TextureTextGradient = 5,
    OverlayChrome = 6,
    SelectionHighlight = 7,
    ProjectionDepthPrepass = 8,
    ProjectionInk = 9,
};

inline constexpr int kDrawBucketCount = 10;

// DrawBucketStats: what one bucket cost in a frame.
struct DrawBucketStats
{
    qint32 drawCalls = 0;
    qint32 triangles = 0;
    qint64 nanoseconds = 0;
};

} // namespace Vorn
