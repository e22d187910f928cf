#pragma once

namespace Vorn {

// StrokeVertex: one vertex of a stroke mesh, laid out for the stroke shaders
// (28 bytes, seven floats back to back). A vertex carries both ends of its
// segment so that the vertex shader can widen the segment in device pixels:
// the mesh never depends on the stroke width or the zoom.
struct StrokeVertex
{
    float segA[2] = {0.0f, 0.0f}; // segment start, world units
    float segB[2] = {0.0f, 0.0f}; // segment end, world units
    float endSel = 0.0f;          // 0: vertex sits at segA, 1: at segB
    float side = 0.0f;            // -1 / +1: pushed to that side by half the width; 0: on the centre line
    float arc = 0.0f;             // distance from the subpath start to the vertex's end, world units

    friend bool operator==(const StrokeVertex &, const StrokeVertex &) = default;
};

static_assert(sizeof(StrokeVertex) == 28, "the stroke shaders read 28-byte vertices");

} // namespace Vorn
