#pragma once

#include "scene/data/AttributeDefinition.h"
#include "scene/data/EquipmentTypeSchema.h"

#include <QString>

#include <vector>

namespace Vorn {

// EquipmentSchemaCatalog: an ordered list of equipment types, the document of the
// schema editor and the form of the seed catalog. Order matters: it is the file's
// order and lookups take the first entry of a name, so a repeated name is kept
// (and written back) but hidden. Catalogs hold tens of entries: lookups scan.
struct EquipmentSchemaCatalog
{
    static constexpr int kFileVersion = 1;
    // Longest parent chain followed, so a looping chain cannot hang a lookup.
    static constexpr int kMaxChain = 64;

    std::vector<EquipmentTypeSchema> types;

    // The first entry of exactly that name, or null.
    const EquipmentTypeSchema *find(const QString &name) const;
    EquipmentTypeSchema *find(const QString &name);
    // Copies of the fields of the type's parent chain, the most remote ancestor's
    // first; nothing is merged. Empty for an unknown name.
    std::vector<AttributeDefinition> effectiveSchema(const QString &name) const;

    // The schema catalog file text: indented UTF-8 JSON {"types": [...], "version": 1}.
    QString toJson() const;
    // Reads what it can: unreadable parts give an empty or partial catalog. When
    // `error` is given it receives a description of the first problem, or stays
    // untouched for a well-formed catalog file.
    static EquipmentSchemaCatalog fromJson(const QString &text, QString *error = nullptr);

    // Writes through a temporary file that replaces the target only once it is
    // complete, so a failed save leaves an existing file intact.
    [[nodiscard]] bool saveToFile(const QString &path, QString *error = nullptr) const;
    // An empty catalog and an error text when the file cannot be read or is not a
    // well-formed catalog file: a partly read catalog saved back would lose data.
    static EquipmentSchemaCatalog loadFromFile(const QString &path, QString *error = nullptr);
};

} // namespace Vorn
