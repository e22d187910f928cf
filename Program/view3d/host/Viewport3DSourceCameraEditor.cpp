// Viewport3DSource: the interactive view a sheet viewport's camera is edited
// in. It shows the same document as the source's hidden view, starts from the
// viewport's camera and hands every camera the user orbits to the sheet in
// model coordinates; it keeps no tool, so a click only steers the camera.

#include "view3d/host/Viewport3DSource.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Viewport.h"
#include "view3d/host/Viewport3D.h"

namespace Vorn {

QWidget *Viewport3DSource::createCameraEditor(Viewport *viewport, QWidget *parent, Canvas2DView *fallbackCanvas,
                                              const ViewportCameraEditHooks &hooks)
{
    if (!view || !viewport || !view->attachedDocument())
        return nullptr;
    auto *editor = new Viewport3D(parent);
    auto *canvas = qobject_cast<Canvas2DView *>(canvasView);
    editor->setCanvasView(canvas ? canvas : fallbackCanvas);
    editor->setDocument(view->attachedDocument());
    editor->setDocumentStore(view->attachedStore());
    editor->setAttribute(Qt::WA_NativeWindow);
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->setActiveTool(nullptr);
    editor->forceRebuildNow();
    const bool ortho =
        viewport->projectionAttribute().get().compare(QStringLiteral("perspective"), Qt::CaseInsensitive) != 0;
    editor->restoreCamera(viewport->cameraYawAttribute().get(), viewport->cameraPitchAttribute().get(),
                          viewport->cameraDistanceAttribute().get(), viewport->cameraTargetAttribute().get(), ortho);
    editor->setCameraEditMode(true);
    if (hooks.edited) {
        connect(editor, &Viewport3D::cameraEdited, editor,
                [editor, edited = hooks.edited](double yaw, double pitch, double dist, const QVector3D &target,
                                                bool orthographic) {
                    edited(yaw, pitch, dist, editor->toWorld(target), orthographic);
                });
    }
    if (hooks.done)
        connect(editor, &Viewport3D::cameraEditDoneRequested, editor, hooks.done);
    if (hooks.escape)
        connect(editor, &Viewport3D::cameraEditEscapeRequested, editor, hooks.escape);
    return editor;
}

} // namespace Vorn
