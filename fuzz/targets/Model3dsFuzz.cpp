// A 3DS model (GDTF fixtures carry them): its bounds and its triangles read
// as the 3D view reads them, whole and for one part.

#include "FuzzTarget.h"
#include "ModelFuzz.h"

VORN_FUZZ_TARGET(Model3ds)
{
    VornFuzz::readModelChecked(data, size, QStringLiteral("3ds"));
    return 0;
}
