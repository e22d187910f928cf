#pragma once

#include "view3d/assets/ProjectedLineArtCache.h"
#include "render2d/SceneObject2DViewProvider.h"

namespace Vorn {

class SceneObject;

// projectionRoute: how 3D objects are drawn in plan: 1 a plain grey plan of
// their own triangles and edges, 2 the same in the drafting look (light fill,
// heavy lines), 3 (the default) the projected line art of their mesh. Read
// once from VORN_3D_PROJECTION_ROUTE; setProjectionRoute replaces it (values
// other than 1 and 2 give 3).
int projectionRoute();
void setProjectionRoute(int route);

// isIn2DContext: the 3D object is a part of something drawn in 2D by its own
// provider: within 16 parent levels a parent is a composite, is not a scene
// group, or is a scene group that holds a 2D object. Such objects get no plan
// provider of their own.
bool isIn2DContext(const SceneObject *object);

// SceneObject3DViewProvider: a 3D mesh object as seen from straight above on
// the 2D canvas, by the current projection route. Routes 1 and 2 draw the
// mesh's triangles as the primary renderable's fill and its edges (or the
// triangle outlines) on a second renderable; route 3 attaches the projected
// line art of the object's mesh to the primary renderable as GPU triangles
// and segments, and is rebuilt when the mesh soup of its asset arrives.
class SceneObject3DViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    // With deferFirstBuild the first build waits for the next turn of the
    // event loop (an object added inside an open transaction may still be
    // put into a group that draws it).
    SceneObject3DViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr,
                              bool deferFirstBuild = false);

    void setDocumentStore(DocumentStore *store) override;
    void doUpdate2DRepresentation() override;
    [[nodiscard]] bool firstBuildPending() const { return buildPending; }

public Q_SLOTS:
    void applyTheme() override;

private:
    void buildPlainPlan();
    void buildProjectedArt();

    PlacedArt projectedArt;
    bool buildPending = false;
};

} // namespace Vorn
