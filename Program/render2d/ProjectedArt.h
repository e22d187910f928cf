#pragma once

#include "render2d/ProjectedGeometry.h"
#include "view3d/assets/ProjectedLineArtCache.h"

#include <QColor>
#include <QPainterPath>

class QObject;

namespace Vorn {

class RigMemberObject;
class SceneObject;
class SceneObject2D;

// The look of projected 3D art in plan, and its drawable geometry. The bare
// art (PlacedArt) comes from the projected line-art cache; here it gets the
// colours of the 2D object that stands for the 3D content and becomes the
// triangles and lines the 2D renderer draws.

// ProjectedArtStyle: every projected line in `edgeColour`, the upward faces in
// `fillColour` at `fillOpacity`; `edgeWidth` is the stand-in object's stroke
// width in pixels at 96 dpi (0 when it draws no stroke).
struct ProjectedArtStyle
{
    QColor edgeColour;
    QColor fillColour;
    double fillOpacity = 0.85;
    double edgeWidth = 1.0;
};

// projectedArtStyle: the style of the source's projected art: its stroke
// colour (or its object type's) unless invisible, its solid fill colour (or
// its type's) and fill opacity unless the colour is invisible, and its stroke
// width; the theme's text colour for lines and its alternate surface colour
// for faces otherwise. A null source gives the defaults.
[[nodiscard]] ProjectedArtStyle projectedArtStyle(SceneObject2D *source);

// shownProjectedArtStyle: projectedArtStyle with the colours taken from the
// source shown over the view's ground as all stored ink is (groundInk); the
// theme's colours are already those of the ground.
[[nodiscard]] ProjectedArtStyle shownProjectedArtStyle(SceneObject2D *source, bool darkGround);

// outermostSceneGroup: the last scene group up the object's "ParentGroup"
// chain (a cycle ends the climb), or the object itself without a parent group.
SceneObject *outermostSceneGroup(SceneObject *object);

// findSceneObject2D: the object itself when it is a 2D object, else the first
// 2D object found depth-first among a group's children, at most 16 levels
// below the start (callers pass depth 0); null otherwise.
SceneObject2D *findSceneObject2D(QObject *object, int depth);

// tiltedOutlineArt: the 2D object's outline (48 segments a turn) placed in 3D
// by its world transform, as lines and, when closed, as faces triangulated in
// the object's own plane. Not cached; already in plan coordinates.
[[nodiscard]] PlacedArt tiltedOutlineArt(SceneObject2D *object);

// buildProjectedArtGeometry: appends the placed art to the geometry: its
// upward faces as triangles (also added to the outline path) in the style's
// fill, and its lines in the style's edge colour, silhouettes and contours
// strong and 1.1 px wide, creases and hidden runs thin (0.605 px).
void buildProjectedArtGeometry(ProjectedGeometry &geometry, QPainterPath &outline, const PlacedArt &placed,
                               const ProjectedArtStyle &style);

// appendPipeTicks: thin cross ticks every 5000 units along a pipe member
// longer than 5000 (from its middle both ways, within half its length),
// across the pipe at the height of its top; nothing for other members or none.
void appendPipeTicks(ProjectedGeometry &geometry, RigMemberObject *member, const ProjectedArtStyle &style);

// removeOccludedLines: keeps only the parts of every line that no triangle of
// the geometry covers from above (lines sampled in 12 to 1024 pieces of about
// 100 units); the triangles stay. Used for the fixture thumbnails, once all
// parts are in the geometry.
void removeOccludedLines(ProjectedGeometry &geometry);

} // namespace Vorn
