#pragma once

#include "view3d/scene/HiddenLineArt.h"
#include "view3d/scene/Viewport3DBakeSettings.h"

#include <QList>

#include <glm/vec3.hpp>

#include <vector>

class QColor;

namespace Vorn {

class EdgeQuadAccum;
class SceneObject3D;
class Viewport3DBakeEntry;

namespace MeshLineArt {
struct Options;
}

// hlTopologyOptions: the edge classification of the hidden-line bakes: the
// smooth angle (degrees), the viewport's contour angle and the spacing of
// curvature isolines in degrees (0: none; below 0: every 20 degrees).
MeshLineArt::Options hlTopologyOptions(const Viewport3DBakeSettings &settings, double smoothAngleDegrees,
                                       double isolineSpacingDeg);

// bakeHiddenLineSoup: a world-space soup in hidden-line style: flat unlit
// fills (opaque, or translucent and double-sided unless closed), the stroke
// width stamped into the opaque alpha, and one hidden-line part that places
// the edges (the given placement, or an art built from the soup itself).
void bakeHiddenLineSoup(const Viewport3DBakeSettings &settings, const std::vector<glm::dvec3> &soup,
                        double smoothAngleDegrees, const QColor &fill, const QColor &edge, double strokeWidthPx,
                        double opacity, Viewport3DBakeEntry &entry, bool keepFacing, double isolineSpacingDeg,
                        const HlArtPlacement *placement, bool asset);

// bakeSceneMesh3D: a mesh object's own vertices: in hidden-line mode through
// bakeHiddenLineSoup, else shaded fills plus its edge lines.
void bakeSceneMesh3D(const Viewport3DBakeSettings &settings, const SceneObject3D *object, const QColor &fill,
                     const QColor &edge, double strokeWidthPx, double opacity, Viewport3DBakeEntry &entry,
                     double smoothAngleDegrees);

// stampHlWidthAlpha: the stroke width written into the opaque fill alpha for
// the silhouette effect (only while the screen effects are on).
void stampHlWidthAlpha(const Viewport3DBakeSettings &settings, Viewport3DBakeEntry &entry, double strokeWidthPx);

// expandHlPart: one part's edges as camera-independent edge quads. Safe on
// worker threads: reads only the part and the two values given.
void expandHlPart(const RenderOrigin &origin, double endpointFade, const HlPart &part, EdgeQuadAccum &target);

// expandEdgeQuads: every part of every entry into its edge quads, on the
// global thread pool; returns when all are done.
void expandEdgeQuads(const RenderOrigin &origin, double endpointFade, const QList<Viewport3DBakeEntry *> &entries);

} // namespace Vorn
