#pragma once

#include "render2d/ProjectedArtPart.h"
#include "render2d/ProjectedGeometry.h"

#include <QColor>
#include <QList>
#include <QPainterPath>

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class QObject;

namespace Vorn {

class DocumentAssetStore;
class RigMemberObject;
class SceneObject;
class SceneObject2D;

// The plan projection of 3D content that 2D views draw for models, tilted 2D
// objects and the 3D halves of computed-geometry objects. Art made here is in
// world plan coordinates (its part placement is the identity), edges as point
// pairs and faces as triangles with their heights.

// ProjectedArtStyle: the colours of projected art: faces in `fillColor` at
// `opacity`, edges in `edgeColor`.
struct ProjectedArtStyle
{
    QColor fillColor;
    QColor edgeColor;
    double opacity = 0.85;
};

// outermostSceneGroup: the last scene group up the object's "ParentGroup"
// chain (a cycle ends the climb), or the object itself without a parent group.
SceneObject *outermostSceneGroup(SceneObject *object);

// findSceneObject2D: the object itself when it is a 2D object, else the first
// 2D object found depth-first among a group's children, at most 16 levels
// below the start (callers pass depth 0); null otherwise.
SceneObject2D *findSceneObject2D(QObject *object, int depth);

// meshPartsOf: the mesh-bearing leaves below the object, depth first (a mesh
// object with vertices or a model asset id; else its children).
QList<SceneObject *> meshPartsOf(SceneObject *object);

// meshPartArt: the part's mesh seen from above, through its world placement.
// Stored vertices give their edge lines (their triangle edges when they have
// none) and faces; a model asset gives the line art of its triangle soup
// from the projected line-art cache (empty while the soup cache does not
// have the soup yet; the cache announces it later).
ProjectedArtPart meshPartArt(SceneObject *part, const DocumentAssetStore *assets, bool lighting);

// projectedOutlineArt: the 2D object's outline (48 segments a turn) turned by
// its full world rotation and flattened into plan, with a face ring when the
// object is closed.
ProjectedArtPart projectedOutlineArt(const SceneObject2D *object);

// rigMemberTrussArt: the procedural truss of the part's rig member when the
// part belongs to a truss member whose own mesh is not the part; empty otherwise.
ProjectedArtPart rigMemberTrussArt(SceneObject *part, bool lighting);

// addPipeTicks: cross ticks every 5000 units along a pipe member longer than
// 5000 (from its middle both ways, within half its length), across the pipe
// at the height of its top, thin and not strong; nothing for other members
// or none.
void addPipeTicks(ProjectedGeometry &geometry, const RigMemberObject *member, const ProjectedArtStyle &style);

// projectedArtStyle: edges in the object's stroke colour (the theme's when it
// is invisible), faces in its fill colour, at 0.85 opacity; the object's
// colours as shown over a dark or a light ground (groundInk).
ProjectedArtStyle projectedArtStyle(const SceneObject *object, bool darkGround);

// removeOccludedLines: keeps only the parts of every line that no triangle of
// the geometry covers from above (lines sampled in 12 to 1024 pieces of about
// 100 units); the triangles stay. Used for the fixture thumbnails, once all
// parts are in the geometry.
void removeOccludedLines(ProjectedGeometry &geometry);

// buildProjectedArtGeometry: appends the part's edges and faces, placed by its
// offset and rotation, to the geometry, and its edges to the path.
void buildProjectedArtGeometry(ProjectedGeometry &geometry, QPainterPath &path, const ProjectedArtPart &part,
                               const ProjectedArtStyle &style);

} // namespace Vorn
