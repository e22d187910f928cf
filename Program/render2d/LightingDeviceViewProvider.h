#pragma once

#include "render2d/GroupViewProvider.h"

namespace Vorn {

// LightingDeviceViewProvider: a lighting device, drawn by its children; on
// every change it keeps pan and tilt within their limits (turning the joint
// children) and the DMX footprint in line with the current mode.
class LightingDeviceViewProvider : public GroupViewProvider
{
    Q_OBJECT

public:
    LightingDeviceViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~LightingDeviceViewProvider() override;

private:
    void keepCurrent();
};

} // namespace Vorn
