#include "scene/data/FieldRows.h"

#include "scene/data/DocumentObject.h"
#include "scene/data/FieldAccess.h"
#include "scene/data/SeedCatalog.h"

namespace Vorn {
namespace {

const QString kFieldRowsGeneral = QStringLiteral("General");

void fieldRowsAppendPseudoFields(QList<FieldRow> &rows)
{
    rows.append({QStringLiteral("@name"), QStringLiteral("Name"), kFieldRowsGeneral, 0, false});
    rows.append({QStringLiteral("@type"), QStringLiteral("Type"), kFieldRowsGeneral, 0, false});
    rows.append({QStringLiteral("@layer"), QStringLiteral("Layer"), kFieldRowsGeneral, 0, false});
}

} // namespace

void collectFieldRows(const std::vector<AttributeDefinition> &definitions, const QString &groupName,
                      QList<FieldRow> &rows, QSet<QString> &seenKeys)
{
    for (const AttributeDefinition &def : definitions) {
        if (def.isGroup()) {
            collectFieldRows(def.children, def.label.isEmpty() ? groupName : def.label, rows, seenKeys);
            continue;
        }
        if (!def.editorVisible || def.key.isEmpty() || seenKeys.contains(def.key))
            continue;
        seenKeys.insert(def.key);
        const bool textSettable = def.valueType == AttributeDefinition::Text || def.valueType == AttributeDefinition::Int
            || def.valueType == AttributeDefinition::Float || def.valueType == AttributeDefinition::Bool;
        rows.append({def.key, def.label.isEmpty() ? def.key : def.label,
                     groupName.isEmpty() ? kFieldRowsGeneral : groupName, int(def.quantity),
                     textSettable && !def.readOnly});
    }
}

QList<FieldRow> fieldRowsForTypeName(const QString &typeName)
{
    QList<FieldRow> rows;
    if (typeName.isEmpty())
        return rows;
    QSet<QString> seen;
    collectFieldRows(equipmentSeedCatalog().effectiveSchema(typeName), QString(), rows, seen);
    fieldRowsAppendPseudoFields(rows);
    return rows;
}

QList<FieldRow> fieldRowsForObject(const DocumentObject *object)
{
    QList<FieldRow> rows;
    const DocumentObject *effective = effectiveFieldObject(object);
    if (!effective)
        return rows;
    QSet<QString> seen;
    collectFieldRows(effective->attributeDefinitions(), QString(), rows, seen);
    fieldRowsAppendPseudoFields(rows);
    return rows;
}

} // namespace Vorn
