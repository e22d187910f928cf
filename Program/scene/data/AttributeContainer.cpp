#include "scene/data/AttributeContainer.h"

#include "scene/data/Attribute.h"
#include "scene/data/AttributeCapacityScope.h"
#include "scene/data/DocumentObject.h"

#include <QMetaObject>
#include <QReadWriteLock>

#include <map>
#include <utility>

namespace Vorn {

// The registered names of one class's objects, in order, and where each name
// last occurs (a repeated name finds its later registration).
struct AttributeLayout
{
    std::vector<QString> names;
    QHash<QString, int> positions;
};

namespace {

// Room for the attributes of every built-in object class in one allocation.
constexpr size_t kObjectAttributeCapacity = 64;
constexpr size_t kObjectLinkCapacity = 8;

struct AttributeLayoutRegistry
{
    QReadWriteLock lock;
    // By class and attribute count: objects that carry dynamic attributes have
    // more names than the plain objects of their class.
    std::map<std::pair<const QMetaObject *, size_t>, std::shared_ptr<const AttributeLayout>> layouts;
};

AttributeLayoutRegistry &attributeLayoutRegistry()
{
    static AttributeLayoutRegistry registry;
    return registry;
}

bool layoutMatches(const AttributeLayout &layout, const std::vector<Attribute *> &attributes)
{
    if (layout.names.size() != attributes.size())
        return false;
    for (size_t i = 0; i < attributes.size(); ++i) {
        const QString name = attributes[i]->name();
        if (name.constData() != layout.names[i].constData() && name != layout.names[i])
            return false;
    }
    return true;
}

std::shared_ptr<const AttributeLayout> layoutOf(const std::vector<Attribute *> &attributes)
{
    auto layout = std::make_shared<AttributeLayout>();
    layout->names.reserve(attributes.size());
    layout->positions.reserve(qsizetype(attributes.size()));
    for (size_t i = 0; i < attributes.size(); ++i) {
        layout->names.push_back(attributes[i]->name());
        layout->positions.insert(layout->names.back(), int(i));
    }
    return layout;
}

} // namespace

AttributeContainer::~AttributeContainer() = default;

void AttributeContainer::registerAttribute(Attribute *attribute, const QString &name)
{
    attribute->setName(name);
    attribute->setOwner(this);
    // Document objects register 6 to 57 attributes in their constructors: growing
    // step by step costs up to seven allocations and six frees per object, which a
    // load of many objects pays on its calling thread.
    if (m_object && m_attributes.capacity() == 0) {
        const size_t known = AttributeCapacityScope::take();
        m_attributes.reserve(known ? known : kObjectAttributeCapacity);
    }
    m_attributes.push_back(attribute);
    if (attribute->family() != Attribute::Family::Plain) {
        // Scene objects carry six to a dozen links: one block instead of four.
        if (m_linkAttributes.capacity() == 0)
            m_linkAttributes.reserve(kObjectLinkCapacity);
        m_linkAttributes.push_back(attribute);
    }
    // Tested first: the reset alone would keep a release call on the path every
    // registration takes.
    if (m_layout)
        m_layout.reset();
    if (m_ownIndex)
        m_ownIndex->insert(name, attribute);
}

void AttributeContainer::buildIndex() const
{
    if (m_object) {
        AttributeLayoutRegistry &registry = attributeLayoutRegistry();
        const auto key = std::make_pair(m_object->metaObject(), m_attributes.size());
        std::shared_ptr<const AttributeLayout> shared;
        {
            QReadLocker read(&registry.lock);
            auto it = registry.layouts.find(key);
            if (it != registry.layouts.end())
                shared = it->second;
        }
        if (!shared) {
            auto made = layoutOf(m_attributes);
            QWriteLocker write(&registry.lock);
            shared = registry.layouts.emplace(key, std::move(made)).first->second;
        }
        if (layoutMatches(*shared, m_attributes)) {
            m_layout = std::move(shared);
            return;
        }
    }
    m_ownIndex = std::make_unique<QHash<QString, Attribute *>>();
    m_ownIndex->reserve(qsizetype(m_attributes.size()));
    for (Attribute *attr : m_attributes)
        m_ownIndex->insert(attr->name(), attr);
}

Attribute *AttributeContainer::attribute(const QString &name) const
{
    if (m_attributes.empty())
        return nullptr;
    if (!m_layout && !m_ownIndex)
        buildIndex();
    if (m_layout) {
        auto it = m_layout->positions.constFind(name);
        return it == m_layout->positions.cend() ? nullptr : m_attributes[size_t(*it)];
    }
    return m_ownIndex->value(name, nullptr);
}

QVariantMap AttributeContainer::values() const
{
    QVariantMap map;
    for (const Attribute *attr : m_attributes)
        map.insert(attr->name(), attr->value());
    return map;
}

void AttributeContainer::setValues(const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (Attribute *attr = attribute(it.key()))
            attr->setValue(it.value());
    }
}

QVariantMap AttributeContainer::modifiedStamps() const
{
    QVariantMap map;
    for (const Attribute *attr : m_attributes) {
        if (attr->modifiedStamp() != 0)
            map.insert(attr->name(), QVariant::fromValue<quint32>(attr->modifiedStamp()));
    }
    return map;
}

void AttributeContainer::setModifiedStamps(const QVariantMap &stamps)
{
    for (auto it = stamps.cbegin(); it != stamps.cend(); ++it) {
        if (Attribute *attr = attribute(it.key()))
            attr->setModifiedStamp(it.value().toUInt());
    }
}

} // namespace Vorn
