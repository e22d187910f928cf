#include "io/export/MvrExportTexts.h"

#include "io/mvr/MvrIdentifiers.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/SceneObject2D.h"

#include <QLocale>

#include <cmath>

namespace Vorn {

QString formatCount(qint64 value)
{
    static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    return english.toString(value);
}

QString joinNames(const QStringList &names)
{
    if (names.size() <= 3)
        return names.join(QStringLiteral(", "));
    return names.mid(0, 3).join(QStringLiteral(", "))
        + QStringLiteral(", and %1 more").arg(formatCount(names.size() - 3));
}

void appendPrefixed(QStringList &out, const QString &prefix, const QStringList &items)
{
    for (const QString &item : items)
        out.append(prefix + QStringLiteral(": ") + item);
}

QString displayNameOf(const DocumentObject *object)
{
    if (!object)
        return {};
    const QString label = attributeValue(object, QStringLiteral("Label")).toString().trimmed();
    return label.isEmpty() ? object->typeName() : label;
}

void appendLimited(QStringList &list, const QString &name)
{
    if (list.size() < 200)
        list.append(name);
}

DocumentObject *linkTarget(const DocumentObject *object, const QString &name)
{
    const AttributeLink *link = asLink(object ? object->attribute(name) : nullptr);
    return link ? link->target() : nullptr;
}

bool isBlankValue(const QVariant &value)
{
    if (!value.isValid())
        return true;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong() == 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() == 0.0;
    case QMetaType::QString:
        return value.toString().trimmed().isEmpty();
    default:
        return false;
    }
}

QVariant effectiveAttribute(const DocumentObject *object, const QString &name)
{
    const QVariant own = attributeValue(object, name);
    if (!isBlankValue(own))
        return own;
    const auto *computed = qobject_cast<const ComputedGeometryObject *>(object);
    const SceneObject2D *part = computed ? computed->object2D() : nullptr;
    if (part) {
        const QVariant generated = attributeValue(part, name);
        if (generated.isValid() && (!own.isValid() || !isBlankValue(generated)))
            return generated;
    }
    return own;
}

QString effectiveAttributeText(const DocumentObject *object, const QString &name)
{
    return effectiveAttribute(object, name).toString().trimmed();
}

} // namespace Vorn
