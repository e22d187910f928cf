#include "render2d/SoftGoodsViewProvider.h"

#include "scene/data/SoftGoodsObject.h"

namespace Vorn {

SoftGoodsViewProvider::SoftGoodsViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : GroupViewProvider(object, renderer, parent)
{
    if (auto *drape = qobject_cast<SoftGoodsObject *>(object))
        connect(drape, &DocumentObject::objectChanged, drape, &SoftGoodsObject::footprintOutline);
}

SoftGoodsViewProvider::~SoftGoodsViewProvider() = default;

} // namespace Vorn
