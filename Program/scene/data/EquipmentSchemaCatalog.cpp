#include "scene/data/EquipmentSchemaCatalog.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>

#include <utility>

namespace Vorn {

namespace {

const QString kCatalogTypesKey = QStringLiteral("types");
const QString kCatalogVersionKey = QStringLiteral("version");
const QString kCatalogSchemaKey = QStringLiteral("schema");

// Keeps only the first problem found: later ones are usually its consequences.
void noteCatalogProblem(QString *problem, const QString &text)
{
    if (problem && problem->isEmpty())
        *problem = text;
}

QString catalogStringMember(const QJsonObject &object, const QString &key, const QString &where, QString *problem)
{
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    if (!value.isUndefined())
        noteCatalogProblem(problem, QStringLiteral("%1: \"%2\" is not a text").arg(where, key));
    return QString();
}

// Checks the structure the definition reader relies on; the reader itself
// quietly turns anything else into empty definitions.
void checkCatalogDefinitions(const QJsonArray &definitions, const QString &where, QString *problem)
{
    for (qsizetype i = 0; i < definitions.size(); ++i) {
        const QString here = QStringLiteral("%1, field %2").arg(where).arg(i + 1);
        if (!definitions.at(i).isObject()) {
            noteCatalogProblem(problem, here + QStringLiteral(": not an object"));
            continue;
        }
        const QJsonObject definition = definitions.at(i).toObject();
        const QJsonValue key = definition.value(QStringLiteral("key"));
        if (!key.isString()) {
            noteCatalogProblem(problem, here + QStringLiteral(": \"key\" is missing or not a text"));
            continue;
        }
        const QString named = QStringLiteral("%1, field \"%2\"").arg(where, key.toString());
        for (const char *textMember : {"label", "type", "shape", "quantity", "refCategory", "desc"}) {
            const QJsonValue value = definition.value(QLatin1String(textMember));
            if (!value.isUndefined() && !value.isString())
                noteCatalogProblem(problem, QStringLiteral("%1: \"%2\" is not a text").arg(named, QLatin1String(textMember)));
        }
        const QJsonValue options = definition.value(QStringLiteral("options"));
        if (!options.isUndefined() && !options.isArray())
            noteCatalogProblem(problem, named + QStringLiteral(": \"options\" is not an array"));
        const QJsonValue children = definition.value(QStringLiteral("children"));
        if (children.isArray())
            checkCatalogDefinitions(children.toArray(), named, problem);
        else if (!children.isUndefined())
            noteCatalogProblem(problem, named + QStringLiteral(": \"children\" is not an array"));
    }
}

} // namespace

const EquipmentTypeSchema *EquipmentSchemaCatalog::find(const QString &name) const
{
    for (const EquipmentTypeSchema &type : types) {
        if (type.name == name)
            return &type;
    }
    return nullptr;
}

EquipmentTypeSchema *EquipmentSchemaCatalog::find(const QString &name)
{
    return const_cast<EquipmentTypeSchema *>(std::as_const(*this).find(name));
}

std::vector<AttributeDefinition> EquipmentSchemaCatalog::effectiveSchema(const QString &name) const
{
    std::vector<const EquipmentTypeSchema *> chain;
    for (const EquipmentTypeSchema *type = find(name); type; ) {
        chain.push_back(type);
        if (type->parent.isEmpty() || chain.size() >= size_t(kMaxChain))
            break;
        type = find(type->parent);
    }
    std::vector<AttributeDefinition> fields;
    for (auto it = chain.crbegin(); it != chain.crend(); ++it)
        fields.insert(fields.end(), (*it)->schema.cbegin(), (*it)->schema.cend());
    return fields;
}

QString EquipmentSchemaCatalog::toJson() const
{
    QJsonArray array;
    for (const EquipmentTypeSchema &type : types) {
        QJsonObject entry;
        entry.insert(QStringLiteral("name"), type.name);
        if (!type.parent.isEmpty())
            entry.insert(QStringLiteral("parent"), type.parent);
        if (!type.description.isEmpty())
            entry.insert(QStringLiteral("description"), type.description);
        if (!type.behaviour.isEmpty())
            entry.insert(QStringLiteral("behaviour"), type.behaviour);
        entry.insert(kCatalogSchemaKey, QJsonArray::fromVariantList(definitionsToVariant(type.schema)));
        array.append(entry);
    }
    QJsonObject top;
    top.insert(kCatalogTypesKey, array);
    top.insert(kCatalogVersionKey, kFileVersion);
    return QString::fromUtf8(QJsonDocument(top).toJson(QJsonDocument::Indented));
}

EquipmentSchemaCatalog EquipmentSchemaCatalog::fromJson(const QString &text, QString *error)
{
    QString problem;
    EquipmentSchemaCatalog catalog;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    const QJsonValue typesValue = document.object().value(kCatalogTypesKey);
    if (parseError.error != QJsonParseError::NoError)
        problem = QStringLiteral("not valid JSON (%1 at byte %2)").arg(parseError.errorString()).arg(parseError.offset);
    else if (!document.isObject())
        problem = QStringLiteral("the top level is not a JSON object");
    else if (!typesValue.isArray())
        problem = QStringLiteral("no \"types\" array");
    if (!problem.isEmpty()) {
        if (error)
            *error = QStringLiteral("Schema catalog: ") + problem;
        return catalog;
    }

    // A catalog of another or no version is read all the same: the entries have
    // kept their form, and refusing the file would lose all of them.
    const QJsonValue version = document.object().value(kCatalogVersionKey);
    if (!version.isDouble() || version.toDouble() != double(kFileVersion))
        qWarning().noquote() << QStringLiteral("Schema catalog: version %1 is not %2; read as version %2")
                                    .arg(version.isUndefined() ? QStringLiteral("(none)") : version.toVariant().toString())
                                    .arg(kFileVersion);
    // Every entry that can be read is kept; each one with a problem gives one
    // warning. An element that is not an object carries nothing and is skipped.
    const QJsonArray array = typesValue.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString where = QStringLiteral("type %1").arg(i + 1);
        if (!array.at(i).isObject()) {
            qWarning().noquote() << QStringLiteral("Schema catalog: %1: not an object; skipped").arg(where);
            continue;
        }
        QString entryProblem;
        const QJsonObject object = array.at(i).toObject();
        EquipmentTypeSchema type;
        type.name = catalogStringMember(object, QStringLiteral("name"), where, &entryProblem);
        type.parent = catalogStringMember(object, QStringLiteral("parent"), where, &entryProblem);
        type.description = catalogStringMember(object, QStringLiteral("description"), where, &entryProblem);
        type.behaviour = catalogStringMember(object, QStringLiteral("behaviour"), where, &entryProblem);
        const QJsonValue schema = object.value(kCatalogSchemaKey);
        if (schema.isArray()) {
            checkCatalogDefinitions(schema.toArray(), where, &entryProblem);
            type.schema = definitionsFromVariant(schema.toArray().toVariantList());
        } else if (!schema.isUndefined()) {
            noteCatalogProblem(&entryProblem, where + QStringLiteral(": \"schema\" is not an array"));
        }
        if (!entryProblem.isEmpty())
            qWarning().noquote() << QStringLiteral("Schema catalog: %1; what could be read is kept").arg(entryProblem);
        catalog.types.push_back(std::move(type));
    }
    return catalog;
}

bool EquipmentSchemaCatalog::saveToFile(const QString &path, QString *error) const
{
    QSaveFile file(path);
    auto fail = [&](const QString &what) {
        if (error)
            *error = QStringLiteral("Cannot %1 %2: %3").arg(what, path, file.errorString());
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("open"));
    const QByteArray bytes = toJson().toUtf8();
    if (file.write(bytes) != bytes.size())
        return fail(QStringLiteral("write"));
    if (!file.commit())
        return fail(QStringLiteral("save"));
    return true;
}

EquipmentSchemaCatalog EquipmentSchemaCatalog::loadFromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return {};
    }
    QString problem;
    EquipmentSchemaCatalog catalog = fromJson(QString::fromUtf8(file.readAll()), &problem);
    if (!problem.isEmpty() && error)
        *error = path + QStringLiteral(": ") + problem;
    return catalog;
}

} // namespace Vorn
