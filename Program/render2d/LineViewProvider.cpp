#include "render2d/LineViewProvider.h"

#include "render2d/ObjectOutline.h"
#include "scene/data/LineObject.h"

namespace Vorn {

LineViewProvider::LineViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

LineViewProvider::~LineViewProvider() = default;

void LineViewProvider::doUpdate2DRepresentation()
{
    if (const auto *line = qobject_cast<const LineObject *>(object()))
        setWorldPath(lineOutline(*line));
    applyTheme();
}

void LineViewProvider::applyTheme()
{
    applyStrokeStyle(sceneObject2D());
}

} // namespace Vorn
