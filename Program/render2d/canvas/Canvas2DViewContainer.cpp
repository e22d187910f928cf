#include "render2d/canvas/Canvas2DView.h"

#include "render2d/PlacementTransform2D.h"
#include "render2d/TextViewProvider.h"
#include "render2d/ViewProvider.h"
#include "scene/data/Actor.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/TextObject.h"
#include "scene/data/Viewport.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace Vorn {

namespace {

const QStringList &containerClosedTypes()
{
    static const QStringList types{QStringLiteral("LeaderObject"),       QStringLiteral("DimensionLinearObject"),
                                   QStringLiteral("DimensionAlignedObject"), QStringLiteral("DimensionRadiusObject"),
                                   QStringLiteral("SoftGoodsObject"),    QStringLiteral("StageObject"),
                                   QStringLiteral("RigMemberObject"),    QStringLiteral("HoistObject"),
                                   QStringLiteral("TitleBlock"),         QStringLiteral("ScheduleTable"),
                                   QStringLiteral("ScaleBar"),           QStringLiteral("TitleBlockInstance"),
                                   QStringLiteral("DataTag"),            QStringLiteral("DataTagInstance")};
    return types;
}

} // namespace

void Canvas2DView::pushContainerEdit(const ContainerEditEntry &entry)
{
    setSelectedObjects({});
    containerEditStack.append(entry);
    if (entry.kind == ContainerEditEntry::Asset) {
        showEditedAssetParts();
        if (entry.asset) {
            containerEditStack.last().connections.append(
                connect(entry.asset, &DocumentObject::objectChanged, this, [this] {
                    if (containerEditStack.isEmpty() || containerEditStack.last().kind != ContainerEditEntry::Asset)
                        return;
                    const qsizetype before = containerEditStack.last().scopeIds.size();
                    showEditedAssetParts();
                    if (containerEditStack.last().scopeIds.size() != before) {
                        refreshEditScopeEmphasis();
                        scheduleRepaint();
                    }
                }));
        }
    }
    refreshEditScopeEmphasis();
    updateEditModeChrome();
    emit containerEditModeChanged();
    scheduleRepaint();
}

ContainerEditEntry Canvas2DView::groupEditEntry(SceneGroup *group)
{
    ContainerEditEntry entry;
    entry.kind = ContainerEditEntry::Group;
    entry.group = group;
    entry.containerId = group->id();
    entry.placement = worldTransform2D(group);
    return entry;
}

void Canvas2DView::enterGroupEdit(SceneGroup *group)
{
    if (!document || !group)
        return;
    exitAllContainerEdits();
    pushContainerEdit(groupEditEntry(group));
}

void Canvas2DView::enterNestedEdit(DocumentObject *object)
{
    if (containerEditStack.isEmpty())
        return;
    if (auto *actor = qobject_cast<Actor *>(object)) {
        if (auto *asset = qobject_cast<Asset *>(actor->assetDefLink().target()))
            pushContainerEdit(assetEditEntry(asset, actor));
        return;
    }
    if (auto *group = qobject_cast<SceneGroup *>(object))
        pushContainerEdit(groupEditEntry(group));
}

void Canvas2DView::exitContainerEdit()
{
    if (containerEditStack.isEmpty())
        return;
    setSelectedObjects({});
    const ContainerEditEntry entry = containerEditStack.takeLast();
    for (const QMetaObject::Connection &c : entry.connections)
        disconnect(c);
    // The asset's parts had providers only while the level was open.
    for (const UniqueId &id : entry.scopeIds)
        delete providers.take(id);
    refreshEditScopeEmphasis();
    updateEditModeChrome();
    emit containerEditModeChanged();
    scheduleRepaint();
}

void Canvas2DView::exitAllContainerEdits()
{
    while (!containerEditStack.isEmpty())
        exitContainerEdit();
}

void Canvas2DView::finishEditing()
{
    if (viewportCameraEditActive()) {
        finishViewportCameraEdit(true);
    } else if (!viewportCropEditActive()) {
        if (containerEditStack.isEmpty())
            return;
        exitAllContainerEdits();
    } else {
        finishViewportCropEdit(true);
    }
    emit editDone();
}

void Canvas2DView::computeEditScopeIds()
{
    editScopeIds.clear();
    if (containerEditStack.isEmpty())
        return;
    const ContainerEditEntry &entry = containerEditStack.last();
    if (entry.kind == ContainerEditEntry::Group && entry.group) {
        for (SceneObject *member : entry.group->sceneDescendants())
            editScopeIds.insert(member->id());
    } else {
        for (const UniqueId &id : entry.scopeIds)
            editScopeIds.insert(id);
    }
}

void Canvas2DView::refreshEditScopeEmphasis()
{
    computeEditScopeIds();
    applyEditScopeOpacity();
    updateEditModeChrome();
    scheduleRepaint();
}

DocumentObject *Canvas2DView::containerToEnter(DocumentObject *object) const
{
    if (!document || !object)
        return nullptr;
    DocumentObject *candidate = nullptr;
    if (containerEditStack.isEmpty()) {
        candidate = object->typeName() == QStringLiteral("Actor") ? object : pickTarget(object);
    } else {
        const ContainerEditEntry &entry = containerEditStack.last();
        if (entry.kind == ContainerEditEntry::Group) {
            auto *current = qobject_cast<SceneObject *>(object);
            for (int guard = 0; current && guard < 256; ++guard) {
                DocumentObject *parent = current->parentGroupLink().target();
                if (parent == entry.group) {
                    candidate = current;
                    break;
                }
                current = qobject_cast<SceneObject *>(parent);
            }
        } else if (entry.scopeIds.contains(object->id()) && qobject_cast<Actor *>(object)) {
            candidate = object;
        }
    }
    return canEnterContainer(candidate) ? candidate : nullptr;
}

bool Canvas2DView::canEnterContainer(DocumentObject *object) const
{
    if (!object)
        return false;
    if (object->typeName() == QStringLiteral("Actor"))
        return true;
    return qobject_cast<SceneGroup *>(object) && !containerClosedTypes().contains(object->typeName());
}

void Canvas2DView::openContainer(DocumentObject *object)
{
    if (auto *actor = qobject_cast<Actor *>(object)) {
        if (auto *asset = qobject_cast<Asset *>(actor->assetDefLink().target()))
            emit editAssetRequested(asset);
        return;
    }
    if (auto *group = qobject_cast<SceneGroup *>(object))
        enterGroupEdit(group);
}

bool Canvas2DView::openContainerOnDoubleClick(DocumentObject *object)
{
    if (!document || !object)
        return false;
    DocumentObject *target = containerToEnter(object);
    if (!target)
        return false;
    if (!containerEditStack.isEmpty())
        enterNestedEdit(target);
    else
        openContainer(target);
    return true;
}

QString Canvas2DView::updateEditBanner() const
{
    if (viewportCameraEditActive())
        return QStringLiteral("Editing: Viewport View (camera)");
    if (const Viewport *viewport = cropEditViewport())
        return viewport->isThreeD() ? QStringLiteral("Editing: Viewport View (crop)")
                                    : QStringLiteral("Editing: Viewport View");
    if (containerEditStack.isEmpty())
        return QString();
    QStringList names;
    for (const ContainerEditEntry &entry : containerEditStack) {
        if (entry.kind == ContainerEditEntry::Asset) {
            const QString name = entry.asset ? entry.asset->nameAttribute().get() : QString();
            names.append(name.isEmpty() ? QStringLiteral("Asset") : name);
        } else {
            const QString label = entry.group ? entry.group->label() : QString();
            names.append(label.isEmpty() ? QStringLiteral("Group") : label);
        }
    }
    return QStringLiteral("Editing: %1").arg(names.join(QStringLiteral("  \u25B8  ")));
}

void Canvas2DView::ensureEditBanner()
{
    if (editBanner)
        return;
    QWidget *host = overlayHost ? overlayHost : this;
    editBanner = new QWidget(host);
    editBanner->setObjectName(QStringLiteral("vorn-edit-banner"));
    editBanner->setAttribute(Qt::WA_StyledBackground, true);
    // Above the native canvas window the banner needs a native window too.
    editBanner->setAttribute(Qt::WA_NativeWindow, true);
    editBanner->setStyleSheet(QStringLiteral(
        "#vorn-edit-banner { background-color: rgba(40,40,40,220); border: 1px solid rgba(255,255,255,40); "
        "border-radius: 6px; }#vorn-edit-banner QLabel { color: #eee; }"));
    auto *layout = new QHBoxLayout(editBanner);
    layout->setContentsMargins(10, 5, 8, 5);
    layout->setSpacing(10);
    editBreadcrumb = new QLabel(editBanner);
    editBreadcrumb->setObjectName(QStringLiteral("vorn-edit-breadcrumb"));
    layout->addWidget(editBreadcrumb);
    editModeToggle = new QPushButton(editBanner);
    editModeToggle->hide();
    connect(editModeToggle, &QPushButton::clicked, this, &Canvas2DView::switchViewportEditKind);
    layout->addWidget(editModeToggle);
    auto *done = new QPushButton(tr("Done"), editBanner);
    done->setObjectName(QStringLiteral("vorn-edit-done"));
    connect(done, &QPushButton::clicked, this, &Canvas2DView::finishEditing);
    layout->addWidget(done);
}

void Canvas2DView::updateEditModeChrome()
{
    if (containerEditStack.isEmpty() && !viewportCropEditActive() && !viewportCameraEditActive()) {
        if (editBanner)
            editBanner->hide();
        updateViewportEditHint();
        return;
    }
    ensureEditBanner();
    editBreadcrumb->setText(updateEditBanner());
    editModeToggle->setText(viewportCropEditActive() ? tr("Camera") : tr("Crop"));
    // The switch is offered for a 3D viewport when there is a 3D source to
    // edit its camera with.
    const Viewport *cropped = cropEditViewport();
    editModeToggle->setVisible(viewport3DSource
                               && (viewportCameraEditActive() || (cropped && cropped->isThreeD())));
    editBanner->show();
    editBanner->raise();
    updateViewportEditHint();
    placeEditOverlays();
}

} // namespace Vorn

namespace Vorn {

void Canvas2DView::addSelectionToContainer(const QList<DocumentObject *> &objects, bool joinLastStep)
{
    if (containerEditStack.isEmpty() || !document || objects.isEmpty())
        return;
    const ContainerEditEntry &entry = containerEditStack.last();
    const bool groupKind = entry.kind == ContainerEditEntry::Group && entry.group;
    const bool assetKind = entry.kind == ContainerEditEntry::Asset && entry.asset;
    if (!groupKind && !assetKind)
        return;
    const QTransform inverse = entry.placement.inverted();
    if (!(joinLastStep && document->reopenLastTransaction()))
        document->openTransaction(groupKind ? tr("Add to Group") : tr("Add to Asset"));
    QList<SceneObject *> moved;
    for (DocumentObject *object : objects) {
        auto *scene = qobject_cast<SceneObject *>(object);
        if (!scene || (groupKind && scene == entry.group) || (assetKind && !qobject_cast<SceneObject2D *>(scene)))
            continue;
        const glm::dvec3 location = scene->locationAttribute().get();
        const QPointF local = inverse.map(QPointF(location.x, location.y));
        scene->locationAttribute().set(local.x(), local.y(), location.z);
        if (groupKind) {
            entry.group->appendChild(scene);
        } else {
            scene->parentAssetLink().set(entry.asset);
            entry.asset->childObjectsAttribute().append(scene);
        }
        moved.append(scene);
    }
    document->commitTransaction();
    if (moved.isEmpty())
        return;
    if (assetKind)
        showEditedAssetParts();
    else
        linkGroupChildren({entry.group});
    refreshEditScopeEmphasis();
}

void Canvas2DView::addSelectionToContainer(DocumentObject *object, bool joinLastStep)
{
    if (object)
        addSelectionToContainer(QList<DocumentObject *>{object}, joinLastStep);
}

bool Canvas2DView::redirectToTagFieldEdit(TextViewProvider *provider)
{
    auto *text = provider ? qobject_cast<TextObject *>(provider->object()) : nullptr;
    if (!text)
        return false;
    DocumentObject *current = text;
    for (int step = 0; current && step < 64; ++step) {
        if (auto *tag = qobject_cast<DataTagInstance *>(current)) {
            emit tagFieldEditRequested(tag, text);
            return true;
        }
        auto *scene = qobject_cast<SceneObject *>(current);
        current = scene ? scene->parentGroupLink().target() : nullptr;
    }
    return false;
}

bool Canvas2DView::redirectsTextToTagEditor(DocumentObject *object)
{
    return redirectToTagFieldEdit(qobject_cast<TextViewProvider *>(viewProviderFor(object)));
}

void Canvas2DView::editTextObject(DocumentObject *object)
{
    auto *provider = object && isVisible() ? qobject_cast<TextViewProvider *>(providers.value(object->id())) : nullptr;
    if (!provider)
        return;
    if (!redirectToTagFieldEdit(provider)) {
        setSelectedObjects({object});
        provider->beginEditing();
        emit textEditingStarted(provider);
    }
    scheduleRepaint();
}

} // namespace Vorn
