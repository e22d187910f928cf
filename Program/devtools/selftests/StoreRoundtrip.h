#pragma once

#include <QString>

namespace Vorn {

// runStoreRoundtrip: loads a project file, saves it into a temporary project
// file, loads that into a second document and compares the two object by
// object and attribute by attribute. Exit code 0 identical, 1 a step failed,
// 5 the documents differ. Prints on standard output.
int runStoreRoundtrip(const QString &path);

} // namespace Vorn
