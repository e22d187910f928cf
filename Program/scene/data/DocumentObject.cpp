#include "scene/data/DocumentObject.h"

#include "scene/data/LinkGuard.h"

#include "scene/data/EditableAttribute.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/SharedSchema.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

#include <array>
#include <utility>

namespace Vorn {

namespace {
const QString kInstanceSchema = QStringLiteral("InstanceSchema");

bool &documentObjectIdKnown()
{
    static thread_local bool known = false;
    return known;
}

// A new random (version 4) id. Asking the system's random source for every
// id costs more than the rest of making a small object (an import makes a
// million at a time); a per-thread generator seeded once from that source
// gives ids just as unlikely to meet.
UniqueId documentObjectNewId()
{
    static thread_local QRandomGenerator64 source = [] {
        std::array<quint32, 8> seed{};
        QRandomGenerator::system()->fillRange(seed.data(), qsizetype(seed.size()));
        return QRandomGenerator64(seed.data(), qsizetype(seed.size()));
    }();
    const quint64 high = source.generate64();
    const quint64 low = source.generate64();
    return UniqueId(QUuid(uint(high >> 32), ushort(high >> 16), ushort((high & 0x0FFFu) | 0x4000u),
                          uchar(((low >> 56) & 0x3Fu) | 0x80u), uchar(low >> 48), uchar(low >> 40), uchar(low >> 32),
                          uchar(low >> 24), uchar(low >> 16), uchar(low >> 8), uchar(low)));
}

// The shared schema whose definitions applySchema is applying on this thread
// through applySharedSchema, so that it takes their text instead of making it.
const SharedSchema *&documentObjectSharedSchema()
{
    static thread_local const SharedSchema *schema = nullptr;
    return schema;
}
} // namespace

DocumentObject::KnownIdScope::KnownIdScope() : m_previous(std::exchange(documentObjectIdKnown(), true)) {}

DocumentObject::KnownIdScope::~KnownIdScope()
{
    documentObjectIdKnown() = m_previous;
}

DocumentObject::DocumentObject(QObject *parent)
    : QObject(parent)
    , m_id(std::exchange(documentObjectIdKnown(), false) ? UniqueId() : documentObjectNewId())
{
    setContainerObject(this);
    registerAttribute(&m_label, QStringLiteral("Label"));
    registerAttribute(&m_sortKey, QStringLiteral("SortKey"));
    registerAttribute(&m_modifiedAt, QStringLiteral("ModifiedAt"));
}

DocumentObject::~DocumentObject()
{
    if (LinkGuard *guard = m_linkGuard.load(std::memory_order_acquire))
        guard->objectGone();
    for (Attribute *attr : m_dynamicAttributes)
        delete attr;
}

void DocumentObject::touchModifiedAt()
{
    touchModifiedAt(double(QDateTime::currentMSecsSinceEpoch()));
}

void DocumentObject::announceChange()
{
    if (!signalsBlocked()) {
        if (QThread::currentThread() == thread())
            followOwnChange();
        else
            QMetaObject::invokeMethod(this, &DocumentObject::followOwnChange, Qt::QueuedConnection);
    }
    Q_EMIT objectChanged();
}

void DocumentObject::followOwnChange() {}

void DocumentObject::recompute() {}

void DocumentObject::restoreDerivedState() {}

quint8 DocumentObject::loadFollowUps() const { return NoLoadFollowUp; }

QVariantMap DocumentObject::properties() const
{
    return values();
}

QList<EditableAttribute> DocumentObject::editableAttributes() const
{
    return {};
}

bool DocumentObject::acceptsChild(DocumentObject *) const { return false; }
bool DocumentObject::containsChild(DocumentObject *) const { return false; }
void DocumentObject::addChild(DocumentObject *) {}
void DocumentObject::removeChild(DocumentObject *) {}
bool DocumentObject::isModelSpace() const { return true; }
void DocumentObject::ensureSortKey() {}

void DocumentObject::dropLinksTo(DocumentObject *removed)
{
    if (!removed)
        return;
    const UniqueId removedId = removed->id();
    for (Attribute *attr : m_dynamicAttributes) {
        if (auto *link = asLink(attr)) {
            if (link->targetId() == removedId)
                link->clear();
        } else if (auto *list = asLinkList(attr)) {
            // Take out every entry of the removed object, not just the first, so no
            // entry is left pointing at an object the document is about to delete.
            int guard = list->size();
            while (list->containsId(removedId) && guard-- > 0) {
                const int before = list->size();
                list->remove(removed);
                if (list->size() == before)
                    break; // entry present by id only (never resolved): nothing to take out
            }
        }
    }
}

// ---- Instance schema ------------------------------------------------------

Attribute *DocumentObject::addDynamicAttribute(const AttributeDefinition &definition)
{
    if (definition.key.isEmpty() || attribute(definition.key))
        return nullptr;
    std::unique_ptr<Attribute> created = definition.createAttribute();
    if (!created)
        return nullptr;
    Attribute *attr = created.release();
    registerAttribute(attr, definition.key);
    m_dynamicAttributes.push_back(attr);
    return attr;
}

void DocumentObject::registerSchemaText()
{
    if (!attribute(kInstanceSchema))
        registerAttribute(&m_schemaText, kInstanceSchema);
}

void DocumentObject::addDynamicLeaves(const std::vector<AttributeDefinition> &definitions, bool applyDefaults)
{
    for (const AttributeDefinition &def : definitions) {
        if (def.isGroup()) {
            addDynamicLeaves(def.children, applyDefaults);
            continue;
        }
        Attribute *attr = addDynamicAttribute(def);
        if (attr && applyDefaults)
            applyDefinitionDefault(attr, def);
    }
}

void DocumentObject::applySchema(const std::vector<AttributeDefinition> &definitions)
{
    registerSchemaText();
    addDynamicLeaves(definitions, true);
    m_instanceDefinitions = definitions;
    const SharedSchema *shared = documentObjectSharedSchema();
    m_schemaText.set(shared && &shared->definitions == &definitions ? shared->json : definitionsToJson(definitions));
}

void applySharedSchema(DocumentObject *object, const SharedSchema &schema)
{
    if (!object)
        return;
    const SharedSchema *previous = std::exchange(documentObjectSharedSchema(), &schema);
    object->applySchema(schema.definitions);
    documentObjectSharedSchema() = previous;
}

void DocumentObject::materializeDynamicAttributes(const QVariantMap &stored)
{
    const QString text = stored.value(kInstanceSchema).toString();
    if (text.isEmpty())
        return;
    registerSchemaText();
    std::vector<AttributeDefinition> parsed = definitionsFromJson(text);
    addDynamicLeaves(parsed, false);
    m_instanceDefinitions = std::move(parsed);
}

std::vector<AttributeDefinition> DocumentObject::attributeDefinitions() const
{
    std::vector<AttributeDefinition> out;
    const QList<EditableAttribute> rows = editableAttributes();
    out.reserve(size_t(rows.size()) + m_instanceDefinitions.size());
    for (const EditableAttribute &row : rows)
        out.push_back(AttributeDefinition::fromEditableAttribute(row));
    for (const AttributeDefinition &def : m_instanceDefinitions) {
        AttributeDefinition copy = def;
        copy.rowKind = def.editorKind();
        out.push_back(std::move(copy));
    }
    return out;
}

} // namespace Vorn
