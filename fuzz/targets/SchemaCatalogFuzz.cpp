// The schema catalog file: JSON the user edits and shares. Read, written back
// and read again; every type's effective schema walked (parent chains may
// loop).

#include "FuzzSupport.h"
#include "FuzzTarget.h"

#include "scene/data/EquipmentSchemaCatalog.h"

VORN_FUZZ_TARGET(SchemaCatalog)
{
    VornFuzz::ensureApplication();
    const QString text = QString::fromUtf8(VornFuzz::inputBytes(data, size));
    QString error;
    const Vorn::EquipmentSchemaCatalog catalog = Vorn::EquipmentSchemaCatalog::fromJson(text, &error);
    for (const Vorn::EquipmentTypeSchema &type : catalog.types)
        (void)catalog.effectiveSchema(type.name);
    const Vorn::EquipmentSchemaCatalog again = Vorn::EquipmentSchemaCatalog::fromJson(catalog.toJson());
    if (again.types.size() != catalog.types.size())
        __builtin_trap(); // what was written must read back
    return 0;
}
