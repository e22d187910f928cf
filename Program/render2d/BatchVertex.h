#pragma once

namespace Vorn {

// FillBatchVertex: a baked fill vertex (28 bytes): world position, depth and
// straight RGBA colour. A negative depth -(k + 1) names slot k, whose real
// depth the batched shaders read from the depth table; 0 or more is used as is.
struct FillBatchVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// StrokeBatchVertex: a baked stroke vertex (52 bytes): the segment fields of
// StrokeVertex plus colour, half width in device pixels and depth (coded as
// for fills).
struct StrokeBatchVertex
{
    float segA[2] = {0.0f, 0.0f};
    float segB[2] = {0.0f, 0.0f};
    float endSel = 0.0f;
    float side = 0.0f;
    float arc = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    float halfWidthPx = 0.0f;
    float depth = 0.0f;
};

static_assert(sizeof(FillBatchVertex) == 28, "batched fill shaders read 28-byte vertices");
static_assert(sizeof(StrokeBatchVertex) == 52, "batched stroke shaders read 52-byte vertices");

} // namespace Vorn
