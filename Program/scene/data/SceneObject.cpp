#include "scene/data/SceneObject.h"

#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/ObjectType.h"

#include <QVarLengthArray>

#include <glm/matrix.hpp>

#include <cmath>
#include <memory>

namespace Vorn {

namespace {

AttributeDefinition sceneObjectField(const QString &key, AttributeDefinition::ValueType valueType,
                                     AttributeDefinition::Quantity quantity)
{
    AttributeDefinition def;
    def.key = key;
    def.label = key;
    def.valueType = valueType;
    def.shape = AttributeDefinition::Single;
    def.quantity = quantity;
    return def;
}

// How many cloneNested calls are running; finishClone reads it. GUI thread only.
int &sceneObjectNestedCloneDepth()
{
    static int depth = 0;
    return depth;
}

// Raises the nested-clone depth for its lifetime, so an early exit restores it.
class SceneObjectNestedCloneScope
{
public:
    SceneObjectNestedCloneScope() { ++sceneObjectNestedCloneDepth(); }
    ~SceneObjectNestedCloneScope() { --sceneObjectNestedCloneDepth(); }
    SceneObjectNestedCloneScope(const SceneObjectNestedCloneScope &) = delete;
    SceneObjectNestedCloneScope &operator=(const SceneObjectNestedCloneScope &) = delete;
};

} // namespace

SceneObject::SceneObject()
{
    // Non-zero defaults go in before registration, so nothing can record them.
    m_scale.set(1.0, 1.0, 1.0);
    m_visible.set(true);

    registerAttribute(&m_location, QStringLiteral("Location"));
    registerAttribute(&m_rotation, QStringLiteral("Rotation"));
    registerAttribute(&m_scale, QStringLiteral("Scale"));
    registerAttribute(&m_visible, QStringLiteral("Visible"));
    registerAttribute(&m_locked, QStringLiteral("Locked"));
    registerAttribute(&m_designLayer, QStringLiteral("DesignLayer"));
    registerAttribute(&m_objectType, QStringLiteral("ObjectType"));
    registerAttribute(&m_department, QStringLiteral("Department"));
    registerAttribute(&m_parentGroup, QStringLiteral("ParentGroup"));
    registerAttribute(&m_attachParent, QStringLiteral("AttachParent"));
    registerAttribute(&m_parentAsset, QStringLiteral("ParentAsset"));
    registerAttribute(&m_sourceFile, QStringLiteral("SourceFile"));
}

// Any change of this object may be a new AttachParent: rewire at once.
void SceneObject::followOwnChange()
{
    watchAttachParent();
}

// Nothing to release by hand: the follow connection has this object as context
// and the guarded pointer clears itself.
SceneObject::~SceneObject() = default;

QString SceneObject::typeName() const
{
    return QStringLiteral("SceneObject");
}

void SceneObject::recompute()
{
    prepareRecompute();
    finishRecompute();
}

QString SceneObject::objectTypeName() const
{
    const auto *type = qobject_cast<const ObjectType *>(m_objectType.target());
    return type ? type->name() : QString();
}

void SceneObject::prepareRecompute() {}
void SceneObject::finishRecompute() {}

QRectF SceneObject::boundingRect() const
{
    return QRectF(0.0, 0.0, 0.0, 0.0);
}

QList<QPointF> SceneObject::keyPoints() const
{
    return {};
}

std::vector<AttributeDefinition> SceneObject::sceneDefinitions()
{
    using D = AttributeDefinition;
    return {
        sceneObjectField(QStringLiteral("Location"), D::Vector, D::Length),
        sceneObjectField(QStringLiteral("Rotation"), D::Vector, D::Angle),
        sceneObjectField(QStringLiteral("Scale"), D::Vector, D::Ratio),
        sceneObjectField(QStringLiteral("DesignLayer"), D::Reference, D::NoQuantity),
        sceneObjectField(QStringLiteral("ObjectType"), D::Reference, D::NoQuantity),
        sceneObjectField(QStringLiteral("Department"), D::Reference, D::NoQuantity),
    };
}

std::vector<AttributeDefinition> SceneObject::attributeDefinitions() const
{
    std::vector<AttributeDefinition> out = sceneDefinitions();
    std::vector<AttributeDefinition> base = DocumentObject::attributeDefinitions();
    out.insert(out.end(), std::make_move_iterator(base.begin()), std::make_move_iterator(base.end()));
    return out;
}

// ---- Placement and mapping -------------------------------------------------

SceneTransform SceneObject::localTransform() const
{
    return {m_location.get(), m_rotation.get(), m_scale.get()};
}

void SceneObject::setLocalTransform(const SceneTransform &transform)
{
    m_location.set(transform.location);
    m_rotation.set(transform.rotation);
    m_scale.set(transform.scale);
}

SceneObject *SceneObject::placementParent() const
{
    if (auto *attach = qobject_cast<SceneObject *>(m_attachParent.target()))
        return attach;
    return qobject_cast<SceneObject *>(m_parentGroup.target());
}

glm::dmat4 SceneObject::worldMatrix() const
{
    glm::dmat4 world = transformMatrix(localTransform());
    QVarLengthArray<const SceneObject *, 16> chain;
    chain.append(this);
    for (const SceneObject *parent = placementParent(); parent; parent = parent->placementParent()) {
        if (chain.contains(parent))
            break;
        chain.append(parent);
        world = transformMatrix(parent->localTransform()) * world;
    }
    return world;
}

glm::dmat4 SceneObject::parentWorldMatrix() const
{
    const SceneObject *parent = placementParent();
    return parent ? parent->worldMatrix() : glm::dmat4(1.0);
}

void SceneObject::setWorldMatrix(const glm::dmat4 &world)
{
    setLocalTransform(decomposeTransform(glm::inverse(parentWorldMatrix()) * world));
}

SceneTransform SceneObject::worldTransform() const
{
    if (!placementParent())
        return localTransform();
    return decomposeTransform(worldMatrix());
}

QPointF SceneObject::mapToScene(QPointF local) const
{
    const SceneTransform w = worldTransform();
    const double c = std::cos(w.rotation.z);
    const double s = std::sin(w.rotation.z);
    const double x = w.scale.x * local.x();
    const double y = w.scale.y * local.y();
    return {w.location.x + c * x - s * y, w.location.y + s * x + c * y};
}

QPointF SceneObject::mapToScene3D(QPointF local) const
{
    const SceneTransform w = worldTransform();
    const glm::dvec3 r = transformVector(w, glm::dvec3(local.x(), local.y(), 0.0));
    return {w.location.x + r.x, w.location.y + r.y};
}

QPointF SceneObject::mapFromScene(QPointF scene) const
{
    const SceneTransform w = worldTransform();
    const double c = std::cos(w.rotation.z);
    const double s = std::sin(w.rotation.z);
    const double dx = scene.x() - w.location.x;
    const double dy = scene.y() - w.location.y;
    double u = c * dx + s * dy;
    double v = c * dy - s * dx;
    if (std::abs(w.scale.x) > 1e-12)
        u /= w.scale.x;
    if (std::abs(w.scale.y) > 1e-12)
        v /= w.scale.y;
    return {u, v};
}

bool SceneObject::layerLocked() const
{
    const auto *layer = qobject_cast<DesignLayer *>(m_designLayer.target());
    return layer && layer->isLocked();
}

bool SceneObject::isVisibleInHierarchy() const
{
    const SceneObject *current = this;
    for (int checked = 0; checked < 256 && current; ++checked) {
        if (!current->m_visible.get())
            return false;
        current = qobject_cast<SceneObject *>(current->m_parentGroup.target());
    }
    return true;
}

// ---- Drag operations --------------------------------------------------------

void SceneObject::translateFrom(const SceneTransform &snapshot, double dx, double dy)
{
    m_location.set(snapshot.location.x + dx, snapshot.location.y + dy, snapshot.location.z);
}

void SceneObject::rotateFrom(const SceneTransform &snapshot, double angle, double px, double py)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double ox = snapshot.location.x - px;
    const double oy = snapshot.location.y - py;
    m_location.set(px + c * ox - s * oy, py + s * ox + c * oy, snapshot.location.z);
    m_rotation.set(snapshot.rotation.x, snapshot.rotation.y, snapshot.rotation.z + angle);
}

void SceneObject::scaleFrom(const SceneTransform &snapshot, double factor, double px, double py)
{
    m_location.set(px + (snapshot.location.x - px) * factor, py + (snapshot.location.y - py) * factor,
                   snapshot.location.z);
    m_scale.set(snapshot.scale * factor);
}

// ---- Removal of a linked object ---------------------------------------------

void SceneObject::dropLinksTo(DocumentObject *removed)
{
    DocumentObject::dropLinksTo(removed);
    if (!removed || removed->id() != m_attachParent.targetId())
        return;
    const glm::dmat4 world = worldMatrix(); // while the link still stands
    m_attachParent.clear();
    // A group that still holds the object becomes its parent: re-express the
    // placement relative to it, so the object does not jump.
    setWorldMatrix(world);
}

// ---- Following the attach parent ------------------------------------------

void SceneObject::watchAttachParent()
{
    SceneObject *target = qobject_cast<SceneObject *>(m_attachParent.target());
    if (m_followedParent && m_followedParent.data() == target)
        return;
    if (m_followedParent || target)
        QObject::disconnect(m_attachConnection);
    if (!target) {
        m_attachConnection = QMetaObject::Connection();
        m_followedParent.clear();
        return;
    }
    m_followedParent = target;
    m_attachConnection = connect(target, &DocumentObject::objectChanged, this,
                                 &SceneObject::forwardAttachParentChange);
}

void SceneObject::forwardAttachParentChange()
{
    if (m_forwardingParentChange)
        return;
    m_forwardingParentChange = true;
    announceChange();
    m_forwardingParentChange = false;
}

// ---- Sort key ---------------------------------------------------------------

void SceneObject::ensureSortKey()
{
    watchAttachParent();
    if (!sortKey().isEmpty())
        return;
    if (auto *layer = qobject_cast<DesignLayer *>(m_designLayer.target())) {
        sortKeyAttribute().set(layer->nextSortKey(document()));
        return;
    }
    Document *doc = document();
    if (!doc)
        return;
    auto *container = qobject_cast<GeneralSceneDescription *>(doc->containerOf(this));
    if (container && !container->isModelSpace())
        sortKeyAttribute().set(container->nextSortKey());
}

// An object that keeps its key and follows no parent leaves ensureSortKey
// nothing to do.
quint8 SceneObject::loadFollowUps() const
{
    quint8 ups = DocumentObject::loadFollowUps();
    if (!m_attachParent.targetId().isNull() || m_followedParent)
        ups |= SortKeyFollowUp | WatchFollowUp;
    if (sortKey().isEmpty())
        ups |= SortKeyFollowUp | SortKeyMissing;
    return ups;
}

// ---- Cloning ----------------------------------------------------------------

SceneObject *SceneObject::createCopy() const
{
    std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(typeName()));
    auto *copy = qobject_cast<SceneObject *>(made.get());
    if (!copy)
        return nullptr;
    made.release();
    const QVariantMap state = values();
    copy->materializeDynamicAttributes(state);
    copy->setValues(state);
    // A copy stacks on its own: ensureSortKey gives it a fresh key once placed.
    copy->sortKeyAttribute().setValue(QString());
    return copy;
}

void SceneObject::finishClone(SceneObject *copy, Document *document) const
{
    if (!copy || !document)
        return;
    if (sceneObjectNestedCloneDepth() > 0)
        copy->m_parentAsset.setValue(QString());
    copy->setDocument(document);
    document->addToActiveContainer(copy);
    document->addObject(std::unique_ptr<DocumentObject>(copy));
    for (Attribute *attr : copy->attributes())
        attr->resolveLinks(document);
    // The copy stands alone at the source's world placement. A link counts only
    // where its target was found in this document.
    if (copy->m_attachParent.target() || copy->m_parentGroup.target()) {
        const glm::dmat4 world = copy->worldMatrix();
        copy->m_attachParent.clear();
        copy->m_parentGroup.clear();
        copy->setLocalTransform(decomposeTransform(world));
    }
    // Objects on a paper sheet carry no layer, type or department.
    DocumentObject *container = document->containerOf(copy);
    if (container && !container->isModelSpace()) {
        copy->m_designLayer.clear();
        copy->m_objectType.clear();
        copy->m_department.clear();
    }
    copy->ensureSortKey();
}

SceneObject *SceneObject::clone(Document *document)
{
    if (!document)
        return nullptr;
    SceneObject *copy = createCopy();
    finishClone(copy, document);
    return copy;
}

SceneObject *SceneObject::cloneNested(Document *document)
{
    SceneObjectNestedCloneScope nested;
    return clone(document);
}

} // namespace Vorn
