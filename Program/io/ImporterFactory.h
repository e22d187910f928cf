#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace Vorn {

class Importer;

// createImporter: a new importer for a file suffix (without the dot; compared
// lower-cased), or null when the program has none for it. compressDefault is
// the "compressedDwgImport" setting, the first state of a drawing importer's
// "compress" option.
std::unique_ptr<Importer> createImporter(const QString &extension, bool compressDefault);

// importableExtensions: the suffixes of the import drop route, lower case, in
// a fixed order.
QList<QString> importableExtensions();

// installMvrImporter: how the factory makes the MVR importer, which sits
// above the import framework in the build; until it is installed "mvr" has
// no importer and its command stays hidden.
using MvrImporterMaker = std::unique_ptr<Importer> (*)();
void installMvrImporter(MvrImporterMaker maker);

} // namespace Vorn
