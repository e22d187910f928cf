#pragma once

#include "render2d/SceneObject2DViewProvider.h"
#include "scene/data/UniqueId.h"
#include "scene/data/Viewport.h"

#include <QImage>
#include <QPointer>
#include <QRectF>

#include <functional>

namespace Vorn {

class Canvas2DView;
class Document;
class ViewportRender;
class Viewport3DRenderSource;
class Viewport;

// ViewportViewProvider: draws a sheet viewport as the picture of the model
// region it shows, cut to its crop outline. The picture is rendered by the
// render host, a hidden canvas view of model space, when the host's pump asks
// (render); renders are stored in the project file through the host and taken
// back when they still fit the viewport's state. A 3D source renders through
// the installed 3D render source of the host.
class ViewportViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    ViewportViewProvider(Viewport *viewport, Scene2DRenderer *renderer, Canvas2DView *host,
                         QObject *parent = nullptr);
    ~ViewportViewProvider() override;

    Viewport *viewport() const;
    void doUpdate2DRepresentation() override;

    // The view that renders this viewport: unregisters from the old one, marks
    // the render stale and registers with the new one.
    void setCanvasView(Canvas2DView *host);
    void detachFromCanvas();
    void invalidateRender();
    void refresh();
    // render: the model region through the host, now; stores the entry and
    // announces renderCompleted.
    void render();
    bool applyRender(ViewportRender *entry);
    [[nodiscard]] bool isOutOfDate() const;
    bool prepareForcedRender();
    void sourceObjectChanged(const UniqueId &id);
    // changeAffectsRender: whether a change of the object can change a render
    // of the source rectangle on the host (see the dependency test first).
    static bool changeAffectsRender(Canvas2DView *host, Document *document, const QRectF &sourceRect,
                                    const std::function<bool(const UniqueId &)> &depends, const UniqueId &id);
    // The model rectangle the viewport shows and the key of its state.
    [[nodiscard]] QRectF sourceRect() const;
    [[nodiscard]] QString stateKey() const;

    bool needsRender = true;
    bool hasRender = false;
    QPointer<Canvas2DView> host;
    QImage picture;
    QSet<UniqueId> dependencyIds;
    QString renderedKey;

Q_SIGNALS:
    void renderCompleted();

protected:
    void applyTheme() override;

private:
    // render3D: the picture or line art of a 3D source through its camera,
    // and the completed scope it records.
    void render3D(Viewport3DRenderSource &source);
    // takeRender: the viewport's index and scope from a finished render.
    void takeRender(const QSet<UniqueId> &scope, const QList<Viewport::IndexEntry> &entries, const QString &key);
};

} // namespace Vorn
