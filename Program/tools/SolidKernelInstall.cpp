#include "tools/SolidKernelInstall.h"

#include "tools/MeshClosure.h"
#include "tools/MeshFeatureEdges.h"
#include "tools/csg/SolidKernel.h"

#include <QCoreApplication>

namespace Vorn {

namespace {
// Faces meeting at up to this angle (radians) draw no line between them.
constexpr double kSolidKernelSmoothAngle = 0.175;
} // namespace

SolidBooleanResult solidBooleanWithEdges(const std::vector<TriangleMesh> &operands, int operation)
{
    SolidBooleanResult result;
    if (operands.size() < 2) {
        result.error = QCoreApplication::translate("Vorn::SolidBoolean", "Select two or more solids.");
        return result;
    }
    // The kernel itself takes any soup; an open or degenerate operand would give
    // a result that looks like a solid and is not one, so it is refused here.
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (Csg::polygonsFromMesh(operands[i]).empty()) {
            result.error = QCoreApplication::translate("Vorn::SolidBoolean",
                                                       "Solid %1 has no triangle of usable size.")
                               .arg(i + 1);
            return result;
        }
        if (!meshIsClosed(operands[i])) {
            result.error = QCoreApplication::translate("Vorn::SolidBoolean",
                                                       "Solid %1 is not closed: its surface has a gap.")
                               .arg(i + 1);
            return result;
        }
    }
    const int code = operation == 1 ? Csg::Difference : (operation == 2 ? Csg::Intersection : Csg::Union);
    Csg::BooleanResult kernel = Csg::solidBoolean(code, operands);
    if (!kernel.ok || kernel.positions.empty()) {
        result.error = QCoreApplication::translate("Vorn::SolidBoolean", "The operation leaves no solid.");
        return result;
    }
    result.triangles = std::move(kernel.positions);
    result.edges = meshFeatureEdges(result.triangles, kSolidKernelSmoothAngle);
    result.ok = true;
    return result;
}

void installSolidBooleanKernel()
{
    setSolidBooleanKernel(&solidBooleanWithEdges);
}

} // namespace Vorn
