#include "io/Importer.h"

namespace Vorn {

void Importer::prepareReview(ImportReport &, const ImportContext &) {}

} // namespace Vorn
