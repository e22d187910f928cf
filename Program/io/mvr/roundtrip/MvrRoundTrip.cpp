#include "io/mvr/roundtrip/MvrRoundTrip.h"

#include "io/mvr/MvrIdentifiers.h"
#include "scene/data/Attribute.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/MvrAttributeDefinitions.h"
#include "scene/data/SharedSchema.h"

#include <QHash>
#include <QMutex>

#include <cmath>
#include <memory>

namespace Vorn {

namespace {

const QString &mvrRoundTripGroupKey()
{
    static const QString key = QStringLiteral("mvr");
    return key;
}

const AttributeDefinition *mvrRoundTripFindGroup(const std::vector<AttributeDefinition> &definitions)
{
    for (const AttributeDefinition &definition : definitions) {
        if (!definition.isGroup())
            continue;
        if (definition.key == mvrRoundTripGroupKey())
            return &definition;
        if (const AttributeDefinition *inner = mvrRoundTripFindGroup(definition.children))
            return inner;
    }
    return nullptr;
}

QString mvrRoundTripText(const DocumentObject *object, const char *key)
{
    const Attribute *attribute = object->attribute(QLatin1String(key));
    return attribute ? attribute->value().toString() : QString();
}

// The schema with the group, made once per schema text: an import gives the
// group to thousands of objects of a few types, and each would otherwise
// write the whole schema out as text again. Bounded: a drawing has few
// distinct schemas.
std::shared_ptr<const SharedSchema> mvrRoundTripSchemaWithGroup(const QString &schemaText,
                                                                const std::vector<AttributeDefinition> &existing,
                                                                const AttributeDefinition &group)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const SharedSchema>> cache;
    // Definitions without their text (never the case for a schema that was
    // applied or loaded) are not cached under it.
    const bool cacheable = !schemaText.isEmpty() || existing.empty();
    QMutexLocker lock(&mutex);
    if (const auto found = cache.constFind(schemaText); cacheable && found != cache.constEnd())
        return found.value();
    // The current group replaces an older one where it stood (a second
    // top-level one is dropped), or comes last.
    std::vector<AttributeDefinition> definitions;
    definitions.reserve(existing.size() + 1);
    bool replaced = false;
    for (const AttributeDefinition &definition : existing) {
        if (definition.isGroup() && definition.key == mvrRoundTripGroupKey()) {
            if (!replaced)
                definitions.push_back(group);
            replaced = true;
            continue;
        }
        definitions.push_back(definition);
    }
    if (!replaced)
        definitions.push_back(group);
    std::shared_ptr<const SharedSchema> made = SharedSchema::make(std::move(definitions));
    if (cacheable) {
        if (cache.size() >= 64)
            cache.clear();
        cache.insert(schemaText, made);
    }
    return made;
}

} // namespace

const AttributeDefinition &mvrAttributeGroup()
{
    static const AttributeDefinition group = mvrAttributeDefinitions();
    return group;
}

void ensureMvrAttributes(DocumentObject *object)
{
    if (!object)
        return;
    const AttributeDefinition &current = mvrAttributeGroup();
    const std::vector<AttributeDefinition> &existing = object->instanceDefinitions();
    if (const AttributeDefinition *found = mvrRoundTripFindGroup(existing);
        found && found->children.size() >= current.children.size())
        return;

    const QString schemaText = mvrRoundTripText(object, "InstanceSchema");
    applySharedSchema(object, *mvrRoundTripSchemaWithGroup(schemaText, existing, current));
}

void setMvrAttribute(DocumentObject *object, const QString &key, const QVariant &value)
{
    if (!object)
        return;
    Attribute *attribute = object->attribute(key);
    if (!attribute) {
        ensureMvrAttributes(object);
        attribute = object->attribute(key);
        if (!attribute)
            return;
    }
    assignAttributeValue(attribute, value);
}

void assignAttributeValue(Attribute *attribute, const QVariant &value)
{
    // The typed setters record the change in the open transaction; they run
    // only on a real change so that an unchanged value leaves no trace.
    if (auto *text = dynamic_cast<AttributeString *>(attribute)) {
        const QString next = value.toString();
        if (text->get() != next)
            text->set(next);
    } else if (auto *number = dynamic_cast<AttributeInt *>(attribute)) {
        if (number->get() != value.toInt())
            number->set(value.toInt());
    } else if (auto *flag = dynamic_cast<AttributeBool *>(attribute)) {
        if (flag->get() != value.toBool())
            flag->set(value.toBool());
    } else if (auto *real = dynamic_cast<AttributeFloat *>(attribute)) {
        const double next = value.toDouble();
        if (std::isnan(next) || std::isnan(real->get()) || real->get() != next)
            real->set(next);
    }
}

void setMvrAttribute(DocumentObject *object, const char *key, const QVariant &value)
{
    setMvrAttribute(object, QString::fromLatin1(key), value);
}

QVariant attributeValue(const DocumentObject *object, const QString &name)
{
    if (!object)
        return {};
    const Attribute *attribute = object->attribute(name);
    return attribute ? attribute->value() : QVariant();
}

bool hasMvrUuid(const DocumentObject *object)
{
    return object && object->attribute(QStringLiteral("mvrUuid"));
}

QString ownedMvrUuid(const DocumentObject *object)
{
    if (!hasMvrUuid(object))
        return {};
    const QString owner = mvrRoundTripText(object, "mvrUuidOwner");
    if (owner.isEmpty() || owner.compare(object->id().toString(), Qt::CaseInsensitive) != 0)
        return {};
    return normalizeMvrUuid(mvrRoundTripText(object, "mvrUuid"));
}

QString mvrUuidOf(const DocumentObject *object)
{
    if (!object)
        return {};
    const QString owned = ownedMvrUuid(object);
    return owned.isEmpty() ? mvrUuidText(object->id().toUuid()) : owned;
}

void setMvrUuid(DocumentObject *object, const QString &text)
{
    if (!object)
        return;
    const QString canonical = normalizeMvrUuid(text);
    if (canonical.isEmpty())
        return;
    if (canonical == mvrUuidText(object->id().toUuid())) {
        if (!mvrRoundTripText(object, "mvrUuid").isEmpty()) {
            setMvrAttribute(object, "mvrUuid", QString(""));
            setMvrAttribute(object, "mvrUuidOwner", QString(""));
        }
        return;
    }
    setMvrAttribute(object, "mvrUuid", canonical);
    setMvrAttribute(object, "mvrUuidOwner", object->id().toString());
}

} // namespace Vorn
