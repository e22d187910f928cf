#pragma once

namespace Vorn {

// ModelBounds: the box of a model in its own units (metres, Y up for glTF);
// invalid when unknown.
struct ModelBounds
{
    bool valid = false;
    float min[3] = {0.0f, 0.0f, 0.0f};
    float max[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace Vorn
