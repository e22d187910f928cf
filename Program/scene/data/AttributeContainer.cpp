#include "scene/data/AttributeContainer.h"

#include "scene/data/Attribute.h"

namespace Vorn {

AttributeContainer::~AttributeContainer() = default;

void AttributeContainer::registerAttribute(Attribute *attribute, const QString &name)
{
    attribute->setName(name);
    attribute->setOwner(this);
    m_attributes.push_back(attribute);
    m_index.insert(name, attribute);
}

Attribute *AttributeContainer::attribute(const QString &name) const
{
    return m_index.value(name, nullptr);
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
