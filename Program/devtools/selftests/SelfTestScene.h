#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <memory>

namespace Vorn {

class Canvas2DView;
class Document;
class DesignLayer;
class GeneralSceneDescription;
class SceneGroup;
class SceneObject;
class StageObject;
class Tool;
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
    // addStageDeck: one "Place Stage Deck" transaction that places a stage
    // deck of the shape, width and depth (height 6000) at the location, its
    // providers linked; events pumped once. Null when it was not built.
    StageObject *addStageDeck(const QString &shape, double width, double depth, double x, double y, double z);
    // makeViewport: the headless 3D viewport, with the tool as its active
    // tool when one is given, shown and pumped once.
    Viewport3D *makeViewport(const QSize &size = QSize(1280, 960), Tool *tool = nullptr);
    // releaseViewport: the viewport let go of the document and destroyed.
    void releaseViewport();

private:
    std::unique_ptr<Document> m_document;
    std::unique_ptr<Canvas2DView> m_view;
    std::unique_ptr<Viewport3D> m_viewport;
};

} // namespace Vorn
