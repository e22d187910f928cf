#include "render2d/canvas/Canvas2DView.h"

#include "render2d/canvas/SelectionModel.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/Viewport.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace Vorn {

void Canvas2DView::connectDocument()
{
    connect(document, &Document::objectAdded, this, [this](DocumentObject *o) { onObjectAdded(o); });
    connect(document, &Document::bulkObjectsAdded, this, &Canvas2DView::onBulkObjectsAdded);
    connect(document, &Document::aboutToRemoveObject, this, &Canvas2DView::onObjectAboutToBeRemoved);
    connect(document, &Document::objectRemoved, this, &Canvas2DView::onObjectRemoved);
    connect(document, &Document::activeDesignLayerChanged, this, [this] { refreshCategoryView(); });
    connect(document, &Document::activeObjectTypeChanged, this, [this] { refreshCategoryView(); });
    connect(document, &Document::activeDepartmentChanged, this, [this] { refreshCategoryView(); });
}

void Canvas2DView::deleteProviders()
{
    providers.clear();
}

void Canvas2DView::applyStoreToProviders()
{
}

void Canvas2DView::applyPaperModeToProviders()
{
}

bool Canvas2DView::filterObject(DocumentObject *object) const
{
    if (!canvas || !canvas->containsChild(object))
        return true;
    if (auto *scene = qobject_cast<SceneObject *>(object))
        return !scene->parentAssetLink().targetId().isNull();
    return false;
}

ViewProvider *Canvas2DView::viewProviderFor(DocumentObject *object) const
{
    return object ? providers.value(object->id(), nullptr) : nullptr;
}

bool Canvas2DView::hasViewProvider(DocumentObject *object) const
{
    if (!object)
        return false;
    if (providers.contains(object->id()) || viewportPickedIds.contains(object->id()))
        return true;
    return belongsToView(object);
}

void Canvas2DView::onObjectAdded(DocumentObject *object)
{
    if (!object)
        return;
    if (qobject_cast<Viewport *>(object))
        viewportIdCacheDirty = true;
    const UniqueId id = object->id();
    if (!objectConnections.contains(id)) {
        objectConnections.insert(
            id, connect(object, &DocumentObject::objectChanged, this, [this, id] { onObjectChangedInView(id); }));
    }
    if (qobject_cast<ObjectType *>(object) || qobject_cast<DesignLayer *>(object)
        || qobject_cast<Department *>(object) || filterObject(object))
        return;
    requestRefresh();
}

void Canvas2DView::onObjectChangedInView(const UniqueId &)
{
    scheduleRepaint();
    scheduleContentChanged();
}

void Canvas2DView::onBulkObjectsAdded(const QList<DocumentObject *> &objects)
{
    renderer.beginBulkInsert();
    for (DocumentObject *object : objects)
        onObjectAdded(object);
    renderer.endBulkInsert();
    scheduleContentChanged();
    scheduleRepaint();
}

void Canvas2DView::onObjectAboutToBeRemoved(DocumentObject *)
{
}

void Canvas2DView::onObjectRemoved(const UniqueId &id)
{
    if (viewportIdCache.contains(id))
        viewportIdCacheDirty = true;
    if (moveDragActive && moveDragIds.contains(id))
        clearMoveDrag();
    acquireDwellTimer->stop();
    acquireCandidate = SnapResult();
    acquireCandidatePixel = QPoint(0, 0);
    dropAcquiredPointsOf(id);
    providers.remove(id);
    disconnect(objectConnections.take(id));

    const bool wasSelected = selectedIds.remove(id);
    viewportPickedIds.remove(id);
    if (sharedSelection) {
        sharedSelectionBusy = true;
        if (sharedSelection->ids.remove(id))
            emit sharedSelection->changed();
        sharedSelectionBusy = false;
    }
    if (!containerEditStack.isEmpty()) {
        for (int i = 0; i < containerEditStack.size(); ++i) {
            const ContainerEditEntry &entry = containerEditStack[i];
            if (entry.containerId == id || (entry.kind == ContainerEditEntry::Asset && entry.instanceId == id)) {
                while (containerEditStack.size() > i)
                    exitContainerEdit();
                break;
            }
        }
    }
    if (wasSelected && !selectionPublishPending) {
        selectionPublishPending = true;
        QTimer::singleShot(0, this, [this] {
            selectionPublishPending = false;
            onSelectionChanged();
        });
    }
    requestRefresh();
}

void Canvas2DView::linkGroupChildren(const QList<SceneGroup *> &)
{
}

void Canvas2DView::refreshCategoryView()
{
    if (!containerEditStack.isEmpty())
        return;
    requestRefresh();
}

void Canvas2DView::rebuildViewProviders()
{
    exitAllContainerEdits();
    clearAcquiredPoints();
    selectedIds.clear();
    viewportPickedIds.clear();
    if (sharedSelection) {
        sharedSelectionBusy = true;
        if (!sharedSelection->ids.isEmpty()) {
            sharedSelection->ids.clear();
            emit sharedSelection->changed();
        }
        sharedSelectionBusy = false;
    }
    renderer.clear();
    deleteProviders();
    if (document) {
        renderer.beginBulkInsert();
        rebuildingProviders = true;
        if (canvas) {
            for (DocumentObject *object : canvas->objectsAttribute().targets()) {
                if (object)
                    onObjectAdded(object);
            }
        }
        rebuildingProviders = false;
        renderer.endBulkInsert();
        updatePaperRenderable();
    }
    scheduleRepaint();
}

} // namespace Vorn

namespace Vorn {

void Canvas2DView::setProviderSelected(const UniqueId &, bool)
{
}

void Canvas2DView::notifyToolSelection()
{
}

} // namespace Vorn

namespace Vorn {

double Canvas2DView::objectCategoryOpacity(SceneObject *) const
{
    return 1.0;
}

} // namespace Vorn

namespace Vorn {

void Canvas2DView::clearGroupProviderChildren(const QList<UniqueId> &)
{
}

} // namespace Vorn

namespace Vorn {

void Canvas2DView::applyEditScopeOpacity()
{
}

} // namespace Vorn
