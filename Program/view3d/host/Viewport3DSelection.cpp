// Viewport3D: the selection as the 3D view shows it (highlight and outline
// mask), picking by rays, box selection, the move-on-drag of transform tools,
// the selection's screen rectangle and hover forwarding.

#include "view3d/host/Viewport3D.h"

#include "render2d/CategoryFilter.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/TextObject.h"
#include "tools/TransformTool.h"
#include "ui/kit/InputHintHub.h"
#include "view3d/host/Viewport3DRebuildLists.h"
#include "view3d/scene/MeshModelList.h"
#include "view3d/assets/MeshLineArt.h"
#include "view3d/interaction/PickGeometry.h"
#include "view3d/interaction/Viewport3DActions.h"
#include "view3d/scene/HiddenLineBake.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/RenderableBake.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <glm/geometric.hpp>

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>

namespace Vorn {

namespace {

void viewport3DSelectionCollect(DocumentObject *object, QSet<UniqueId> &ids, int depth)
{
    if (!object || depth > 64 || ids.contains(object->id()))
        return;
    ids.insert(object->id());
    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        for (DocumentObject *child : group->childrenLinks().targets())
            viewport3DSelectionCollect(child, ids, depth + 1);
    }
}

// viewport3DSelectionOutline: the outline of an entry for the selection:
// its hidden-line parts recoloured and widened, or (shaded geometry) an art
// made from its fill triangles, expanded into edge quads.
void viewport3DSelectionOutline(const Viewport3DBakeEntry &entry, const Viewport3DBakeSettings &settings,
                                EdgeQuadAccum &out)
{
    const QColor accent(0x00, 0xae, 0xff);
    std::vector<HlPart> parts = entry.hlParts;
    if (parts.empty()) {
        std::vector<glm::dvec3> soup;
        for (const MeshBuffer3D *bucket : {&entry.fillsOpaque, &entry.fillsBlend}) {
            const std::vector<float> &v = bucket->vertices;
            for (std::uint32_t index : bucket->indices) {
                const size_t at = size_t(index) * MeshBuffer3D::kFloatsPerVertex;
                if (at + 2 < v.size())
                    soup.emplace_back(double(v[at]) + settings.origin.x, double(v[at + 2]) + settings.origin.y,
                                      double(v[at + 1]));
            }
        }
        if (soup.size() >= 3) {
            HlPart part;
            part.placement.art = Viewport3DHlAssetArt::build(soup, hlTopologyOptions(settings, 10.0, -1.0),
                                                             settings.creaseFadeStart);
            part.snapSilhouette = true;
            parts.push_back(part);
        }
    }
    for (HlPart part : parts) {
        part.color = accent;
        part.opacity = 1.0;
        part.strokeWidthPx = 3.0;
        part.skipSmooth = false;
        part.snapSilhouette = true;
        expandHlPart(settings.origin, 1.0, part, out);
    }
    // Flat strokes (lines without faces) outline themselves.
    const std::vector<float> &v = entry.edges.vertices;
    const float r = float(accent.redF()), g = float(accent.greenF()), b = float(accent.blueF());
    for (size_t i = 0; i + 1 < entry.edges.indices.size(); i += 2) {
        const size_t a0 = size_t(entry.edges.indices[i]) * MeshBuffer3D::kFloatsPerVertex;
        const size_t a1 = size_t(entry.edges.indices[i + 1]) * MeshBuffer3D::kFloatsPerVertex;
        if (a0 + 2 >= v.size() || a1 + 2 >= v.size())
            continue;
        const glm::vec3 p(v[a0], v[a0 + 1], v[a0 + 2]);
        const glm::vec3 q(v[a1], v[a1 + 1], v[a1 + 2]);
        const glm::vec3 zero(0.0f);
        const std::uint32_t i0 = out.addVertex(p, q, zero, zero, -1.0f, 3.0f, 0.0f, 1e9f, r, g, b, 1.0f);
        const std::uint32_t i1 = out.addVertex(p, q, zero, zero, 1.0f, 3.0f, 0.0f, 1e9f, r, g, b, 1.0f);
        const std::uint32_t i2 = out.addVertex(q, p, zero, zero, -1.0f, 3.0f, 0.0f, 1e9f, r, g, b, 1.0f);
        const std::uint32_t i3 = out.addVertex(q, p, zero, zero, 1.0f, 3.0f, 0.0f, 1e9f, r, g, b, 1.0f);
        out.indices.insert(out.indices.end(), {i0, i1, i2, i0, i2, i3});
    }
}

} // namespace

void Viewport3D::rebuildSelection()
{
    // The grips follow the selection and the objects as they move.
    rebuildReshapeHandles();
    if (!canvasView || !geomSelMaskFill || !geomSelMaskLine)
        return;
    if (!isVisible()) {
        // Brought up to date by the rebuild that runs when the view shows.
        rebuildPending = true;
        return;
    }
    const bool previous = hasSelection;
    QSet<UniqueId> selectedIds;
    for (DocumentObject *object : canvasView->selectedObjects())
        viewport3DSelectionCollect(object, selectedIds, 0);
    hasSelection = !selectedIds.isEmpty();
    QSet<QString> selectedText;
    for (const UniqueId &id : std::as_const(selectedIds))
        selectedText.insert(id.toString());
    if (meshModels)
        meshModels->setSelectedIds(selectedText);
    MeshBuffer3D fills, lines;
    EdgeQuadAccum outline;
    if (hasSelection) {
        bakeSelectionMask(selectedIds, fills, lines);
        bakeSelectionOutline(selectedIds, outline);
    }
    uploadMeshBuffer3D(geomSelMaskFill, fills, false);
    uploadMeshBuffer3D(geomSelMaskLine, lines, true);
    // The outline effect cannot read the mask view's texture in this Qt, so
    // the outline is drawn as edge quads of its own.
    uploadEdgeQuads(geomSelection, outline);
    if (hasSelection != previous)
        Q_EMIT selectionMaskChanged();
}

void Viewport3D::bakeSelectionOutline(const QSet<UniqueId> &selectedIds, EdgeQuadAccum &outline)
{
    const Viewport3DBakeSettings settings = bakeSettings();
    const Scene2DRenderer &renderer = canvasView->renderer;
    for (const auto &[id, r] : renderer.renderables) {
        const bool mine = selectedIds.contains(id) || (!r->ownerId.isNull() && selectedIds.contains(r->ownerId));
        if (!mine || !r->isDrawable() || r->noView3D)
            continue;
        const auto found = bakeCache->renderableEntries.find(id);
        Viewport3DBakeEntry scratch;
        const Viewport3DBakeEntry *entry = nullptr;
        if (found != bakeCache->renderableEntries.end() && !found->second.drawnByInstances) {
            entry = &found->second;
        } else if (renderableInRange(*r)) {
            // A truss piece drawn by an instance table is baked whole for
            // its outline.
            Viewport3DBakeSettings whole = settings;
            whole.instancedChildren = nullptr;
            bakeRenderable3D(whole, document, id, *r, scratch);
            entry = &scratch;
        }
        if (entry)
            viewport3DSelectionOutline(*entry, settings, outline);
    }
    const auto chosen = [this, &selectedIds](const UniqueId &id) {
        if (selectedIds.contains(id))
            return true;
        auto *scene = qobject_cast<SceneObject *>(document ? document->findObject(id) : nullptr);
        for (int i = 0; scene && i < 64; ++i) {
            scene = qobject_cast<SceneObject *>(scene->parentGroupLink().target());
            if (scene && selectedIds.contains(scene->id()))
                return true;
        }
        return false;
    };
    for (const auto &[id, meshEntry] : bakeCache->meshEntries) {
        if (chosen(id))
            viewport3DSelectionOutline(meshEntry.entry, settings, outline);
    }
    // Meshes drawn by an instance table have no entry of their own: the
    // selected ones are baked for the outline alone.
    for (const UniqueId &id : std::as_const(suppressedMeshes)) {
        auto *mesh = qobject_cast<SceneObject3D *>(document ? document->findObject(id) : nullptr);
        if (!mesh || !chosen(id))
            continue;
        QColor fill, edge;
        double edgeWidth = 1.0;
        objectStyle(mesh, false, &fill, &edge, &edgeWidth);
        Viewport3DBakeEntry scratch;
        bakeSceneMesh3D(settings, mesh, fill, edge, edgeWidth, categoryFilterOpacity(mesh), scratch, 0.0);
        viewport3DSelectionOutline(scratch, settings, outline);
    }
}

DocumentObject *Viewport3D::pickTargetAlongRay(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                               const QVector3D &rayDir, double wpp, const QString &meshObjectId)
{
    if (!canvasView)
        return nullptr;
    const glm::dvec3 d = dirToWorld(rayDir);
    const double length = glm::length(d);
    if (!(length >= 1e-12))
        return nullptr;
    DocumentObject *leaf = resolvePickedLeaf(hit, scenePos, toWorld(rayOrigin), d / length, wpp, meshObjectId);
    return leaf ? canvasView->pickTarget(leaf) : nullptr;
}

void Viewport3D::applyPickSelection(DocumentObject *picked, int modifiers)
{
    if (!canvasView)
        return;
    const bool add = inputBindings.matchesHeldModifiers(ActionAddToSelection, modifiers);
    const bool remove = !add && inputBindings.matchesHeldModifiers(ActionRemoveFromSelection, modifiers);
    QList<DocumentObject *> selection = canvasView->selectedObjects();
    if (!picked) {
        // A faded object under the pointer is named in the canvas's message.
        canvasView->reportSelectionBlocked(refusedPickId);
        if (!add && !remove)
            canvasView->setSelectedObjects({});
        return;
    }
    if (add) {
        if (selection.contains(picked))
            selection.removeAll(picked);
        else
            selection.append(picked);
    } else if (remove) {
        selection.removeAll(picked);
    } else {
        selection = {picked};
    }
    canvasView->setSelectedObjects(selection);
}

void Viewport3D::pickSelect(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin, const QVector3D &rayDir,
                            double wpp, int modifiers)
{
    pickSelect(hit, scenePos, rayOrigin, rayDir, wpp, modifiers, QString());
}

void Viewport3D::pickSelect(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin, const QVector3D &rayDir,
                            double wpp, int modifiers, const QString &meshObjectId)
{
    if (!canvasView)
        return;
    if (!(glm::length(dirToWorld(rayDir)) >= 1e-12))
        return;
    DocumentObject *picked = pickTargetAlongRay(hit, scenePos, rayOrigin, rayDir, wpp, meshObjectId);
    applyPickSelection(picked, modifiers);
    publishInputHints();
}

bool Viewport3D::movePress(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin, const QVector3D &rayDir, double wpp,
                           const QVector3D &viewDirBaked, int modifiers, const QString &meshObjectId, double screenX,
                           double screenY)
{
    auto *transform = qobject_cast<TransformTool *>(activeTool);
    if (!transform || !canvasView || !document)
        return false;
    DocumentObject *picked = pickTargetAlongRay(hit, scenePos, rayOrigin, rayDir, wpp, meshObjectId);
    if (!picked)
        return false;
    if (!canvasView->selectedObjects().contains(picked))
        canvasView->setSelectedObjects({picked});
    refreshGizmo();
    // The selection slides in the plane through the gizmo centre that faces
    // the camera.
    const glm::dvec3 normal = dirToWorld(viewDirBaked);
    const glm::dvec3 direction = dirToWorld(rayDir);
    if (!(glm::length(normal) >= 1e-12) || !(glm::length(direction) >= 1e-12))
        return false;
    if (!gizmoDragState.begin(transform, QStringLiteral("move:plane"), 2, glm::normalize(normal), gizmoCentreWorld,
                              toWorld(rayOrigin), glm::normalize(direction), QStringLiteral("Move"), document, -1,
                              modifiers))
        return false;
    gizmoActiveHandleValue.clear();
    clearAcquiredPoints();
    // With axis extensions on, a move whose pointer ray passes near a world
    // axis through the pressed point runs along that axis.
    const SnapSettings &snap = canvasView->snapSettings;
    moveInference = snap.enabled && snap.axisExtensions;
    moveAnchor = hit ? toWorld(scenePos) : gizmoCentreWorld;
    axisGuideIndex = -1;
    lastPointerPos = QPointF(screenX, screenY);
    lastWpp = wpp;
    worldPerPixel = wpp;
    Q_EMIT gizmoChanged();
    setReadout(QString(), lastPointerPos);
    installKeyFilter();
    publishInputHints();
    return true;
}

void Viewport3D::moveDrag(double rayOx, double rayOy, double rayOz, double rayDx, double rayDy, double rayDz,
                          double wpp, double screenX, double screenY)
{
    if (!gizmoDragState.active() || !canvasView)
        return;
    lastWpp = wpp;
    worldPerPixel = wpp;
    lastPointerPos = QPointF(screenX, screenY);
    const glm::dvec3 origin = toWorldXYZ(rayOx, rayOy, rayOz);
    glm::dvec3 direction = dirToWorldXYZ(rayDx, rayDy, rayDz);
    const double length = glm::length(direction);
    if (!(length >= 1e-12))
        return;
    direction /= length;
    GizmoDrag::PlaneCallback plane;
    if (moveInference) {
        plane = [this, origin, direction, wpp](const glm::dvec3 &raw) {
            return inferMoveAxis(raw, origin, direction, wpp);
        };
    }
    gizmoDragState.drag(origin, direction, nullptr, plane);
    updateMoveAxisGuide();
    finishDragStep();
}

QRect Viewport3D::selectionScreenRect()
{
    QObject *root = sceneRoot();
    if (!canvasView || !quickView || !root)
        return {};
    const QList<DocumentObject *> selection = canvasView->selectedObjects();
    if (selection.isEmpty())
        return {};
    QRectF plan(0.0, 0.0, 0.0, 0.0);
    std::function<void(DocumentObject *, int)> unite = [&](DocumentObject *object, int depth) {
        if (!object || depth > 64)
            return;
        if (const Renderable2D *r = canvasView->renderer.getRenderable(object->id(), false))
            uniteBounds(plan, r->bounds);
        if (auto *group = qobject_cast<SceneGroup *>(object)) {
            for (DocumentObject *child : group->childrenLinks().targets())
                unite(child, depth + 1);
        }
    };
    double zmin = 0.0, zmax = 0.0;
    for (DocumentObject *object : selection) {
        unite(object, 0);
        if (auto *scene = qobject_cast<SceneObject *>(object)) {
            const double z = scene->worldTransform().location.z;
            zmin = std::min(zmin, z);
            zmax = std::max(zmax, z);
            if (auto *flat = qobject_cast<SceneObject2D *>(scene)) {
                const double top = z + flat->extrudeHeightAttribute().get();
                zmin = std::min(zmin, top);
                zmax = std::max(zmax, top);
            }
        }
    }
    if (plan.width() == 0.0 && plan.height() == 0.0)
        return {};
    QRectF screen;
    bool any = false;
    for (double x : {plan.left(), plan.right()}) {
        for (double y : {plan.top(), plan.bottom()}) {
            for (double z : {zmin, zmax}) {
                QVariant result;
                QMetaObject::invokeMethod(root, "projectToScreen", Q_RETURN_ARG(QVariant, result),
                                          Q_ARG(QVariant, QVariant::fromValue(toRender(glm::dvec3(x, y, z)))));
                const QVector3D p = result.value<QVector3D>();
                if (p.z() <= 0.0f || (p.x() == 0.0f && p.y() == 0.0f))
                    continue;
                const QRectF dot(p.x(), p.y(), 1.0, 1.0);
                screen = any ? screen.united(dot) : dot;
                any = true;
            }
        }
    }
    if (!any)
        return {};
    const QPoint a = mapToGlobal(QPoint(qRound(screen.left()), qRound(screen.top())));
    const QPoint b = mapToGlobal(QPoint(qRound(screen.right()), qRound(screen.bottom())));
    return QRect(a, b).normalized();
}

void Viewport3D::forwardHoverFromGlobal(const QPoint &global)
{
    QObject *root = sceneRoot();
    if (!isVisible() || !root)
        return;
    QMetaObject::invokeMethod(root, "externalHoverGlobal", Q_ARG(QVariant, global.x()), Q_ARG(QVariant, global.y()));
}

void Viewport3D::cancelInteractiveEdits()
{
    if (axisLock >= 0) {
        axisLock = -1;
        clearReadout();
    }
    if (gizmoDragState.active())
        gizmoCancel();
    if (faceDragActiveValue)
        faceCancel();
    if (reshapeGesture.armed())
        reshapeCancel();
}

QPointF Viewport3D::warpCursorTo(int globalX, int globalY)
{
    QCursor::setPos(globalX, globalY);
    const QPoint landed = QCursor::pos();
    if (landed != QPoint(globalX, globalY)) {
        qWarning().nospace().noquote() << "[midbtn] warpCursorTo MISSED: asked (" << globalX << "," << globalY
                                       << ") landed (" << landed.x() << "," << landed.y() << ")";
    }
    if (!quickView)
        return QPointF(globalX, globalY);
    return quickView->mapFromGlobal(QPointF(globalX, globalY));
}

void Viewport3D::setCursorHidden(bool hidden)
{
    if (!quickView)
        return;
    if (hidden)
        quickView->setCursor(Qt::BlankCursor);
    else
        quickView->unsetCursor();
}

bool Viewport3D::middleButtonPhysicallyDown() const
{
    // Without an asynchronous key state the application's button state is
    // the best knowledge of the button.
    return QGuiApplication::mouseButtons() & Qt::MiddleButton;
}

void Viewport3D::showContextMenu()
{
    if (!canvasView)
        return;
    // After the scene's mouse handler has returned; the object a faded pick
    // refused is offered by the canvas's menu.
    const QPoint at = QCursor::pos();
    QTimer::singleShot(0, this, [view = QPointer<Canvas2DView>(canvasView), at, refused = refusedPickId] {
        if (view)
            view->buildContextMenu(at, refused);
    });
}

bool Viewport3D::objectDoubleClick(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                   const QVector3D &rayDir, double wpp)
{
    return objectDoubleClick(hit, scenePos, rayOrigin, rayDir, wpp, QString());
}

bool Viewport3D::objectDoubleClick(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                   const QVector3D &rayDir, double wpp, const QString &meshObjectId)
{
    if (!canvasView || (canvasView->activeTool && !canvasView->isSelectToolActive()))
        return false;
    const glm::dvec3 d = dirToWorld(rayDir);
    const double length = glm::length(d);
    if (!(length >= 1e-12))
        return false;
    DocumentObject *leaf = resolvePickedLeaf(hit, scenePos, toWorld(rayOrigin), d / length, wpp, meshObjectId);
    if (auto *text = qobject_cast<TextObject *>(leaf)) {
        beginTextEdit(text);
        return true;
    }
    return leaf && canvasView->openContainerOnDoubleClick(leaf);
}

void Viewport3D::exitContainerEdit()
{
    if (canvasView)
        canvasView->finishEditing();
}

void Viewport3D::popContainerLevel()
{
    if (canvasView)
        canvasView->exitContainerEdit();
}

} // namespace Vorn
