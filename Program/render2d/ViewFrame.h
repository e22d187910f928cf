#pragma once

#include <QPointF>

namespace Vorn {

struct Camera2D;

// ViewFrame: the value through which the view host hands one view between the
// 2D canvas camera and the straight-down 3D orbit camera, so that a switch
// shows the same place at the same scale. The 3D camera's vertical field of
// view is 45 degrees: at distance D it shows D * 2 tan(22.5 deg) scene units.
struct ViewFrame
{
    static constexpr double kVisibleHeightPerDistance = 0.8284271247461902;

    struct Camera2DParameters
    {
        QPointF centre;
        double zoom = 1.0;
        double rotation = 0.0; // radians
    };

    struct Camera3DParameters
    {
        double yaw = 0.0;
        double pitch = -90.0;
        double distance = 1.0;
        double target[3] = {0.0, 0.0, 0.0};
        bool orthographic = true;
    };

    qint32 kind = 0; // 0 = last used for 2D, 1 = for 3D
    double viewWidth = 0.0;
    double viewHeight = 0.0;
    double yaw = 0.0;     // degrees
    double pitch = -90.0; // degrees; -90 looks straight down
    double distance = 10000.0;
    double target[3] = {0.0, 0.0, 0.0};
    bool orthographic = true;

    // setCamera3D: store a 3D camera as read from the viewport; the distance
    // is kept at least 1e-6. kind and view size stay.
    void setCamera3D(double yawDegrees, double pitchDegrees, double cameraDistance, const double cameraTarget[3],
                     bool isOrthographic);
    // fromCamera2D: the straight-down 3D camera showing what the 2D camera shows.
    [[nodiscard]] static ViewFrame fromCamera2D(const Camera2D &camera);
    // canvasParameters: the 2D camera showing what this frame shows.
    [[nodiscard]] Camera2DParameters canvasParameters() const;
    // topViewCamera: what to restore in the 3D viewport; always straight
    // down and orthographic.
    [[nodiscard]] Camera3DParameters topViewCamera() const;
};

} // namespace Vorn
