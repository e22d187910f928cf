#include "scene/data/DataTagInstance.h"

#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/Viewport.h"
#include "scene/data/ViewportProjection.h"

#include <cmath>

namespace Vorn {

DataTagInstance::DataTagInstance()
{
    addLeaderAttributes(m_leader, *this, QStringLiteral("Leader"));
    registerAttribute(&m_styleLink, QStringLiteral("StyleLink"));
    registerAttribute(&m_targetObject, QStringLiteral("TargetObject"));
    registerAttribute(&m_viewport, QStringLiteral("Viewport"));
    registerAttribute(&m_sourceObjectId, QStringLiteral("SourceObjectId"));
    registerAttribute(&m_sourceInstanceId, QStringLiteral("SourceInstanceId"));
    registerAttribute(&m_featureId, QStringLiteral("FeatureId"));
    registerAttribute(&m_attachLocal, QStringLiteral("AttachLocal"));
    registerAttribute(&m_attachmentValid, QStringLiteral("AttachmentValid"));
    registerAttribute(&m_placement, QStringLiteral("Placement"));
    registerAttribute(&m_tagOffset, QStringLiteral("TagOffset"));
    registerAttribute(&m_textUpright, QStringLiteral("TextUpright"));
    registerAttribute(&m_tagScale, QStringLiteral("TagScale"));
    registerAttribute(&m_overrideKeys, QStringLiteral("OverrideKeys"));
    registerAttribute(&m_overrideValues, QStringLiteral("OverrideValues"));
    registerAttribute(&m_hiddenFields, QStringLiteral("HiddenFields"));
    registerAttribute(&m_builtStyleRevision, QStringLiteral("BuiltStyleRevision"));
    m_attachmentValid.setValue(true);
    m_textUpright.setValue(true);
    m_tagScale.setValue(1.0);
    labelAttribute().setValue(QStringLiteral("Data Tag"));
}

DataTagInstance::~DataTagInstance() = default;

QString DataTagInstance::typeName() const
{
    return QStringLiteral("DataTagInstance");
}

void DataTagInstance::recompute()
{
    CompositeObject::recompute();
    auto *viewport = qobject_cast<Viewport *>(m_viewport.target());
    if (!viewport)
        return;
    const UniqueId target = m_targetObject.targetId();
    m_attachmentValid.set(!target.isNull() && viewport->visibleIndexContains(target));
}

void DataTagInstance::dropLinksTo(DocumentObject *removed)
{
    CompositeObject::dropLinksTo(removed);
    if (removed && m_targetObject.targetId() == removed->id())
        m_targetObject.clear();
}

bool DataTagInstance::hasLeader() const
{
    return m_placement.get() == WithLeader;
}

LeaderSettings DataTagInstance::leaderStroke() const
{
    LeaderSettings settings = readLeaderSettings(m_leader);
    settings.tagAttach = 1; // the leader ends at the tag's location
    const double k = baseScale();
    settings.markerSize *= k;
    settings.objectGap *= k;
    return settings;
}

void DataTagInstance::setLabelPlacement(double shoulder, QPointF bend)
{
    m_leader.shoulder.set(shoulder);
    m_leader.bend.set(bend.x(), bend.y(), 0.0);
}

bool DataTagInstance::attachLeader(const QPointF &scenePoint, DocumentObject *target, DocumentObject *viewport,
                                   bool retarget)
{
    if (retarget && target && target != m_targetObject.target()) {
        attachTo(target, scenePoint, viewport);
        return true;
    }
    auto *current = qobject_cast<SceneObject *>(m_targetObject.target());
    if (!current)
        return false;
    const QPointF local = current->mapFromScene(scenePoint);
    m_attachLocal.set(local.x(), local.y(), 0.0);
    return true;
}

Asset *DataTagInstance::style() const
{
    return qobject_cast<Asset *>(m_styleLink.target());
}

DocumentObject *DataTagInstance::targetObject() const
{
    return m_targetObject.target();
}

bool DataTagInstance::isDetached() const
{
    if (!m_targetObject.target())
        return m_targetObject.targetId().isNull();
    return m_viewport.target() && !m_attachmentValid.get();
}

double DataTagInstance::baseScale() const
{
    double scale = std::abs(scaleAttribute().get().x);
    if (scale == 0.0)
        scale = 1.0;
    const double tagScale = m_tagScale.get();
    return tagScale > 0.0 ? scale / tagScale : scale;
}

void DataTagInstance::setTagScale(double scale)
{
    if (!(scale > 0.0))
        return;
    const double k = baseScale();
    m_tagScale.set(scale);
    const glm::dvec3 old = scaleAttribute().get();
    scaleAttribute().set(scale * k, scale * k, old.z);
}

std::optional<DataTagInstance::Anchor> DataTagInstance::anchor() const
{
    auto *target = qobject_cast<SceneObject *>(m_targetObject.target());
    if (!target)
        return std::nullopt;
    const glm::dvec3 attach = m_attachLocal.get();
    const QPointF p = target->mapToScene(QPointF(attach.x, attach.y));
    const double angle = target->rotationAttribute().get().z;
    auto *viewport = qobject_cast<Viewport *>(m_viewport.target());
    if (!viewport)
        return Anchor{p, angle};
    const glm::dvec3 model(p.x(), p.y(), target->worldTransform().location.z);
    const std::optional<QPointF> sheet = projectModelPointToSheet(viewport, model);
    if (!sheet)
        return std::nullopt;
    return Anchor{*sheet, projectAngleToSheet(viewport, model, angle).value_or(0.0)};
}

QPointF DataTagInstance::targetAnchorPoint() const
{
    if (const std::optional<Anchor> a = anchor())
        return a->point;
    const glm::dvec3 location = locationAttribute().get();
    return QPointF(location.x, location.y);
}

QPointF DataTagInstance::positionFromOffset(QPointF offset) const
{
    if (const std::optional<Anchor> a = anchor())
        return placeFromAnchor(*a, offset);
    const glm::dvec3 location = locationAttribute().get();
    return QPointF(location.x, location.y);
}

QPointF DataTagInstance::placeFromAnchor(const Anchor &a, QPointF offset) const
{
    const double k = baseScale();
    const double c = std::cos(a.angle);
    const double s = std::sin(a.angle);
    return a.point + k * QPointF(offset.x() * c - offset.y() * s, offset.x() * s + offset.y() * c);
}

glm::dvec3 DataTagInstance::locationForOffset(const glm::dvec3 &offset) const
{
    const QPointF p = positionFromOffset(QPointF(offset.x, offset.y));
    return glm::dvec3(p.x(), p.y(), locationAttribute().get().z);
}

void DataTagInstance::setOffsetFromPoint(QPointF scenePoint)
{
    if (const std::optional<Anchor> a = anchor())
        setOffsetFromAnchor(*a, scenePoint);
}

void DataTagInstance::setOffsetFromAnchor(const Anchor &a, QPointF scenePoint)
{
    const QPointF d = scenePoint - a.point;
    const double k = baseScale();
    const double c = std::cos(a.angle);
    const double s = std::sin(a.angle);
    m_tagOffset.set((d.x() * c + d.y() * s) / k, (-d.x() * s + d.y() * c) / k, 0.0);
}

void DataTagInstance::captureOffset()
{
    const glm::dvec3 location = locationAttribute().get();
    setOffsetFromPoint(QPointF(location.x, location.y));
}

bool DataTagInstance::followTarget(double tolerance)
{
    const std::optional<Anchor> a = anchor();
    if (!a)
        return false;
    const glm::dvec3 location = locationAttribute().get();
    const glm::dvec3 offset = m_tagOffset.get();
    if (m_placement.get() == WithLeader && offset.x == 0.0 && offset.y == 0.0
        && (std::abs(location.x - a->point.x()) > tolerance || std::abs(location.y - a->point.y()) > tolerance))
        setOffsetFromAnchor(*a, QPointF(location.x, location.y)); // what captureOffset does
    const glm::dvec3 current = m_tagOffset.get();
    const QPointF p = placeFromAnchor(*a, QPointF(current.x, current.y));
    const double r = m_textUpright.get() ? 0.0 : a->angle;
    const glm::dvec3 rotation = rotationAttribute().get();
    if (std::abs(location.x - p.x()) < tolerance && std::abs(location.y - p.y()) < tolerance
        && std::abs(rotation.z - r) < tolerance)
        return false;
    m_following = true;
    locationAttribute().set(p.x(), p.y(), location.z);
    rotationAttribute().set(rotation.x, rotation.y, r);
    m_following = false;
    return true;
}

void DataTagInstance::attachTo(DocumentObject *target, QPointF scenePoint, DocumentObject *viewport)
{
    if (target)
        m_targetObject.set(target);
    else
        m_targetObject.clear();
    if (viewport)
        m_viewport.set(viewport);
    if (auto *scene = qobject_cast<SceneObject *>(target)) {
        const QPointF local = scene->mapFromScene(scenePoint);
        m_attachLocal.set(local.x(), local.y(), 0.0);
    }
    m_attachmentValid.set(target != nullptr);
}

void DataTagInstance::removeChildren(Document *document)
{
    if (!document)
        return;
    const std::vector<UniqueId> ids = childrenLinks().ids();
    childrenLinks().clear();
    if (!ids.empty())
        document->removeObjects(QList<UniqueId>(ids.begin(), ids.end()));
}

void DataTagInstance::rebuild(Document *document)
{
    Asset *source = style();
    if (!document || !document->hasOpenTransaction() || !source)
        return;
    removeChildren(document);

    // The copies land in the container that holds the tag (the model or a sheet).
    DocumentObject *previous = document->activeContainer();
    DocumentObject *holder = document->containerOf(this);
    const bool switchContainer = qobject_cast<GeneralSceneDescription *>(holder) && holder != previous;
    if (switchContainer)
        document->setActiveContainer(holder);
    for (DocumentObject *entry : source->childObjectsAttribute().targets()) {
        auto *original = qobject_cast<SceneObject *>(entry);
        SceneObject *copy = original ? original->cloneNested(document) : nullptr;
        if (!copy)
            continue;
        copy->parentAssetLink().clear();
        if (DocumentObject *layer = designLayerLink().target())
            copy->designLayerLink().set(layer);
        if (DocumentObject *type = objectTypeLink().target())
            copy->objectTypeLink().set(type);
        copy->ensureSortKey();
        appendChild(copy);
    }
    if (switchContainer)
        document->setActiveContainer(previous);
    m_builtStyleRevision.set(source->tagStyleRevisionAttribute().get());
}

} // namespace Vorn
