#include "scene/data/SceneObject.h"

#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/GeneralSceneDescription.h"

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

    // Any change of this object may be a new AttachParent: rewire at once.
    connect(this, &DocumentObject::objectChanged, this, &SceneObject::watchAttachParent);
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
    Q_EMIT objectChanged();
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
    copy->setDocument(document);
    document->addToActiveContainer(copy);
    document->addObject(std::unique_ptr<DocumentObject>(copy));
    for (Attribute *attr : copy->attributes())
        attr->resolveLinks(document);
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

} // namespace Vorn
