#include "render2d/Renderable2D.h"

namespace Vorn {

namespace {

// The fill of a record with a centre is closed through that point (the
// sector of an arc); the stroke keeps following the open outline.
QPainterPath tessellationRenderableFillOutline(const Renderable2D &r)
{
    if (!r.hasCenter)
        return r.path;
    QPainterPath outline = r.path;
    outline.lineTo(r.center);
    outline.closeSubpath();
    return outline;
}

} // namespace

bool Renderable2D::tessellate()
{
    if (fillMode == 1) {
        solidFill = triangulateFill(tessellationRenderableFillOutline(*this));
        stencilFill = StencilFillGeometry();
    } else if (fillMode == 3) {
        stencilFill = buildStencilFill(tessellationRenderableFillOutline(*this));
        solidFill = FillGeometry();
    } else {
        stencilFill = StencilFillGeometry(); // bounds (0, 0, 0, 0)
        solidFill = FillGeometry();
    }

    strokeMesh = strokeEnabled ? buildStrokeGeometry(path) : StrokeGeometry();

    geometryDirty = false;
    stencilIndexCount = qint32(stencilFill.indices.size());
    strokeIndexCount = qint32(strokeMesh.indices.size());
    stencilCoverQuad(stencilFill.bounds, coverQuad);
    gpuDirty = true;
    return true;
}

} // namespace Vorn
