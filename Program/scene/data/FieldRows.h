#pragma once

#include "scene/data/AttributeDefinition.h"

#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace Vorn {

class DocumentObject;

// FieldRow: one pickable field of an equipment type or object, as the field
// lists of the data tag style editor, the "Insert Field" menu and the tag field
// editor show it.
struct FieldRow
{
    QString key;
    QString label;        // the definition's label, or its key when empty
    QString group;        // innermost labelled enclosing group, "General" outside any
    int quantity = 0;     // AttributeDefinition::Quantity
    bool editable = false; // text, int, float or bool and not read-only

    friend bool operator==(const FieldRow &, const FieldRow &) = default;
};

// fieldRowsForTypeName: the rows of the seed catalog type of that name (its
// effective schema) followed by the pseudo-fields; empty for an empty name, only
// the pseudo-fields for a name the catalog lacks.
QList<FieldRow> fieldRowsForTypeName(const QString &typeName);

// fieldRowsForObject: the rows of the object's effective field object (its class
// rows and instance schema) followed by the pseudo-fields; empty without one.
QList<FieldRow> fieldRowsForObject(const DocumentObject *object);

// collectFieldRows: appends one row per visible leaf with a key not yet in
// `seenKeys` (the first definition of a key wins across groups); `groupName`
// is the label in force for leaves outside a labelled group.
void collectFieldRows(const std::vector<AttributeDefinition> &definitions, const QString &groupName,
                      QList<FieldRow> &rows, QSet<QString> &seenKeys);

} // namespace Vorn
