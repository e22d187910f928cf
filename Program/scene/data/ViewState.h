#pragma once

namespace Vorn {

// The saved main 2D view of a drawing; the project store writes it as
// "view_center_x", "view_center_y", "view_zoom" and "view_rotation".
struct SavedView2D
{
    double centerX = 0.0;
    double centerY = 0.0;
    double zoom = 1.0;
    double rotation = 0.0;
    bool valid = false;
};

// The saved main 3D camera ("view3d_target_x" … "view3d_ortho" in the project file).
struct SavedCamera3D
{
    double targetX = 0.0;
    double targetY = 0.0;
    double targetZ = 0.0;
    double yaw = 45.0;
    double pitch = -35.264;
    double dist = 10000.0;
    bool ortho = false;
    bool valid = false;
};

// ViewState: the saved state of one pane of the split view. Field names are the
// keys under which the project store writes each record of "view_frames".
struct ViewState
{
    bool valid = false;
    bool is3D = false;
    bool hasCam = false;
    double cx = 0.0;
    double cy = 0.0;
    double zoom = 1.0;
    double rot = 0.0;
    double tx = 0.0;
    double ty = 0.0;
    double tz = 0.0;
    double yaw = 45.0;
    double pitch = -35.264;
    double dist = 10000.0;
    bool ortho = false;

    // The state a pane starts from when it has no valid saved record.
    static ViewState preset(int pane);
};

} // namespace Vorn
