#include "app/MvrImportWiring.h"

#include "io/ImporterFactory.h"
#include "io/mvr/import/MvrImportSource.h"

namespace Vorn {

void installMvrImportServices()
{
    installMvrImporter([]() -> std::unique_ptr<Importer> { return std::make_unique<MvrImportSource>(); });
}

} // namespace Vorn
