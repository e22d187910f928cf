#include "render2d/LightingDeviceViewProvider.h"

#include "scene/data/LightingDevice.h"

namespace Vorn {

LightingDeviceViewProvider::LightingDeviceViewProvider(DocumentObject *object, Scene2DRenderer *renderer,
                                                       QObject *parent)
    : GroupViewProvider(object, renderer, parent)
{
    if (auto *device = qobject_cast<LightingDevice *>(object))
        connect(device, &DocumentObject::objectChanged, this, &LightingDeviceViewProvider::keepCurrent);
    keepCurrent();
}

LightingDeviceViewProvider::~LightingDeviceViewProvider() = default;

void LightingDeviceViewProvider::keepCurrent()
{
    if (auto *device = qobject_cast<LightingDevice *>(object())) {
        device->normalizeLimits();
        device->dmxFootprint();
    }
}

} // namespace Vorn
