#pragma once

#include <QList>

#include <memory>

namespace Vorn {

class Canvas2DView;
class Document;
class DesignLayer;
class GeneralSceneDescription;
class SceneGroup;
class SceneObject;
class Viewport3D;

// SelfTestScene: the standard scene of the self-tests: a document with an
// active model container "Model" and an active design layer "Layer 1", shown
// in a canvas view that is never shown on screen; and, when a test asks for
// it, a headless 3D viewport (1280 x 960, grid hidden, effects off) fed by
// that canvas view. Destroyed in the reverse order of creation, the views
// having let go of the document first.
class SelfTestScene
{
public:
    SelfTestScene();
    ~SelfTestScene();
    SelfTestScene(const SelfTestScene &) = delete;
    SelfTestScene &operator=(const SelfTestScene &) = delete;

    [[nodiscard]] Document *document() const { return m_document.get(); }
    [[nodiscard]] Canvas2DView *view() const { return m_view.get(); }
    [[nodiscard]] Viewport3D *viewport() const { return m_viewport.get(); }

    // groupObjects: one "Group" transaction that makes a scene group holding
    // the objects, in order; its providers linked; events pumped once.
    SceneGroup *groupObjects(const QList<SceneObject *> &objects);
    // makeViewport: the headless 3D viewport, shown and pumped once.
    Viewport3D *makeViewport();

private:
    std::unique_ptr<Document> m_document;
    std::unique_ptr<Canvas2DView> m_view;
    std::unique_ptr<Viewport3D> m_viewport;
};

} // namespace Vorn
