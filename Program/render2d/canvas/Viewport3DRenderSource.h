#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QSize>
#include <QString>

#include <glm/vec3.hpp>

#include <functional>

class QWidget;

namespace Vorn {

class Canvas2DView;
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

// ViewportCameraEditHooks: where an interactive camera editor reports: every
// camera change (angles in degrees, the target in model coordinates), and the
// user's request to keep or to drop the edit.
struct ViewportCameraEditHooks
{
    std::function<void(double yawDeg, double pitchDeg, double dist, const glm::dvec3 &target, bool ortho)> edited;
    std::function<void()> done;
    std::function<void()> escape;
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
    // createCameraEditor: a new interactive 3D view, a child of `parent`,
    // showing the scene with the viewport's camera and reporting the camera
    // the user orbits to `hooks`; `fallbackCanvas` feeds it when the source's
    // own 3D view has no canvas. Null when the source has no 3D view.
    virtual QWidget *createCameraEditor(Viewport *viewport, QWidget *parent, Canvas2DView *fallbackCanvas,
                                        const ViewportCameraEditHooks &hooks)
    {
        (void)viewport;
        (void)parent;
        (void)fallbackCanvas;
        (void)hooks;
        return nullptr;
    }
};

} // namespace Vorn
