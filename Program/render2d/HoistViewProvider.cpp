#include "render2d/HoistViewProvider.h"

namespace Vorn {

HoistViewProvider::HoistViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : GroupViewProvider(object, renderer, parent)
{
}

HoistViewProvider::~HoistViewProvider() = default;

} // namespace Vorn
