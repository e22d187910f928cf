#include "render2d/canvas/Canvas2DView.h"

#include "render2d/KeybindingsManager.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/SceneObject.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace Vorn {

bool Canvas2DView::isStackableObject(SceneObject *object) const
{
    if (!object || !document)
        return false;
    if (qobject_cast<DesignLayer *>(object->designLayerLink().target()))
        return true;
    auto *container = qobject_cast<GeneralSceneDescription *>(document->containerOf(object));
    return container && !container->isModelSpace();
}

void Canvas2DView::contextMenuEvent(QContextMenuEvent *event)
{
    UniqueId blocked;
    if (document && isSelectToolActive()) {
        const QPointF world = camera.screenToWorld(QPointF(event->pos()));
        const UniqueId hit = pickObjectAt(world, &blocked);
        DocumentObject *object = hit.isNull() ? nullptr : document->findObject(hit);
        DocumentObject *target = object ? pickTarget(object) : nullptr;
        if (target && (containerEditStack.isEmpty() || editScopeIds.contains(target->id()))
            && !selectedIds.contains(target->id()))
            setSelectedObjects({target});
    }
    buildContextMenu(event->globalPos(), blocked);
    event->accept();
}

bool Canvas2DView::buildContextMenu(const QPoint &globalPos, const UniqueId &blocked)
{
    if (!isSelectToolActive())
        return false;
    const bool isBlocked = !blocked.isNull() && isSelectionBlocked(blocked);
    const QList<DocumentObject *> selection = selectedObjects();
    if (!isBlocked && selection.isEmpty())
        return false;
    QMenu menu(window());
    menu.setObjectName(QStringLiteral("vorn-canvas-context-menu"));
    QList<SceneObject *> scenes;
    bool hasPlainGroup = false;
    for (DocumentObject *object : selection) {
        if (auto *scene = qobject_cast<SceneObject *>(object))
            scenes.append(scene);
        if (object->typeName() == QStringLiteral("SceneGroup"))
            hasPlainGroup = true;
    }
    const auto separatorFirst = [&menu] {
        if (!menu.isEmpty())
            menu.addSeparator();
    };
    const auto shortcutOf = [](QAction *action) {
        const QList<QKeySequence> keys = KeybindingsManager::instance().shortcuts(action->text());
        if (!keys.isEmpty())
            action->setShortcut(keys.first());
    };

    // Stacking.
    bool stackable = false;
    for (SceneObject *scene : std::as_const(scenes))
        stackable = stackable || isStackableObject(scene);
    if (document && stackable) {
        separatorFirst();
        shortcutOf(menu.addAction(tr("Bring to Front"), this, &Canvas2DView::stackBringToFront));
        shortcutOf(menu.addAction(tr("Bring Forward"), this, &Canvas2DView::stackBringForward));
        shortcutOf(menu.addAction(tr("Send Backward"), this, &Canvas2DView::stackSendBackward));
        shortcutOf(menu.addAction(tr("Send to Back"), this, &Canvas2DView::stackSendToBack));
    }

    // Group and ungroup.
    const bool canGroup = document && scenes.size() >= 2;
    if (canGroup || hasPlainGroup) {
        separatorFirst();
        if (canGroup) {
            QAction *group = menu.addAction(tr("Group"), this, &Canvas2DView::groupSelection);
            bool shared = true;
            for (SceneObject *scene : std::as_const(scenes))
                shared = shared && scene->parentGroupLink().targetId() == scenes.first()->parentGroupLink().targetId();
            if (!shared) {
                group->setEnabled(false);
                group->setToolTip(tr("Selected objects do not share the same parent"));
            }
        }
        if (hasPlainGroup)
            menu.addAction(tr("Ungroup"), this, &Canvas2DView::ungroupSelection);
    }

    if (menu.isEmpty())
        return false;
    emit contextMenuAboutToShow(&menu);
    menu.exec(globalPos);
    return true;
}

} // namespace Vorn
