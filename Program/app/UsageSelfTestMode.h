#pragma once

#include <QStringList>

namespace Vorn {

// runUsageSelfTest: the "--usage-selftest" mode. Records three known events
// (when counting is on), takes them back as the activity log would, prints
// "enabled: ", the usage record and the verdict; 0 on PASS, 1 on FAIL.
int runUsageSelfTest(const QStringList &arguments);

} // namespace Vorn
