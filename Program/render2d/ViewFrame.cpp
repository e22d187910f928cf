#include "render2d/ViewFrame.h"

#include "render2d/Camera2D.h"

#include <algorithm>

namespace Vorn {

void ViewFrame::setCamera3D(double yawDegrees, double pitchDegrees, double cameraDistance,
                            const double cameraTarget[3], bool isOrthographic)
{
    yaw = yawDegrees;
    pitch = pitchDegrees;
    distance = std::max(cameraDistance, 1e-6);
    std::copy(cameraTarget, cameraTarget + 3, target);
    orthographic = isOrthographic;
}

ViewFrame ViewFrame::fromCamera2D(const Camera2D &camera)
{
    ViewFrame frame;
    frame.kind = 0;
    frame.viewWidth = camera.viewportWidth;
    frame.viewHeight = camera.viewportHeight;
    frame.yaw = -camera.rotation * 57.29577951308232;
    frame.pitch = -90.0;
    // A zero zoom would give an infinite distance; use the smallest visible height instead.
    const double visible = camera.zoom > 1e-12 ? camera.zoom * kVisibleHeightPerDistance : 8.284271247461901e-13;
    const double h = frame.viewHeight > 0.0 ? frame.viewHeight : 1.0;
    frame.distance = h / visible;
    frame.target[0] = camera.center.x();
    frame.target[1] = camera.center.y();
    frame.target[2] = 0.0;
    frame.orthographic = true;
    return frame;
}

ViewFrame::Camera2DParameters ViewFrame::canvasParameters() const
{
    Camera2DParameters p;
    p.centre = QPointF(target[0], target[1]);
    double k = kVisibleHeightPerDistance * distance;
    if (viewHeight > 0.0)
        k /= viewHeight;
    p.zoom = k > 1e-12 ? 1.0 / k : 1.0;
    p.rotation = -yaw * 0.017453292519943295;
    return p;
}

ViewFrame::Camera3DParameters ViewFrame::topViewCamera() const
{
    Camera3DParameters p;
    p.yaw = yaw;
    p.pitch = -90.0;
    p.distance = distance;
    std::copy(target, target + 3, p.target);
    p.orthographic = true;
    return p;
}

} // namespace Vorn
