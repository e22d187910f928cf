#pragma once

#include <QString>

class QSettings;

namespace Vorn {

// settingsArrayReadSize: how many elements of the QSettings array `name` (in
// the current group) a reader may visit: the "size" the file declares, but
// never more than the elements the file actually holds nor more than `limit`.
// The declared size is outside input: a damaged or hand-edited file can say
// two billion, and a loop over that would run for minutes and fill memory.
int settingsArrayReadSize(QSettings &settings, const QString &name, int limit);

} // namespace Vorn
