#include "devtools/selftests/GdtfSelfTestScene.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"

namespace Vorn {

namespace {

template <typename T>
T *gdtfSelfTestSceneLast(const Document *document)
{
    T *found = nullptr;
    for (const auto &object : document->objects()) {
        if (auto *typed = qobject_cast<T *>(object.get()))
            found = typed;
    }
    return found;
}

} // namespace

GdtfSelfTestScene::GdtfSelfTestScene()
{
    view()->chromeSuppressed = true;
}

LightingDevice *GdtfSelfTestScene::lastDevice() const
{
    return gdtfSelfTestSceneLast<LightingDevice>(document());
}

AssetInstance *GdtfSelfTestScene::lastSymbol() const
{
    return gdtfSelfTestSceneLast<AssetInstance>(document());
}

} // namespace Vorn
