#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QSize>
#include <QString>

namespace Vorn {

class Viewport;
struct ViewportScopeSnapshot;

// ViewportLineArt: the projected hidden-line edges of a 3D sheet viewport, in
// its paper frame (the camera's view centre at the origin, y down), or the
// reason there are none.
struct ViewportLineArt
{
    QList<QLineF> segments;
    // Per segment, in the same order: its colour (with alpha) and its line
    // weight (1 for a plain edge).
    QList<QColor> colors;
    QList<float> weights;
    bool ok = false;
    QString message;
};

// Viewport3DRenderSource: what sheet viewports of source kind "3d" render
// through. The 3D view sits above the canvas, so the application installs
// its source on the canvas views (setViewport3DSource); the canvas never
// includes the 3D view.
class Viewport3DRenderSource
{
public:
    virtual ~Viewport3DRenderSource() = default;
    virtual QImage renderImage(Viewport *viewport, const QSize &size) = 0;
    virtual ViewportLineArt computeLineArt(Viewport *viewport) = 0;
    virtual ViewportScopeSnapshot computeScopeSnapshot(Viewport *viewport) = 0;
};

} // namespace Vorn
