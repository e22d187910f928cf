#pragma once

#include <QStringList>

namespace Vorn {

// runDmxPatchTest: the "--dmx-patch-test" mode. On a new document in memory,
// patches, validates, renumbers and orders test fixtures through the same
// operations the patch panel and scripts use, printing one check line per
// expectation and the verdict; 0 when every check passed, else 1 (also when
// the seed catalog has no "Lighting Device" type).
int runDmxPatchTest(const QStringList &arguments);

} // namespace Vorn
