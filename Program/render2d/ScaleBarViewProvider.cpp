#include "render2d/ScaleBarViewProvider.h"

#include "scene/data/ScaleBar.h"

namespace Vorn {

ScaleBarViewProvider::ScaleBarViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : GroupViewProvider(object, renderer, parent)
{
    if (auto *bar = qobject_cast<ScaleBar *>(object))
        connect(bar, &DocumentObject::objectChanged, bar, &ScaleBar::rebuild);
}

ScaleBarViewProvider::~ScaleBarViewProvider() = default;

} // namespace Vorn
