#pragma once

#include "devtools/selftests/SelfTestScene.h"

namespace Vorn {

class AssetInstance;
class LightingDevice;

// GdtfSelfTestScene: the self-tests' standard scene whose canvas view renders
// pictures on request (the hidden render view's mode, no grid or overlays).
class GdtfSelfTestScene : public SelfTestScene
{
public:
    GdtfSelfTestScene();

    // lastDevice / lastSymbol: the last lighting device and the last asset
    // instance of the document, in insertion order; null when there is none.
    [[nodiscard]] LightingDevice *lastDevice() const;
    [[nodiscard]] AssetInstance *lastSymbol() const;
};

} // namespace Vorn
