#include "render2d/canvas/Canvas2DView.h"

#include "diagnostics/Lifecycle.h"
#include "ops/RigAttachmentCopy.h"
#include "render2d/canvas/DeleteObjectsCommand.h"
#include "render2d/canvas/SelectionModel.h"
#include "scene/data/Connection.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/StackingOrder.h"

#include <QHash>

#include <cmath>
#include <map>

namespace Vorn {

namespace {

using CommandReorder = void (*)(const std::vector<SceneObject *> &, const std::vector<SceneObject *> &);
using CommandLayerReorder = void (DesignLayer::*)(const std::vector<SceneObject *> &,
                                                  const std::vector<SceneObject *> &);

struct CommandStackGroup
{
    std::vector<SceneObject *> members;
    std::vector<SceneObject *> selected;
};

// commandRigConnectionIds: the connections that link to the object or to a
// member of it, each once, appended to ids.
void commandRigConnectionIds(Document *document, SceneObject *object, QList<UniqueId> &ids)
{
    QList<SceneObject *> objects{object};
    if (auto *group = qobject_cast<SceneGroup *>(object))
        objects.append(group->sceneDescendants());
    for (SceneObject *member : std::as_const(objects)) {
        for (Connection *connection : connectionsOf(document, member->id())) {
            if (!ids.contains(connection->id()))
                ids.append(connection->id());
        }
    }
}

} // namespace

void Canvas2DView::restackSelection(const QString &undoText, int which)
{
    static const CommandReorder siblingReorders[4] = {&bringToFront, &bringForward, &sendBackward, &sendToBack};
    static const CommandLayerReorder layerReorders[4] = {&DesignLayer::bringToFront, &DesignLayer::bringForward,
                                                         &DesignLayer::sendBackward, &DesignLayer::sendToBack};
    if (!document || which < 0 || which > 3)
        return;
    // Layer groups in the order their layers were met; parent groups likewise.
    QList<DesignLayer *> layerOrder;
    QHash<DesignLayer *, CommandStackGroup> layers;
    QList<DocumentObject *> parentOrder;
    QHash<DocumentObject *, CommandStackGroup> parents;
    for (DocumentObject *object : selectedObjects()) {
        auto *scene = qobject_cast<SceneObject *>(object);
        if (!scene)
            continue;
        if (auto *layer = qobject_cast<DesignLayer *>(scene->designLayerLink().target())) {
            if (!layers.contains(layer))
                layerOrder.append(layer);
            layers[layer].selected.push_back(scene);
            continue;
        }
        auto *container = qobject_cast<GeneralSceneDescription *>(document->containerOf(scene));
        if (!container || container->isModelSpace())
            continue;
        DocumentObject *key = scene->parentGroupLink().target();
        if (!qobject_cast<SceneGroup *>(key))
            key = container;
        if (!parents.contains(key))
            parentOrder.append(key);
        parents[key].selected.push_back(scene);
    }
    if (layerOrder.isEmpty() && parentOrder.isEmpty())
        return;
    if (!layerOrder.isEmpty()) {
        for (const auto &object : document->objects()) {
            auto *scene = qobject_cast<SceneObject *>(object.get());
            if (!scene)
                continue;
            auto *layer = qobject_cast<DesignLayer *>(scene->designLayerLink().target());
            if (layer && layers.contains(layer))
                layers[layer].members.push_back(scene);
        }
    }
    for (DocumentObject *key : std::as_const(parentOrder)) {
        CommandStackGroup &group = parents[key];
        if (auto *sceneGroup = qobject_cast<SceneGroup *>(key)) {
            for (DocumentObject *child : sceneGroup->childrenLinks().targets()) {
                if (auto *scene = qobject_cast<SceneObject *>(child))
                    group.members.push_back(scene);
            }
        } else if (auto *container = qobject_cast<GeneralSceneDescription *>(key)) {
            for (DocumentObject *child : container->objectsAttribute().targets()) {
                auto *scene = qobject_cast<SceneObject *>(child);
                if (scene && scene->parentGroupLink().targetId().isNull())
                    group.members.push_back(scene);
            }
        }
    }
    document->openTransaction(undoText);
    for (DesignLayer *layer : std::as_const(layerOrder))
        (layer->*layerReorders[which])(layers[layer].members, layers[layer].selected);
    for (DocumentObject *key : std::as_const(parentOrder))
        siblingReorders[which](parents[key].members, parents[key].selected);
    document->commitTransaction();
    requestRefresh();
}

void Canvas2DView::stackBringToFront()
{
    restackSelection(QStringLiteral("Bring to Front"), 0);
}

void Canvas2DView::stackBringForward()
{
    restackSelection(QStringLiteral("Bring Forward"), 1);
}

void Canvas2DView::stackSendBackward()
{
    restackSelection(QStringLiteral("Send Backward"), 2);
}

void Canvas2DView::stackSendToBack()
{
    restackSelection(QStringLiteral("Send to Back"), 3);
}

void Canvas2DView::groupSelection()
{
    if (!document)
        return;
    QList<SceneObject *> members;
    for (DocumentObject *object : selectedObjects()) {
        if (auto *scene = qobject_cast<SceneObject *>(object))
            members.append(scene);
    }
    if (members.size() < 2)
        return;
    const UniqueId sharedParent = members.first()->parentGroupLink().targetId();
    for (SceneObject *member : std::as_const(members)) {
        if (member->parentGroupLink().targetId() != sharedParent)
            return;
    }
    auto *parent = qobject_cast<SceneGroup *>(members.first()->parentGroupLink().target());
    document->openTransaction(QStringLiteral("Group"));
    double mx = 0.0;
    double my = 0.0;
    for (SceneObject *member : std::as_const(members)) {
        mx += member->locationAttribute().get().x;
        my += member->locationAttribute().get().y;
    }
    mx /= members.size();
    my /= members.size();
    auto owned = std::make_unique<SceneGroup>();
    SceneGroup *group = owned.get();
    group->setDocument(document);
    document->addToActiveContainer(group);
    document->addObject(std::move(owned));
    DocumentObject *container = document->activeContainer();
    if (container && !container->isModelSpace() && container->containsChild(group)) {
        group->ensureSortKey();
    } else {
        document->applyActiveLayerAndType(group, nullptr, nullptr);
        document->applyActiveDepartment(group);
    }
    group->locationAttribute().set(mx, my, 0.0);
    if (parent) {
        group->parentGroupLink().set(parent);
        parent->childrenLinks().append(group);
    }
    for (SceneObject *member : std::as_const(members)) {
        const glm::dvec3 location = member->locationAttribute().get();
        member->locationAttribute().set(location.x - mx, location.y - my, location.z);
        if (parent)
            parent->childrenLinks().remove(member);
        member->parentGroupLink().set(group);
        group->childrenLinks().append(member);
    }
    document->commitTransaction();
    linkGroupChildren({group});
    if (parent)
        linkGroupChildren({parent});
    setSelectedObjects({group});
}

void Canvas2DView::ungroupSelection()
{
    if (!document)
        return;
    QList<SceneGroup *> groups;
    for (DocumentObject *object : selectedObjects()) {
        if (object->typeName() == QStringLiteral("SceneGroup"))
            groups.append(static_cast<SceneGroup *>(object));
    }
    if (groups.isEmpty())
        return;
    document->openTransaction(QStringLiteral("Ungroup"));
    QList<SceneGroup *> parents;
    QList<DocumentObject *> released;
    for (SceneGroup *group : std::as_const(groups)) {
        auto *parent = qobject_cast<SceneGroup *>(group->parentGroupLink().target());
        if (parent && !parents.contains(parent))
            parents.append(parent);
        const glm::dvec3 g = group->locationAttribute().get();
        const double r = group->rotationAttribute().get().z;
        const glm::dvec3 s = group->scaleAttribute().get();
        const double sinR = std::sin(r);
        const double cosR = std::cos(r);
        for (DocumentObject *child : group->childrenLinks().targets()) {
            auto *scene = qobject_cast<SceneObject *>(child);
            if (!scene)
                continue;
            const glm::dvec3 l = scene->locationAttribute().get();
            scene->locationAttribute().set(g.x + cosR * s.x * l.x - sinR * s.y * l.y,
                                           g.y + sinR * s.x * l.x + cosR * s.y * l.y, l.z + g.z);
            const glm::dvec3 rotation = scene->rotationAttribute().get();
            scene->rotationAttribute().set(rotation.x, rotation.y, rotation.z + r);
            const glm::dvec3 scale = scene->scaleAttribute().get();
            scene->scaleAttribute().set(scale.x * s.x, scale.y * s.y, scale.z * s.z);
            if (parent) {
                scene->parentGroupLink().set(parent);
                parent->childrenLinks().append(scene);
            } else {
                scene->parentGroupLink().set(nullptr);
            }
            released.append(scene);
        }
        const UniqueId id = group->id();
        document->removeObject(id);
    }
    document->commitTransaction();
    if (!parents.isEmpty())
        linkGroupChildren(parents);
    requestRefresh();
}

bool Canvas2DView::deleteSelection()
{
    if (!document)
        return false;
    const QList<DocumentObject *> selected = selectedObjects();
    if (selected.isEmpty())
        return false;
    LifecycleScope scope(QStringLiteral("delete"), QStringLiteral("selection=%1").arg(selected.size()));
    QList<UniqueId> ids;
    for (DocumentObject *object : selected)
        ids.append(object->id());
    const QList<UniqueId> set = collectDeletionSet(document, ids);
    for (const UniqueId &id : std::as_const(selectedIds))
        setProviderSelected(id, false);
    selectedIds.clear();
    viewportPickedIds.clear();
    pickViewportId = UniqueId();
    clearSharedSelection();
    onSelectionChanged();
    disconnect(document, &Document::objectRemoved, this, &Canvas2DView::onObjectRemoved);
    document->openTransaction(QStringLiteral("Delete Objects"));
    document->removeObjects(set);
    document->commitTransaction();
    connect(document, &Document::objectRemoved, this, &Canvas2DView::onObjectRemoved);
    clearGroupProviderChildren(set);
    for (auto it = set.crbegin(); it != set.crend(); ++it)
        onObjectRemoved(*it);
    onSelectionChanged();
    scheduleRepaint();
    return true;
}

void Canvas2DView::duplicateSelection(SceneObject *object)
{
    QPointF cursor;
    if (moveDragActive || !document || !cursorScenePos(&cursor))
        return;
    if (!object)
        object = objectUnderCursor();
    if (!object || object->layerLocked())
        return;
    document->openTransaction(QStringLiteral("Duplicate"));
    SceneObject *copy = object->clone(document);
    if (!copy) {
        document->abortTransaction();
        return;
    }
    fixUpRigAttachmentsAfterCopy(document, {CopyPair{object, copy}});
    const QRectF bounds = copy->boundingRect();
    const QPointF anchor = bounds.width() > 0.0 && bounds.height() > 0.0
                               ? bounds.center()
                               : QPointF(copy->locationAttribute().get().x, copy->locationAttribute().get().y);
    moveDragActive = true;
    moveDragObjects = {copy};
    moveDragIds = {copy->id()};
    moveDragSnapshots = {copy->transformSnapshot()};
    moveDragOrigin = anchor;
    updateMoveDrag(cursor);
    setSelectedObjects({copy});
    setFocus(Qt::OtherFocusReason);
    scheduleRepaint();
}

void Canvas2DView::updateMoveDrag(const QPointF &world)
{
    QSet<UniqueId> dragged(moveDragIds.begin(), moveDragIds.end());
    const QPointF snapped = resolveSnap(world, true, nullptr, &dragged);
    const QPointF offset = snapped - moveDragOrigin;
    for (int i = 0; i < moveDragObjects.size(); ++i) {
        if (SceneObject *object = moveDragObjects[i].data())
            object->translateFrom(moveDragSnapshots.value(i), offset.x(), offset.y());
    }
    scheduleRepaint();
}

void Canvas2DView::clearMoveDrag()
{
    moveDragActive = false;
    moveDragObjects.clear();
    moveDragIds.clear();
    moveDragSnapshots.clear();
}

void Canvas2DView::abortPendingDrag()
{
    if (!moveDragActive)
        return;
    moveDragActive = false;
    if (document) {
        document->abortTransaction();
        QList<UniqueId> connections;
        for (const QPointer<SceneObject> &object : std::as_const(moveDragObjects)) {
            if (!object)
                continue;
            commandRigConnectionIds(document, object.data(), connections);
            const UniqueId id = object->id();
            document->removeObject(id);
        }
        if (!connections.isEmpty())
            document->removeObjects(connections);
    }
    clearMoveDrag();
    setSelectedObjects({});
    scheduleRepaint();
}

} // namespace Vorn

namespace Vorn {

void Canvas2DView::releaseClipOnSelection()
{
    if (!document)
        return;
    QList<SceneObject2D *> clipped;
    for (DocumentObject *object : selectedObjects()) {
        auto *flat = qobject_cast<SceneObject2D *>(object);
        if (flat && !flat->strokeFill().fillClip.get().isEmpty())
            clipped.append(flat);
    }
    if (clipped.isEmpty())
        return;
    document->openTransaction(tr("Release Clip"));
    for (SceneObject2D *flat : std::as_const(clipped))
        flat->strokeFill().fillClip.set(QString());
    document->commitTransaction();
}

void Canvas2DView::clipSelectionToTopShape()
{
    // Offered by the sheet menu; it changes nothing in the drawing.
}

} // namespace Vorn
