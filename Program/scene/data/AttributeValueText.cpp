#include "scene/data/AttributeValueText.h"

#include "scene/data/Attribute.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ListAttributes.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneObject.h"

#include <QStringList>

#include <cmath>

namespace Vorn {
namespace {

QString attributeValueNumber(double value)
{
    if (std::isfinite(value) && std::abs(value) < 1e15 && value == std::floor(value))
        return QString::number(qint64(value)); // also prints -0 as "0"
    return QString::number(value, 'g', 6);
}

QString attributeValueTargetText(const DocumentObject *target)
{
    if (!target)
        return QString();
    if (const auto *type = qobject_cast<const ObjectType *>(target))
        return type->path();
    return target->label();
}

} // namespace

QString attributeValueText(const DocumentObject *object, const QString &key)
{
    if (!object || key.isEmpty())
        return QString();

    if (key == QLatin1String("@name"))
        return object->label();
    if (key == QLatin1String("@type") || key == QLatin1String("@layer")) {
        const auto *scene = qobject_cast<const SceneObject *>(object);
        if (!scene)
            return QString();
        if (key == QLatin1String("@type")) {
            const auto *type = qobject_cast<const ObjectType *>(scene->objectTypeLink().target());
            return type ? type->path() : QString();
        }
        const auto *layer = qobject_cast<const DesignLayer *>(scene->designLayerLink().target());
        return layer ? layer->name() : QString();
    }

    const Attribute *attr = object->attribute(key);
    if (!attr)
        return QString();
    if (const AttributeLink *link = asLink(attr))
        return attributeValueTargetText(link->target());
    if (const AttributeLinkList *list = asLinkList(attr)) {
        QStringList texts;
        for (const DocumentObject *target : list->targets()) {
            const QString text = attributeValueTargetText(target);
            if (!text.isEmpty())
                texts.append(text);
        }
        return texts.join(QStringLiteral(", "));
    }

    const QString kind = attr->typeName();
    if (kind == QLatin1String("AttributeString"))
        return static_cast<const AttributeString *>(attr)->get();
    if (kind == QLatin1String("AttributeInt"))
        return QString::number(static_cast<const AttributeInt *>(attr)->get());
    if (kind == QLatin1String("AttributeFloat"))
        return attributeValueNumber(static_cast<const AttributeFloat *>(attr)->get());
    if (kind == QLatin1String("AttributeBool"))
        return static_cast<const AttributeBool *>(attr)->get() ? QStringLiteral("Yes") : QStringLiteral("No");
    if (kind == QLatin1String("AttributeVector")) {
        const glm::dvec3 &v = static_cast<const AttributeVector *>(attr)->get();
        return QStringLiteral("%1, %2, %3")
            .arg(attributeValueNumber(v.x), attributeValueNumber(v.y), attributeValueNumber(v.z));
    }
    const QVariant value = attr->value();
    return value.canConvert<QString>() ? value.toString() : QString();
}

} // namespace Vorn
