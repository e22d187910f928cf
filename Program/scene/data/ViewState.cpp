#include "scene/data/ViewState.h"

namespace Vorn {

ViewState ViewState::preset(int pane)
{
    ViewState state;
    state.valid = true;
    switch (pane) {
    case 0:
        break;
    case 1: // front
        state.is3D = true;
        state.ortho = true;
        state.yaw = 0.0;
        state.pitch = 0.0;
        break;
    case 2: // side
        state.is3D = true;
        state.ortho = true;
        state.yaw = -90.0;
        state.pitch = 0.0;
        break;
    default:
        state.is3D = true;
        state.ortho = true;
        break;
    }
    return state;
}

} // namespace Vorn
