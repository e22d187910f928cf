#pragma once

#include <memory>

namespace Vorn {

class AssetInstance;
class Canvas2DView;
class Document;
class LightingDevice;

// GdtfSelfTestScene: a new document with an active model container "Model"
// and design layer "Layer 1", shown in a canvas view that is never on screen
// and renders pictures on request (the hidden render view's mode). The view
// lets go of the document before both are destroyed.
class GdtfSelfTestScene
{
public:
    GdtfSelfTestScene();
    ~GdtfSelfTestScene();
    GdtfSelfTestScene(const GdtfSelfTestScene &) = delete;
    GdtfSelfTestScene &operator=(const GdtfSelfTestScene &) = delete;

    [[nodiscard]] Document *document() const { return m_document.get(); }
    [[nodiscard]] Canvas2DView *view() const { return m_view.get(); }

    // lastDevice / lastSymbol: the last lighting device and the last asset
    // instance of the document, in insertion order; null when there is none.
    [[nodiscard]] LightingDevice *lastDevice() const;
    [[nodiscard]] AssetInstance *lastSymbol() const;

private:
    std::unique_ptr<Document> m_document;
    std::unique_ptr<Canvas2DView> m_view;
};

} // namespace Vorn
