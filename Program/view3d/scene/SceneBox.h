#pragma once

namespace Vorn {

// SceneBox: a render-space box as centre and half extent.
struct SceneBox
{
    float c[3];
    float h[3];
};

} // namespace Vorn
