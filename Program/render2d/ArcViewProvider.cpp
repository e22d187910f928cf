#include "render2d/ArcViewProvider.h"

#include "render2d/ObjectOutline.h"
#include "render2d/Renderable2D.h"
#include "scene/data/ArcObject.h"

namespace Vorn {

ArcViewProvider::ArcViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

ArcViewProvider::~ArcViewProvider() = default;

void ArcViewProvider::doUpdate2DRepresentation()
{
    const auto *arc = qobject_cast<const ArcObject *>(object());
    if (!arc)
        return applyTheme();
    const QTransform transform = setWorldPath(arcOutline(*arc));
    if (Renderable2D *r = primaryRenderable()) {
        if (arc->radiusAttribute().get() > 0.0) {
            setCenterSnap(transform);
            // A closed arc fills as a pie to its centre ("FillMode" 0) or along its chord.
            if (arc->strokeFill().isClosed.get() && arc->fillModeAttribute().get() == 0)
                r->setCenter(r->snapCenter);
            else
                r->clearCenter();
        } else {
            r->clearCenter();
            r->hasSnapCenter = false;
        }
    }
    applyTheme();
}

void ArcViewProvider::applyTheme()
{
    SceneObject2D *shape = sceneObject2D();
    applyStrokeStyle(shape);
    applyFillStyle(shape);
}

} // namespace Vorn
