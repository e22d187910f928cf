#pragma once

#include "ops/SolidBoolean.h"

namespace Vorn {

// solidBooleanWithEdges: the 3D boolean of the operands (world triangle soups)
// on the BSP kernel, with the result's feature edges. Operation 1 is a
// difference (the first operand minus the others), 2 an intersection and every
// other value a union. Not ok for fewer than two operands, a failed kernel step
// or an empty result. Pure; safe on any thread.
SolidBooleanResult solidBooleanWithEdges(const std::vector<TriangleMesh> &operands, int operation);

// installSolidBooleanKernel: hands solidBooleanWithEdges to the operations as
// their solid kernel (setSolidBooleanKernel). Start-up calls it once; the 3D
// tools call it again when they are made, which is harmless.
void installSolidBooleanKernel();

} // namespace Vorn
