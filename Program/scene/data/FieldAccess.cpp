#include "scene/data/FieldAccess.h"

#include "scene/data/Attribute.h"
#include "scene/data/AttributeValueText.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneUnits.h"

#include <QHash>

#include <cmath>

namespace Vorn {
namespace {

bool fieldAccessHasSchema(const DocumentObject *object)
{
    return object && !object->instanceDefinitions().empty();
}

QString fieldAccessNeedle(const QString &key)
{
    QString needle = key;
    needle.remove(QLatin1Char('_'));
    return needle.toLower();
}

// The exact attribute name a read key stands for: the key itself when it is a
// pseudo-field or an exact name, else the first attribute that matches ignoring
// underscores and letter case, else the key unchanged.
QString fieldAccessResolveKey(const DocumentObject *object, const QString &key)
{
    if (key.startsWith(QLatin1Char('@')) || object->attribute(key))
        return key;
    const QString needle = fieldAccessNeedle(key);
    for (const Attribute *attr : object->attributes()) {
        if (fieldAccessNeedle(attr->name()) == needle)
            return attr->name();
    }
    return key;
}

QHash<const void *, quint64> &fieldRevisionTable()
{
    static QHash<const void *, quint64> table;
    return table;
}

bool fieldAccessRefuse(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

const DocumentObject *effectiveFieldObject(const DocumentObject *object)
{
    return effectiveFieldObject(const_cast<DocumentObject *>(object));
}

DocumentObject *effectiveFieldObject(DocumentObject *object)
{
    if (!object)
        return nullptr;
    if (fieldAccessHasSchema(object))
        return object;
    if (auto *computed = qobject_cast<ComputedGeometryObject *>(object)) {
        SceneObject2D *child = computed->object2D();
        if (fieldAccessHasSchema(child))
            return child;
    }
    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        for (DocumentObject *child : group->childrenLinks().targets()) {
            if (fieldAccessHasSchema(child))
                return child;
        }
    }
    return object;
}

const AttributeDefinition *findDefinition(const std::vector<AttributeDefinition> &definitions, const QString &key)
{
    for (const AttributeDefinition &def : definitions) {
        if (def.isGroup()) {
            if (const AttributeDefinition *found = findDefinition(def.children, key))
                return found;
        } else if (def.key == key) {
            return &def;
        }
    }
    return nullptr;
}

QString fieldDisplayText(const DocumentObject *object, const QString &key, int *quantity)
{
    if (quantity)
        *quantity = 0;
    if (!object || key.isEmpty())
        return QString();
    const DocumentObject *effective = effectiveFieldObject(object);
    const QString resolved = fieldAccessResolveKey(effective, key);
    if (quantity && !resolved.startsWith(QLatin1Char('@'))) {
        const std::vector<AttributeDefinition> definitions = effective->attributeDefinitions();
        if (const AttributeDefinition *def = findDefinition(definitions, resolved))
            *quantity = def->quantity;
    }
    return attributeValueText(effective, resolved);
}

int fieldEditKind(const DocumentObject *object, const QString &key)
{
    if (key.isEmpty() || key.startsWith(QLatin1Char('@')))
        return 0;
    const DocumentObject *effective = effectiveFieldObject(object);
    if (!effective)
        return 0;
    const Attribute *attr = effective->attribute(key);
    if (!attr)
        return 0;
    const std::vector<AttributeDefinition> definitions = effective->attributeDefinitions();
    if (const AttributeDefinition *def = findDefinition(definitions, key); def && def->readOnly)
        return 0;
    const QString kind = attr->typeName();
    const bool textSettable = kind == QLatin1String("AttributeString") || kind == QLatin1String("AttributeInt")
        || kind == QLatin1String("AttributeFloat") || kind == QLatin1String("AttributeBool");
    return textSettable ? 1 : 0;
}

bool setFieldFromText(DocumentObject *object, const QString &key, const QString &text, QString *error)
{
    const QString readOnly = QStringLiteral("This field is read-only.");
    if (key.startsWith(QLatin1Char('@')))
        return fieldAccessRefuse(error, readOnly);
    DocumentObject *effective = effectiveFieldObject(object);
    if (!effective)
        return fieldAccessRefuse(error, QStringLiteral("No object to edit."));
    if (fieldEditKind(effective, key) == 0)
        return fieldAccessRefuse(error, readOnly);

    Attribute *attr = effective->attribute(key);
    const QString kind = attr->typeName();
    if (kind == QLatin1String("AttributeString")) {
        static_cast<AttributeString *>(attr)->set(text);
    } else if (kind == QLatin1String("AttributeInt")) {
        bool ok = false;
        const qint32 value = text.trimmed().toInt(&ok, 10);
        if (!ok)
            return fieldAccessRefuse(error, QStringLiteral("Enter a whole number."));
        static_cast<AttributeInt *>(attr)->set(value);
    } else if (kind == QLatin1String("AttributeBool")) {
        const QString word = text.trimmed().toLower();
        static_cast<AttributeBool *>(attr)->set(word == QLatin1String("1") || word == QLatin1String("true")
                                                || word == QLatin1String("yes"));
    } else {
        const std::vector<AttributeDefinition> definitions = effective->attributeDefinitions();
        const AttributeDefinition *def = findDefinition(definitions, key);
        double value = 0.0;
        if (def && def->quantity == AttributeDefinition::Length) {
            if (!SceneUnits::instance().parseLength(text, &value) || !std::isfinite(value))
                return fieldAccessRefuse(error, QStringLiteral("Enter a length."));
        } else {
            bool ok = false;
            value = text.trimmed().toDouble(&ok);
            // "nan" and "inf" read as doubles but would poison sums and geometry.
            if (!ok || !std::isfinite(value))
                return fieldAccessRefuse(error, QStringLiteral("Enter a number."));
        }
        static_cast<AttributeFloat *>(attr)->set(value);
    }
    return true;
}

quint64 fieldRevision(const void *pointer)
{
    return fieldRevisionTable().value(pointer, 0);
}

void bumpFieldRevision(const void *pointer)
{
    if (pointer)
        ++fieldRevisionTable()[pointer];
}

} // namespace Vorn
