#pragma once

#include "scene/data/UniqueId.h"
#include "view3d/scene/Viewport3DBakeSettings.h"

class QColor;
class QImage;

namespace Vorn {

class Document;
class Renderable2D;
class SceneObject;
class SceneObject3D;
class Viewport3DBakeEntry;

// sceneObjectForRenderable: the document object a renderable stands for: its
// key's object when that is a scene object, else its owner's; null without.
SceneObject *sceneObjectForRenderable(const Document *document, const UniqueId &keyId, const Renderable2D &r);

// isRenderableRepresentedIn3D: the object is drawn in 3D by another path (a
// mesh object, a model, the 3D half of a computed-geometry object, or a
// member of a composite that holds a mesh), so its plan renderables add no
// flat geometry.
bool isRenderableRepresentedIn3D(const SceneObject *object);

// meshChildOf: the 3D half (with vertices) of the computed-geometry object
// the object belongs to; null otherwise.
SceneObject3D *meshChildOf(const SceneObject *object);

// meshChildLook: the fill and edge colours the renderable gives the 3D half
// of its computed-geometry object; `creaseAngle` the crease angle its mesh is
// drawn with (rig members show their tube creases).
void meshChildLook(const Viewport3DBakeSettings &settings, const Renderable2D &r, const SceneObject3D &child,
                   QColor *fill, QColor *edge, double *creaseAngle);

// renderableIsText: the renderable draws a text object.
bool renderableIsText(const Document *document, const UniqueId &keyId, const Renderable2D &r);

// renderableInRange: finite bounds no farther than 1e12 units from the origin.
bool renderableInRange(const Renderable2D &r);

// renderTextDocumentImage: the renderable's text document painted at 512
// pixels on its longer side (a null image without a document).
QImage renderTextDocumentImage(const Renderable2D &r);

// bakeRenderable3D: lifts one canvas renderable into the entry: text quads,
// spheres, hidden-line prisms, fills with their walls, image quads, strokes
// and the mesh of a computed-geometry object.
void bakeRenderable3D(const Viewport3DBakeSettings &settings, const Document *document, const UniqueId &keyId,
                      const Renderable2D &r, Viewport3DBakeEntry &entry);

// testExtrudeHeight: VORN_3D_TEST_EXTRUDE read once (0 when unset).
double testExtrudeHeight();

} // namespace Vorn
