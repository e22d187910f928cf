#pragma once

#include <QHash>
#include <QString>

namespace Vorn {

// parseGdtfMeshMap: a fixture asset's "GdtfMeshMap" text (a JSON object of
// model file name -> id of the document asset holding that model's bytes)
// as a hash, one entry per member in member order; a member whose value is
// not a string is kept with an empty value. Text that is empty, not JSON or
// not an object gives an empty hash. Never fails; any thread.
[[nodiscard]] QHash<QString, QString> parseGdtfMeshMap(const QString &text);

} // namespace Vorn
