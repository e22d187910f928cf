// Viewport3D: the drawing tools' chrome in 3D, drawn as coloured lines into
// the always-on-top preview geometry. Until a drawing tool works in the 3D
// view the chrome is the acquired inference points alone, each an amber
// cross along the three world axes at a constant screen size.

#include "view3d/host/Viewport3D.h"

#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <QColor>

namespace Vorn {

void Viewport3D::rebuildDrawPreview()
{
    if (!geomPreview)
        return;
    if (!activeTool || !drawToolActive()) {
        geomPreview->clearData();
        return;
    }
    // A size of s pixels is s / k world units (k pixels per unit).
    const auto scaled = [k = pixelScale](double pixels) { return k < 1e-12 ? 1e12 * pixels : pixels / k; };
    const QColor amber(255, 190, 60);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    MeshBuffer3D buffer;
    const double h = scaled(6.0);
    for (const AcquiredPoint3D &point : std::as_const(acquiredPoints)) {
        for (int index = 0; index < 3; ++index) {
            glm::dvec3 axis(0.0);
            axis[index] = h;
            buffer.addWorldSegment(point.position - axis, point.position + axis, renderOrigin, up,
                                   float(amber.redF()), float(amber.greenF()), float(amber.blueF()), 0.9f);
        }
    }
    uploadMeshBuffer3D(geomPreview, buffer, true);
}

} // namespace Vorn
