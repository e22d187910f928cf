// A whole .mvr file through the import's read step: archive, scene
// description, fixture types, models, and the review's summary and
// warnings. A failure must carry the user's message; a success must have
// something to import.

#include "FuzzTarget.h"
#include "FuzzSupport.h"

#include "io/mvr/import/MvrReadStep.h"
#include "io/mvr/import/MvrScan.h"

#include <algorithm>

VORN_FUZZ_TARGET(MvrFile)
{
    VornFuzz::ensureApplication();
    Vorn::MvrScan scan;
    const Vorn::ImportReport report = Vorn::readMvrBytes(VornFuzz::inputBytes(data, size), scan, {});
    if (report.ok != scan.ok || (!report.ok && report.error.isEmpty()))
        __builtin_trap();
    if (report.ok
        && std::all_of(scan.kindCounts.cbegin(), scan.kindCounts.cend(), [](qint32 n) { return n == 0; }))
        __builtin_trap();
    return 0;
}
