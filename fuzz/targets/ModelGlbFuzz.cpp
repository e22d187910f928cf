// A binary glTF model (GDTF fixtures and model assets carry them): its bounds
// and its triangles read as the 3D view reads them, whole and for one part.

#include "FuzzTarget.h"
#include "ModelFuzz.h"

VORN_FUZZ_TARGET(ModelGlb)
{
    VornFuzz::readModelChecked(data, size, QStringLiteral("glb"));
    return 0;
}
