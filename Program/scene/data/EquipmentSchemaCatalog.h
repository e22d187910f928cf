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
    // Reads every entry it can, whatever the "version": an element that is not an
    // object is skipped, an entry with members of the wrong type keeps what reads
    // (each such element gives one warning). Only a text that holds no catalog at
    // all (not JSON, not an object, no "types" array) gives an empty catalog and,
    // when `error` is given, a description of the problem.
    static EquipmentSchemaCatalog fromJson(const QString &text, QString *error = nullptr);

    // Writes through a temporary file that replaces the target only once it is
    // complete, so a failed save leaves an existing file intact.
    [[nodiscard]] bool saveToFile(const QString &path, QString *error = nullptr) const;
    // The catalog read from the file as fromJson reads it; an empty catalog and an
    // error text (naming the file) when it cannot be opened or holds no catalog.
    static EquipmentSchemaCatalog loadFromFile(const QString &path, QString *error = nullptr);
};

} // namespace Vorn
