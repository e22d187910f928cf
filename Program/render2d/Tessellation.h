#pragma once

#include "render2d/StrokeVertex.h"

#include <QList>
#include <QPolygonF>
#include <QRectF>

class QPainterPath;

namespace Vorn {

// FillGeometry: a solid fill as an indexed triangle list. Vertices are x, y
// float pairs in world units; three 32-bit indices per triangle.
struct FillGeometry
{
    QList<float> vertices;
    QList<quint32> indices;
};
using FillMesh = FillGeometry;

// StencilFillGeometry: a fill as one triangle fan per ring, meant for
// stencil-invert then cover drawing (even-odd), with the bounds that the
// cover quad spans.
struct StencilFillGeometry
{
    QList<float> vertices;
    QList<quint32> indices;
    QRectF bounds;
};

// StrokeGeometry: segment quads and round joins of an outline, widened to the
// stroke width only in the vertex shader.
struct StrokeGeometry
{
    QList<StrokeVertex> vertices;
    QList<quint32> indices;
};
using StrokeMesh = StrokeGeometry;

// The four builders below are pure and reentrant: the renderer runs them for
// many renderables at once on pool threads.

// triangulateFill: the path's fill (its own fill rule) as triangles, through
// Qt's path triangulator. Large outlines are scaled about their centre to at
// most 8192 units first (the triangulator works on a fixed-point grid) and the
// vertices mapped back to world coordinates.
[[nodiscard]] FillGeometry triangulateFill(const QPainterPath &path);

// buildStencilFill: every flattened ring of three or more points as a fan from
// its first point; bounds are the whole path's bounding rectangle.
[[nodiscard]] StencilFillGeometry buildStencilFill(const QPainterPath &path);

// buildStrokeGeometry: every flattened, simplified subpath as one quad per
// segment of positive length, with round joins where it turns by more than
// about 8 degrees (and at the closing corner of closed subpaths). Open ends
// are square-cut at the end points; there are no caps.
[[nodiscard]] StrokeGeometry buildStrokeGeometry(const QPainterPath &path);

// stencilCoverQuad: the corners of a stencil fill's bounds as floats, in the
// triangle-strip order the cover pass draws: (x, y), (x + w, y), (x, y + h),
// (x + w, y + h).
void stencilCoverQuad(const QRectF &bounds, float corners[4][2]);

// simplifyPolyline: Douglas-Peucker with tolerance min(0.3 % of the bounding
// diagonal, 2 world units); keeps the first and last point.
[[nodiscard]] QPolygonF simplifyPolyline(const QPolygonF &polygon);

} // namespace Vorn
