// A Wavefront OBJ model (model assets and library rows carry them): its
// bounds scanned from the file, and the model converted to GLB and read back,
// as the 3D view reads it.

#include "FuzzTarget.h"
#include "ModelFuzz.h"

VORN_FUZZ_TARGET(ModelObj)
{
    VornFuzz::readModelChecked(data, size, QStringLiteral("obj"));
    return 0;
}
