#include "render2d/canvas/Canvas2DView.h"

#include "render2d/CategoryFilter.h"
#include "render2d/CategoryFilterSettings.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"

namespace Vorn {

bool Canvas2DView::isSelectionBlocked(const UniqueId &id) const
{
    if (!document || id.isNull())
        return false;
    auto *scene = qobject_cast<SceneObject *>(document->findObject(id));
    return scene && isBlockedByViewMode(scene);
}

void Canvas2DView::reportSelectionBlocked(const UniqueId &blocked)
{
    if (blocked.isNull() || !document)
        return;
    auto *scene = qobject_cast<SceneObject *>(document->findObject(blocked));
    const QString message = scene ? selectionBlockedMessage(scene) : QString();
    if (!message.isEmpty())
        emit selectionBlockedByViewMode(message);
}

void Canvas2DView::reportObjectTypeFiltering(DocumentObject *object)
{
    auto *scene = qobject_cast<SceneObject *>(object);
    const QString message = scene ? objectTypeFilterMessage(scene) : QString();
    if (!message.isEmpty())
        emit newObjectFilteredByObjectType(message);
}

void Canvas2DView::forceSelect(const UniqueId &id)
{
    if (id.isNull() || !document)
        return;
    auto *scene = qobject_cast<SceneObject *>(document->findObject(id));
    if (!scene)
        return;
    auto *subject = qobject_cast<SceneObject *>(categoryFilterSubject(scene));
    const CategoryFilterSettings *settings = CategoryFilterSettings::instance();
    const auto activate = [settings](int category, DocumentObject *own, DocumentObject *active,
                                     const std::function<void(DocumentObject *)> &make) {
        if (own && settings->mode(category) != CategoryFilterSettings::AllVisible && own != active)
            make(own);
    };
    Document *doc = document;
    activate(0, subject->designLayerLink().target(), doc->activeDesignLayer(),
             [doc](DocumentObject *o) { doc->setActiveDesignLayer(o); });
    activate(1, subject->objectTypeLink().target(), doc->activeObjectType(),
             [doc](DocumentObject *o) { doc->setActiveObjectType(o); });
    activate(2, subject->departmentLink().target(), doc->activeDepartment(),
             [doc](DocumentObject *o) { doc->setActiveDepartment(o); });
    if (DocumentObject *target = pickTarget(scene))
        setSelectedObjects({target});
    scheduleRepaint();
}

} // namespace Vorn
