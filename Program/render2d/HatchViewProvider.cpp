#include "render2d/HatchViewProvider.h"

#include "render2d/ObjectOutline.h"
#include "scene/data/HatchObject.h"

namespace Vorn {

HatchViewProvider::HatchViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

HatchViewProvider::~HatchViewProvider() = default;

void HatchViewProvider::doUpdate2DRepresentation()
{
    if (const auto *hatch = qobject_cast<const HatchObject *>(object()))
        setWorldPath(hatchOutline(*hatch));
    applyTheme();
}

void HatchViewProvider::applyTheme()
{
    applyFillStyle(sceneObject2D());
}

} // namespace Vorn
