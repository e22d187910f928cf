#pragma once

#include "store/DocumentStore.h"

#include <QString>

namespace Vorn {

// cachedFileStatistics: DocumentStore::readStatistics, remembered for the last
// file asked about while its size and modification time stay the same. The
// statistic reads every object row, which on a large project costs as much as
// a fair part of its load; start-up needs it twice for the same file (to plan
// the splash and to weigh the load's phases). GUI thread only.
[[nodiscard]] bool cachedFileStatistics(const QString &path, DocumentStore::FileStatistics *out);

} // namespace Vorn
