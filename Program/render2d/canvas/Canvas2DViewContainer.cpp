#include "render2d/canvas/Canvas2DView.h"

#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace Vorn {

namespace {

QTransform containerPlacement(SceneObject *object)
{
    if (!object)
        return QTransform();
    const SceneTransform t = object->worldTransform();
    const double c = std::cos(t.rotation.z);
    const double s = std::sin(t.rotation.z);
    return QTransform(c * t.scale.x, s * t.scale.x, -s * t.scale.y, c * t.scale.y, t.location.x, t.location.y);
}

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
    refreshEditScopeEmphasis();
    updateEditModeChrome();
    emit containerEditModeChanged();
    scheduleRepaint();
}

void Canvas2DView::enterGroupEdit(SceneGroup *group)
{
    if (!document || !group)
        return;
    exitAllContainerEdits();
    ContainerEditEntry entry;
    entry.kind = ContainerEditEntry::Group;
    entry.group = group;
    entry.containerId = group->id();
    entry.placement = containerPlacement(group);
    pushContainerEdit(entry);
}

void Canvas2DView::enterNestedEdit(DocumentObject *object)
{
    if (containerEditStack.isEmpty())
        return;
    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        ContainerEditEntry entry;
        entry.kind = ContainerEditEntry::Group;
        entry.group = group;
        entry.containerId = group->id();
        entry.placement = containerPlacement(group);
        pushContainerEdit(entry);
    }
}

void Canvas2DView::exitContainerEdit()
{
    if (containerEditStack.isEmpty())
        return;
    setSelectedObjects({});
    const ContainerEditEntry entry = containerEditStack.takeLast();
    for (const QMetaObject::Connection &c : entry.connections)
        disconnect(c);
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
    if (containerEditStack.isEmpty())
        return;
    exitAllContainerEdits();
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
    layout->addWidget(editModeToggle);
    auto *done = new QPushButton(tr("Done"), editBanner);
    done->setObjectName(QStringLiteral("vorn-edit-done"));
    connect(done, &QPushButton::clicked, this, &Canvas2DView::finishEditing);
    layout->addWidget(done);
}

void Canvas2DView::updateEditModeChrome()
{
    if (containerEditStack.isEmpty()) {
        if (editBanner)
            editBanner->hide();
        return;
    }
    ensureEditBanner();
    editBreadcrumb->setText(updateEditBanner());
    editBanner->show();
    editBanner->raise();
    editBanner->adjustSize();
    QWidget *host = overlayHost ? overlayHost : this;
    editBanner->move((host->width() - editBanner->width()) / 2, 12);
}

} // namespace Vorn
