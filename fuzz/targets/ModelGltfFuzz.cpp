// A glTF model as text (model assets and library rows carry them), its
// buffers inside as data URIs: its bounds read from the accessors, the text
// given to the GLB reader as the 3D view gives it, and the model converted to
// GLB and read back.

#include "FuzzTarget.h"
#include "ModelFuzz.h"

VORN_FUZZ_TARGET(ModelGltf)
{
    VornFuzz::readModelChecked(data, size, QStringLiteral("gltf"));
    return 0;
}
