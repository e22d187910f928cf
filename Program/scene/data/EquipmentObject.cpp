#include "scene/data/EquipmentObject.h"

#include "scene/data/ObjectType.h"

namespace Vorn {

EquipmentObject::EquipmentObject() = default;

EquipmentObject::~EquipmentObject() = default;

QString EquipmentObject::typeName() const
{
    return QStringLiteral("EquipmentObject");
}

double EquipmentObject::numberParameter(const QString &key, double fallback) const
{
    const auto *number = dynamic_cast<const AttributeFloat *>(attribute(key));
    // The negated comparison also sends NaN to the fallback.
    if (!number || !(number->get() > 1e-9))
        return fallback;
    return number->get();
}

QString EquipmentObject::stringParameter(const QString &key) const
{
    const auto *text = dynamic_cast<const AttributeString *>(attribute(key));
    return text ? text->get() : QString();
}

bool EquipmentObject::boolParameter(const QString &key, bool fallback) const
{
    const auto *flag = dynamic_cast<const AttributeBool *>(attribute(key));
    return flag ? flag->get() : fallback;
}

void EquipmentObject::setNumberParameter(const QString &key, double value)
{
    if (auto *number = dynamic_cast<AttributeFloat *>(attribute(key)))
        number->set(value);
}

void EquipmentObject::setStringParameter(const QString &key, const QString &value)
{
    if (auto *text = dynamic_cast<AttributeString *>(attribute(key)))
        text->set(value);
}

void EquipmentObject::setBoolParameter(const QString &key, bool value)
{
    if (auto *flag = dynamic_cast<AttributeBool *>(attribute(key)))
        flag->set(value);
}

void applyTypeSchema(DocumentObject *object, ObjectType *type)
{
    if (object && type)
        object->applySchema(type->attributeSchema());
}

QString objectTypeNameOf(const SceneObject *object)
{
    if (!object)
        return QString();
    const auto *type = qobject_cast<const ObjectType *>(object->objectTypeLink().target());
    return type ? type->name() : QString();
}

} // namespace Vorn
