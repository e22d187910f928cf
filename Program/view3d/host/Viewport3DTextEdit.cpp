// Viewport3D: editing a text in place from the 3D view. The camera turns
// square to the text and frames it, a floating rich-text editor opens over
// the middle of the view, and the content is written back as one "Edit Text"
// step when the editor loses the focus; Escape abandons the edit. Either way
// the camera returns to where it was. The editor is a window of its own: the
// native 3D view is drawn above sibling widgets.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/TextObject.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QKeyEvent>
#include <QTextEdit>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

void Viewport3D::textDoubleClick(bool hit, const QVector3D &scenePos)
{
    if (!hit || !canvasView || !document)
        return;
    const glm::dvec3 w = toWorld(scenePos);
    const UniqueId id = canvasView->pickObjectAt(QPointF(w.x, w.y));
    if (id.isNull())
        return;
    if (auto *text = qobject_cast<TextObject *>(document->findObject(id)))
        beginTextEdit(text);
}

void Viewport3D::beginTextEdit(TextObject *text)
{
    if (!text)
        return;
    if (textEditing)
        finishTextEdit(true);
    QObject *root = sceneRoot();
    if (!root)
        return;
    savedCamera.yaw = root->property("yaw").toDouble();
    savedCamera.pitch = root->property("pitch").toDouble();
    savedCamera.dist = root->property("dist").toDouble();
    QVariant target = root->property("target");
    if (target.metaType() != QMetaType::fromType<QVector3D>())
        target.convert(QMetaType::fromType<QVector3D>());
    savedCamera.target = target.value<QVector3D>();

    // Square to the text's plane.
    const SceneTransform t = text->worldTransform();
    const double rx = t.rotation.x, ry = t.rotation.y, rz = t.rotation.z;
    glm::dvec3 n(std::cos(rz) * std::sin(ry) * std::cos(rx) + std::sin(rz) * std::sin(rx),
                 std::sin(rz) * std::sin(ry) * std::cos(rx) - std::cos(rz) * std::sin(rx), std::cos(ry) * std::cos(rx));
    n = glm::dvec3(glm::normalize(glm::vec3(glm::normalize(n))));
    const double deg = 180.0 / std::numbers::pi;
    double pitch = 0.0, yaw = 0.0;
    if (rx == 0.0 && ry == 0.0) {
        pitch = deg * std::asin(std::clamp(-n.z, -1.0, 1.0));
        yaw = deg * std::atan2(n.x, n.y);
    } else {
        pitch = deg * std::asin(std::clamp(n.z, -1.0, 1.0));
        yaw = deg * std::atan2(-n.x, -n.y);
    }
    if (std::abs(n.x) < 1e-9 && std::abs(n.y) < 1e-9)
        yaw = 0.0;
    // A text of natural size has no extent of its own; its lettering as the
    // canvas lays it out is what the camera frames then.
    QRectF rect = text->boundingRect();
    if (rect.width() < 1e-6 && rect.height() < 1e-6 && canvasView) {
        if (const Renderable2D *laidOut = canvasView->renderer.getRenderable(text->id(), false);
            laidOut && laidOut->bounds.isValid())
            rect = laidOut->bounds;
    }
    const double side = std::max(rect.width(), rect.height());
    const double dist = std::max(side, 100.0) * 1.6 / 0.828;
    setCameraState(yaw, pitch, dist, toRender({rect.center().x(), rect.center().y(), t.location.z}));

    if (!textEditor) {
        textEditor = new QTextEdit();
        textEditor->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        textEditor->installEventFilter(this);
        textEditor->setStyleSheet(
            QStringLiteral("QTextEdit { background: rgba(24,24,24,235); color: #e6e6e6; border: 1px solid #4a90d9; }"));
    }
    const int w = width(), h = height();
    const double upp = 0.828 * dist / std::max(h, 1);
    const int editorWidth = int(std::min(std::max(rect.width() / upp, 160.0), 0.9 * w));
    const int editorHeight = int(std::min(std::max(rect.height() / upp, 80.0), 0.9 * h));
    const QPoint corner = mapToGlobal(QPoint((w - editorWidth) / 2, (h - editorHeight) / 2));
    textEditor->setGeometry(QRect(corner, QSize(editorWidth, editorHeight)));
    textEditor->setHtml(text->richTextAttribute().get());
    textEditor->show();
    textEditor->raise();
    textEditor->activateWindow();
    textEditor->setFocus(Qt::OtherFocusReason);
    editedTextId = text->id();
    textEditing = true;
}

void Viewport3D::finishTextEdit(bool commit)
{
    if (!textEditing)
        return;
    textEditing = false;
    auto *text = document && textEditor ? qobject_cast<TextObject *>(document->findObject(editedTextId)) : nullptr;
    if (commit && text) {
        document->openTransaction(QStringLiteral("Edit Text"));
        text->richTextAttribute().set(textEditor->toHtml());
        document->commitTransaction();
        if (canvasView) {
            // The raster of the old content must not be shown again.
            if (Renderable2D *renderable = canvasView->renderer.getRenderable(text->id(), false)) {
                renderable->setImage(QImage());
                canvasView->renderer.renderableChanged(text->id());
            }
        }
        bakeCache->eraseRenderableEntry(text->id());
    }
    editedTextId = UniqueId();
    if (textEditor)
        textEditor->hide();
    setCameraState(savedCamera.yaw, savedCamera.pitch, savedCamera.dist, savedCamera.target);
}

bool Viewport3D::textEditorEvent(QObject *watched, QEvent *event)
{
    if (!textEditor || watched != textEditor)
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        finishTextEdit(false);
        return true;
    }
    if (event->type() == QEvent::FocusOut && textEditing)
        finishTextEdit(true);
    return false;
}

} // namespace Vorn
