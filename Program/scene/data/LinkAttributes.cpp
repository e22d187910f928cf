#include "scene/data/LinkAttributes.h"

#include "scene/data/AttributeContainer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/LinkIndex.h"

namespace Vorn {

namespace {

// The owner takes part in link-index upkeep when it is a document object in a document.
DocumentObject *participatingOwner(const Attribute *attr)
{
    AttributeContainer *owner = attr->owner();
    if (!owner || !owner->document())
        return nullptr;
    return owner->containerObject();
}

DocumentObject *asObject(const LinkTarget &target)
{
    return target.data();
}

} // namespace

void releaseLinkPair(const Attribute *changing, const UniqueId &targetId)
{
    DocumentObject *source = participatingOwner(changing);
    if (!source)
        return;
    for (const Attribute *attr : source->linkAttributes()) {
        if (auto *link = asLink(attr)) {
            if (link->target() && link->targetId() == targetId)
                return;
        } else if (auto *list = asLinkList(attr)) {
            if (list->containsId(targetId))
                return;
        }
    }
    source->document()->linkIndex().removeLink(source->id(), targetId);
}

// ---- AttributeLink --------------------------------------------------------

DocumentObject *AttributeLink::target() const
{
    return asObject(m_target);
}

void AttributeLink::set(DocumentObject *object)
{
    DocumentObject *old = target();
    if (object == old)
        return;
    notifyBeforeChange();
    const UniqueId oldId = m_targetId;
    m_target = object;
    m_targetId = object ? object->id() : UniqueId();
    if (DocumentObject *source = participatingOwner(this)) {
        if (old)
            releaseLinkPair(this, oldId);
        if (object)
            source->document()->linkIndex().addLink(source->id(), m_targetId);
    }
    notifyAfterChange();
}

void AttributeLink::clear()
{
    if (!target())
        return;
    notifyBeforeChange();
    const UniqueId oldId = m_targetId;
    m_target = nullptr;
    m_targetId = UniqueId();
    releaseLinkPair(this, oldId);
    notifyAfterChange();
}

void AttributeLink::setValue(const QVariant &value)
{
    m_targetId = UniqueId::fromString(value.toString());
    m_target = nullptr;
}

std::unique_ptr<Attribute> AttributeLink::clone() const
{
    auto copy = std::make_unique<AttributeLink>();
    copy->m_target = m_target;
    copy->m_targetId = m_targetId;
    return copy;
}

void AttributeLink::resolveLinks(Document *document)
{
    resolveTargets(document);
    registerLinks(document);
}

void AttributeLink::resolveTargets(Document *document)
{
    resolveTarget(document);
}

DocumentObject *AttributeLink::resolveTarget(Document *document)
{
    if (m_target || m_targetId.isNull() || !document)
        return nullptr;
    DocumentObject *object = document->findObject(m_targetId);
    if (object)
        m_target = object;
    return object;
}

void AttributeLink::registerLinks(Document *document)
{
    DocumentObject *source = owner() ? owner()->containerObject() : nullptr;
    if (m_target && source && document)
        document->linkIndex().addLink(source->id(), m_targetId);
}

void AttributeLink::collectLinks(std::vector<std::pair<UniqueId, UniqueId>> &out) const
{
    if (const DocumentObject *source = owner() ? owner()->containerObject() : nullptr)
        collectLinks(source->id(), out);
}

void AttributeLink::collectLinks(const UniqueId &sourceId, std::vector<std::pair<UniqueId, UniqueId>> &out) const
{
    if (m_target)
        out.emplace_back(sourceId, m_targetId);
}

// ---- AttributeLinkList ----------------------------------------------------

std::vector<DocumentObject *> AttributeLinkList::targets() const
{
    std::vector<DocumentObject *> out;
    out.reserve(m_targets.size());
    for (const auto &ptr : m_targets)
        out.push_back(asObject(ptr));
    return out;
}

DocumentObject *AttributeLinkList::targetAt(int index) const
{
    if (index < 0 || size_t(index) >= m_targets.size())
        return nullptr;
    return asObject(m_targets[size_t(index)]);
}

int AttributeLinkList::countOf(const UniqueId &id) const
{
    auto it = m_counts.find(id);
    return it == m_counts.end() ? 0 : it->second;
}

void AttributeLinkList::addCount(const UniqueId &id)
{
    ++m_counts[id];
}

void AttributeLinkList::dropCount(const UniqueId &id)
{
    auto it = m_counts.find(id);
    if (it != m_counts.end() && --it->second <= 0)
        m_counts.erase(it);
}

void AttributeLinkList::append(DocumentObject *object)
{
    if (!object)
        return;
    notifyBeforeChange();
    const UniqueId id = object->id();
    if (DocumentObject *source = participatingOwner(this))
        source->document()->linkIndex().addLink(source->id(), id);
    // Keep the cache aligned with the ids even when earlier entries were never resolved.
    if (m_targets.size() < m_ids.size())
        m_targets.resize(m_ids.size());
    m_targets.emplace_back(object);
    m_ids.push_back(id);
    addCount(id);
    notifyAfterChange();
}

void AttributeLinkList::detach(DocumentObject *object)
{
    if (!object)
        return;
    notifyBeforeChange();
    setModifiedStamp(currentAttributeStamp());
    size_t k = 0;
    while (k < m_targets.size() && m_targets[k].data() != object)
        ++k;
    if (k == m_targets.size())
        return;
    m_targets.erase(m_targets.begin() + qptrdiff(k));
    UniqueId id = object->id();
    if (k < m_ids.size()) {
        id = m_ids[k];
        dropCount(id);
        m_ids.erase(m_ids.begin() + qptrdiff(k));
    }
    releaseLinkPair(this, id);
}

void AttributeLinkList::remove(DocumentObject *object)
{
    if (!object)
        return;
    detach(object);
    notifyAfterChange();
}

void AttributeLinkList::clear()
{
    if (m_targets.empty() && m_ids.empty())
        return;
    notifyBeforeChange();
    std::vector<UniqueId> released;
    for (size_t i = 0; i < m_targets.size() && i < m_ids.size(); ++i) {
        if (m_targets[i])
            released.push_back(m_ids[i]);
    }
    m_targets.clear();
    m_ids.clear();
    m_counts.clear();
    for (const UniqueId &id : released)
        releaseLinkPair(this, id);
    notifyAfterChange();
}

QVariant AttributeLinkList::value() const
{
    QVariantList list;
    list.reserve(qsizetype(m_ids.size()));
    for (const UniqueId &id : m_ids)
        list.append(id.toString());
    return list;
}

void AttributeLinkList::setValue(const QVariant &value)
{
    m_targets.clear();
    m_ids.clear();
    m_counts.clear();
    const QVariantList list = variantToList(value);
    m_ids.reserve(size_t(list.size()));
    for (const QVariant &v : list) {
        const UniqueId id = UniqueId::fromString(v.toString());
        m_ids.push_back(id);
        addCount(id);
    }
}

std::unique_ptr<Attribute> AttributeLinkList::clone() const
{
    auto copy = std::make_unique<AttributeLinkList>();
    copy->m_targets = m_targets;
    copy->m_ids = m_ids;
    copy->m_counts = m_counts;
    return copy;
}

void AttributeLinkList::resolveLinks(Document *document)
{
    resolveTargets(document);
    registerLinks(document);
}

void AttributeLinkList::resolveTargets(Document *document)
{
    m_targets.clear();
    m_targets.reserve(m_ids.size());
    for (const UniqueId &id : m_ids)
        m_targets.emplace_back(document ? document->findObject(id) : nullptr);
}

void AttributeLinkList::registerLinks(Document *document)
{
    if (!document)
        return;
    std::vector<std::pair<UniqueId, UniqueId>> pairs;
    collectLinks(pairs);
    LinkIndex &index = document->linkIndex();
    for (const auto &[source, target] : pairs)
        index.addLink(source, target);
}

void AttributeLinkList::collectLinks(std::vector<std::pair<UniqueId, UniqueId>> &out) const
{
    if (const DocumentObject *source = owner() ? owner()->containerObject() : nullptr)
        collectLinks(source->id(), out);
}

void AttributeLinkList::collectLinks(const UniqueId &sourceId, std::vector<std::pair<UniqueId, UniqueId>> &out) const
{
    for (size_t i = 0; i < m_ids.size() && i < m_targets.size(); ++i) {
        if (m_targets[i])
            out.emplace_back(sourceId, m_ids[i]);
    }
}

} // namespace Vorn
