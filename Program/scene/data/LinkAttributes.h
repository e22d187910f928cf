#pragma once

#include "scene/data/Attribute.h"
#include "scene/data/LinkGuard.h"
#include "scene/data/UniqueId.h"

#include <QObject>
#include <QPointer>

#include <unordered_map>
#include <utility>
#include <vector>

namespace Vorn {

class DocumentObject;

// AttributeLink: a reference to one other document object. The id is what is
// saved, copied and recorded; the object pointer is a cache filled by set() or
// by resolveTargets(). The cache is guarded (LinkTarget), so a link never hands
// out an object that has been deleted, even where nobody cleared the link.
class AttributeLink final : public Attribute
{
public:
    AttributeLink() : Attribute(Family::Link) {}
    DocumentObject *target() const;
    UniqueId targetId() const { return m_targetId; }

    // Recording change; compares pointers only, so set(nullptr) on an unresolved
    // link (id set, no pointer) does nothing.
    void set(DocumentObject *object);
    // Recording clear; does nothing while the link is unresolved.
    void clear();

    QVariant value() const override { return QVariant(m_targetId.toString()); }
    void setValue(const QVariant &value) override;
    // setValue() for an id already read: the link is unresolved afterwards.
    void assignTargetId(const UniqueId &id)
    {
        m_targetId = id;
        m_target = nullptr;
    }
    QString typeName() const override { return QStringLiteral("AttributeLink"); }
    std::unique_ptr<Attribute> clone() const override;
    void resolveLinks(Document *document) override;
    void resolveTargets(Document *document) override;
    // resolveTargets() that also returns the object it set (null when it set none:
    // the link had its object already or names none).
    DocumentObject *resolveTarget(Document *document);
    void registerLinks(Document *document) override;
    // The (source, target) pairs registerLinks() would add to the link index; the
    // second form for a caller that knows the source's id (the id of the object
    // the attribute is registered with).
    void collectLinks(std::vector<std::pair<UniqueId, UniqueId>> &out) const;
    void collectLinks(const UniqueId &sourceId, std::vector<std::pair<UniqueId, UniqueId>> &out) const;
    virtual bool isLink() const { return true; }

private:
    LinkTarget m_target;
    UniqueId m_targetId;
};

// AttributeLinkList: an ordered list of references; an id may occur more than once
// (the id counts say how often).
class AttributeLinkList final : public Attribute
{
public:
    AttributeLinkList() : Attribute(Family::LinkList) {}
    std::vector<UniqueId> ids() const { return m_ids; }
    const std::vector<UniqueId> &idList() const { return m_ids; }
    // The cached objects, one per resolved entry (null where an id has no object).
    std::vector<DocumentObject *> targets() const;
    int size() const { return int(m_ids.size()); }
    DocumentObject *targetAt(int index) const;
    bool containsId(const UniqueId &id) const { return m_counts.find(id) != m_counts.end(); }
    int countOf(const UniqueId &id) const;

    void append(DocumentObject *object);
    void remove(DocumentObject *object);
    // Removes one entry without the after-change step; the caller finishes the change.
    void detach(DocumentObject *object);
    void clear();

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    QString typeName() const override { return QStringLiteral("AttributeLinkList"); }
    std::unique_ptr<Attribute> clone() const override;
    void resolveLinks(Document *document) override;
    void resolveTargets(Document *document) override;
    void registerLinks(Document *document) override;
    // The (source, target) pairs registerLinks() would add to the link index; the
    // second form for a caller that knows the source's id (the id of the object
    // the attribute is registered with).
    void collectLinks(std::vector<std::pair<UniqueId, UniqueId>> &out) const;
    void collectLinks(const UniqueId &sourceId, std::vector<std::pair<UniqueId, UniqueId>> &out) const;
    virtual bool isLink() const { return true; }

private:
    void addCount(const UniqueId &id);
    void dropCount(const UniqueId &id);

    std::vector<LinkTarget> m_targets;
    std::vector<UniqueId> m_ids;
    std::unordered_map<UniqueId, qint32> m_counts;
};

// Checked downcasts by family tag; null for any other kind (and for null).
inline AttributeLink *asLink(Attribute *a)
{
    return a && a->family() == Attribute::Family::Link ? static_cast<AttributeLink *>(a) : nullptr;
}
inline const AttributeLink *asLink(const Attribute *a)
{
    return a && a->family() == Attribute::Family::Link ? static_cast<const AttributeLink *>(a) : nullptr;
}
inline AttributeLinkList *asLinkList(Attribute *a)
{
    return a && a->family() == Attribute::Family::LinkList ? static_cast<AttributeLinkList *>(a) : nullptr;
}
inline const AttributeLinkList *asLinkList(const Attribute *a)
{
    return a && a->family() == Attribute::Family::LinkList ? static_cast<const AttributeLinkList *>(a) : nullptr;
}

// collectLinkPairs: the (source, target) pairs a link or link list attribute adds
// to the link index (only targets it has resolved); nothing for other kinds.
inline void collectLinkPairs(const Attribute *attribute, std::vector<std::pair<UniqueId, UniqueId>> &out)
{
    if (const AttributeLink *link = asLink(attribute))
        link->collectLinks(out);
    else if (const AttributeLinkList *list = asLinkList(attribute))
        list->collectLinks(out);
}
// The same for a caller that knows the id of the object the attribute is
// registered with.
inline void collectLinkPairs(const Attribute *attribute, const UniqueId &sourceId,
                             std::vector<std::pair<UniqueId, UniqueId>> &out)
{
    if (const AttributeLink *link = asLink(attribute))
        link->collectLinks(sourceId, out);
    else if (const AttributeLinkList *list = asLinkList(attribute))
        list->collectLinks(sourceId, out);
}

// Takes the pair (owner of `changing`, target) out of the document's link index
// unless another link attribute or list entry of the same owner still points at
// the target: the index must keep reporting a referrer as long as any of its
// links remains. `changing` must already hold its new value.
void releaseLinkPair(const Attribute *changing, const UniqueId &targetId);

} // namespace Vorn
