#include "render2d/canvas/Canvas2DView.h"

#include "render2d/KeybindingsManager.h"
#include "render2d/ObjectOutline.h"
#include "render2d/PlacementTransform2D.h"
#include "render2d/canvas/CanvasCommandServices.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/DataTag.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/Viewport.h"
#include "tools/rigging/DataTagsToolNotifier.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>

namespace Vorn {

namespace {

// contextMenuLinkSet: the named link attribute holds an object.
bool contextMenuLinkSet(DocumentObject *object, const char *name)
{
    auto *link = dynamic_cast<AttributeLink *>(object->attribute(QLatin1String(name)));
    return link && !link->targetId().isNull();
}

bool contextMenuFlag(DocumentObject *object, const char *name)
{
    Attribute *attribute = object->attribute(QLatin1String(name));
    return attribute && attribute->value().toBool();
}

// contextMenuBrokenAttachment: the attachment number of a broken viewport
// attachment (0 a data tag, 1 or 2 a dimension end), -1 when none is broken.
int contextMenuBrokenAttachment(DocumentObject *object)
{
    if (qobject_cast<DataTag *>(object) || qobject_cast<DataTagInstance *>(object))
        return contextMenuLinkSet(object, "Viewport") && !contextMenuFlag(object, "AttachmentValid") ? 0 : -1;
    if (!object->inherits("Vorn::DimensionObject"))
        return -1;
    if (contextMenuLinkSet(object, "Endpoint1Viewport") && !contextMenuFlag(object, "Endpoint1Valid"))
        return 1;
    if (contextMenuLinkSet(object, "Endpoint2Viewport") && !contextMenuFlag(object, "Endpoint2Valid"))
        return 2;
    return -1;
}

QString contextMenuLibraryItemId(const QList<DocumentObject *> &selection)
{
    for (DocumentObject *object : selection) {
        if (auto *actor = qobject_cast<Actor *>(object)) {
            const UniqueId asset = actor->assetDefLink().targetId();
            if (!asset.isNull())
                return asset.toString();
        } else if (auto *flat = qobject_cast<SceneObject2D *>(object)) {
            const QString texture = flat->strokeFill().fillTextureId.get();
            if (!texture.isEmpty())
                return texture;
        }
    }
    return QString();
}

QPainterPath contextMenuCropShape(const QList<SceneObject *> &scenes)
{
    QPainterPath crop;
    for (SceneObject *scene : scenes) {
        const QPainterPath outline = isClosedShapeObject(scene) ? objectOutlinePath(scene) : QPainterPath();
        if (!outline.isEmpty()) {
            crop = crop.united(worldTransform2D(scene).map(outline));
            continue;
        }
        const QRectF bounds = scene->boundingRect();
        if (bounds.width() > 0.0 && bounds.height() > 0.0) {
            QPainterPath box;
            box.addRect(bounds);
            crop = crop.united(box);
        }
    }
    return crop;
}

} // namespace

bool Canvas2DView::isStackableObject(SceneObject *object) const
{
    if (!object || !document)
        return false;
    if (qobject_cast<DesignLayer *>(object->designLayerLink().target()))
        return true;
    auto *container = qobject_cast<GeneralSceneDescription *>(document->containerOf(object));
    return container && !container->isModelSpace();
}

DataTagInstance *Canvas2DView::enclosingDataTagInstance(DocumentObject *object) const
{
    DocumentObject *current = object;
    for (int step = 0; current && step < 64; ++step) {
        if (auto *tag = qobject_cast<DataTagInstance *>(current))
            return tag;
        auto *scene = qobject_cast<SceneObject *>(current);
        current = scene ? scene->parentGroupLink().target() : nullptr;
    }
    return nullptr;
}

void Canvas2DView::selectDetachedTags()
{
    const auto &detached = canvasCommandServices().detachedTags;
    if (!document || !detached)
        return;
    setSelectedObjects(detached(document));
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
    const CanvasCommandServices &services = canvasCommandServices();
    QList<SceneObject *> scenes;
    QList<SceneObject *> nonActors;
    QList<Actor *> actors;
    bool hasPlainGroup = false;
    for (DocumentObject *object : selection) {
        if (auto *scene = qobject_cast<SceneObject *>(object)) {
            scenes.append(scene);
            if (object->typeName() != QStringLiteral("Actor"))
                nonActors.append(scene);
        }
        if (auto *actor = qobject_cast<Actor *>(object))
            actors.append(actor);
        if (object->typeName() == QStringLiteral("SceneGroup"))
            hasPlainGroup = true;
    }
    // The handlers hold ids and re-resolve them: an object may go while the menu runs.
    const QPointer<Document> doc = document;
    const auto alive = [doc](const QList<UniqueId> &ids) {
        QList<DocumentObject *> objects;
        for (const UniqueId &id : ids) {
            if (DocumentObject *object = doc ? doc->findObject(id) : nullptr)
                objects.append(object);
        }
        return objects;
    };
    const auto idsOf = [](const auto &objects) {
        QList<UniqueId> ids;
        for (auto *object : objects)
            ids.append(object->id());
        return ids;
    };
    const auto scenesOf = [](const QList<DocumentObject *> &objects) {
        QList<SceneObject *> result;
        for (DocumentObject *object : objects) {
            if (auto *scene = qobject_cast<SceneObject *>(object))
                result.append(scene);
        }
        return result;
    };
    const auto separatorFirst = [&menu] {
        if (!menu.isEmpty())
            menu.addSeparator();
    };
    const auto shortcutOf = [](QAction *action) {
        const QList<QKeySequence> keys = KeybindingsManager::instance().shortcuts(action->text());
        if (!keys.isEmpty())
            action->setShortcut(keys.first());
    };

    // 1. The view of a selected sheet viewport.
    if (sheetMode && !viewportCropEditActive() && !viewportCameraEditActive() && document) {
        Viewport *viewport = nullptr;
        for (DocumentObject *object : selection) {
            if ((viewport = qobject_cast<Viewport *>(object)))
                break;
        }
        if (viewport) {
            const UniqueId id = viewport->id();
            menu.addAction(tr("Edit View"), this, [this, doc, id] {
                if (auto *v = doc ? qobject_cast<Viewport *>(doc->findObject(id)) : nullptr)
                    beginViewportCameraEdit(v);
            });
            menu.addAction(tr("Viewport Setup\u2026"), this, [this, doc, id] {
                if (auto *v = doc ? qobject_cast<Viewport *>(doc->findObject(id)) : nullptr)
                    emit viewportSetupRequested(v);
            });
            menu.addSeparator();
        }
    }

    // 2. Repair a broken viewport attachment.
    for (DocumentObject *object : selection) {
        const int end = contextMenuBrokenAttachment(object);
        if (end < 0)
            continue;
        const UniqueId id = object->id();
        QAction *repair = menu.addAction(tr("Repair Attachment"), this, [this, id, end] {
            attachmentRepairTarget = id;
            attachmentRepairEnd = end;
        });
        repair->setToolTip(tr("Click a replacement object in a viewport"));
        menu.addSeparator();
        break;
    }

    // 3. Force Select.
    if (isBlocked) {
        QAction *force = menu.addAction(tr("Force Select"), this, [this, blocked] { forceSelect(blocked); });
        force->setToolTip(tr("Make this object's organization active, then select it"));
        if (!selection.isEmpty())
            menu.addSeparator();
    }

    // 4. Stacking.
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

    // 5. Group and ungroup.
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

    // 6. Select Connected.
    QList<UniqueId> memberIds;
    for (DocumentObject *object : selection) {
        auto *member = qobject_cast<RigMemberObject *>(object);
        if (member && (!member->isEndFree(0) || !member->isEndFree(1)))
            memberIds.append(member->id());
    }
    if (document && !memberIds.isEmpty()) {
        QList<UniqueId> allMembers;
        for (DocumentObject *object : selection) {
            if (qobject_cast<RigMemberObject *>(object))
                allMembers.append(object->id());
        }
        separatorFirst();
        menu.addAction(tr("Select Connected"), this, [this, doc, allMembers, alive] {
            if (!doc)
                return;
            QList<UniqueId> connected;
            for (const UniqueId &id : allMembers) {
                for (const UniqueId &m : collectRigMembers(doc, id, false)) {
                    if (!connected.contains(m))
                        connected.append(m);
                }
            }
            if (!connected.isEmpty())
                setSelectedObjects(alive(connected));
        });
    }

    // 7. Assets, title block parts and data tag styles from the selection.
    if (document && !nonActors.isEmpty()
        && (services.createActorFromSelection || services.createTitleBlockPart || services.createDataTagStyle)) {
        const QList<UniqueId> ids = idsOf(nonActors);
        separatorFirst();
        if (services.createActorFromSelection) {
            menu.addAction(tr("Save as Asset"), this, [this, doc, ids, alive, scenesOf] {
                const auto &create = canvasCommandServices().createActorFromSelection;
                Asset *asset = doc && create ? create(doc, scenesOf(alive(ids))) : nullptr;
                if (asset)
                    emit editAssetRequested(asset);
            });
        }
        if (services.createTitleBlockPart) {
            menu.addAction(tr("Create Title Block Part"), this, [this, doc, ids, alive, scenesOf] {
                const auto &create = canvasCommandServices().createTitleBlockPart;
                if (!doc || !create)
                    return;
                const auto [part, actor] = create(doc, scenesOf(alive(ids)));
                if (part)
                    emit titleBlockPartCreated(part, actor);
            });
        }
        if (services.createDataTagStyle) {
            menu.addAction(tr("Create Data Tag Style"), this, [this, doc, ids, alive, scenesOf] {
                const CanvasCommandServices &s = canvasCommandServices();
                Asset *style = doc && s.createDataTagStyle ? s.createDataTagStyle(doc, scenesOf(alive(ids))) : nullptr;
                if (!style)
                    return;
                DataTagsToolNotifier::setActiveStyleId(style->id());
                emit editAssetRequested(style);
            });
        }
    }

    // 8. Save a data tag as a style.
    if (document && selection.size() == 1 && qobject_cast<DataTag *>(selection.first())
        && services.saveDataTagAsStyle) {
        const UniqueId id = selection.first()->id();
        separatorFirst();
        menu.addAction(tr("Save as Data Tag Style"), this, [doc, id] {
            const CanvasCommandServices &s = canvasCommandServices();
            DocumentObject *tag = doc ? doc->findObject(id) : nullptr;
            if (!tag || !s.saveDataTagAsStyle)
                return;
            doc->openTransaction(tr("Save Data Tag Style"));
            Asset *style = s.saveDataTagAsStyle(doc, tag);
            doc->commitTransaction();
            if (style)
                DataTagsToolNotifier::setActiveStyleId(style->id());
        });
    }

    // 9. The style of a data tag instance, and the detached tags.
    DataTagInstance *tag = nullptr;
    for (DocumentObject *object : selection) {
        if ((tag = enclosingDataTagInstance(object)))
            break;
    }
    if (document && tag) {
        if (Asset *style = tag->style()) {
            const UniqueId styleId = style->id();
            const UniqueId targetId = tag->targetObjectLink().targetId();
            separatorFirst();
            menu.addAction(tr("Edit Style"), this, [this, doc, styleId, targetId] {
                const CanvasCommandServices &s = canvasCommandServices();
                if (s.setTagPreviewState)
                    s.setTagPreviewState(styleId, targetId);
                if (auto *asset = doc ? qobject_cast<Asset *>(doc->findObject(styleId)) : nullptr)
                    emit editAssetRequested(asset);
            });
        }
        if (services.detachedTags && !services.detachedTags(document).isEmpty())
            menu.addAction(tr("Select Detached Tags"), this, &Canvas2DView::selectDetachedTags);
    }

    // 10. The library item of the selection.
    if (!sheetMode && document) {
        const QString itemId = contextMenuLibraryItemId(selection);
        if (!itemId.isEmpty() || !actors.isEmpty()) {
            separatorFirst();
            if (!itemId.isEmpty()) {
                QAction *find = menu.addAction(tr("Find in Library"), this,
                                               [this, itemId] { emit findInLibraryRequested(itemId); });
                find->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
            }
            if (!actors.isEmpty()) {
                const QString text = actors.size() == 1 ? tr("Replace Symbol\u2026")
                                                        : tr("Replace %1 Symbols\u2026").arg(actors.size());
                const QList<UniqueId> ids = idsOf(actors);
                menu.addAction(text, this, [this, ids, alive] {
                    QList<Actor *> list;
                    for (DocumentObject *object : alive(ids)) {
                        if (auto *actor = qobject_cast<Actor *>(object))
                            list.append(actor);
                    }
                    emit replaceSymbolRequested(list);
                });
            }
        }
    }

    // 11. A viewport of the selection.
    if (!sheetMode && document) {
        const QPainterPath crop = contextMenuCropShape(scenes);
        const QRectF box = crop.boundingRect();
        if (box.width() > 0.0 && box.height() > 0.0) {
            const QList<UniqueId> ids = idsOf(scenes);
            separatorFirst();
            menu.addAction(tr("Create Viewport"), this, [this, crop, ids, alive, scenesOf] {
                emit createViewportRequested(crop, scenesOf(alive(ids)));
            });
        }
    }

    // 12. Clipping on a sheet.
    if (sheetMode && document) {
        int flats = 0;
        bool closed = false;
        bool clipped = false;
        for (SceneObject *scene : std::as_const(scenes)) {
            auto *flat = qobject_cast<SceneObject2D *>(scene);
            if (!flat)
                continue;
            ++flats;
            closed = closed || isClosedShapeObject(flat);
            clipped = clipped || !flat->strokeFill().fillClip.get().isEmpty();
        }
        const bool canClip = flats >= 2 && closed;
        if (canClip || clipped) {
            separatorFirst();
            if (canClip)
                menu.addAction(tr("Clip to Top Shape"), this, &Canvas2DView::clipSelectionToTopShape);
            if (clipped)
                menu.addAction(tr("Release Clip"), this, &Canvas2DView::releaseClipOnSelection);
        }
    }

    if (menu.isEmpty())
        return false;
    emit contextMenuAboutToShow(&menu);
    menu.exec(globalPos);
    return true;
}

} // namespace Vorn
