#include "app/services/SettingsArray.h"

#include <QSettings>

#include <algorithm>

namespace Vorn {

int settingsArrayReadSize(QSettings &settings, const QString &name, int limit)
{
    const int declared = settings.value(name + QStringLiteral("/size")).toInt();
    if (declared <= 0 || limit <= 0)
        return 0;
    // Elements are the numbered groups "1", "2", ... of the array.
    settings.beginGroup(name);
    const qsizetype present = settings.childGroups().size();
    settings.endGroup();
    return int(std::min<qsizetype>({qsizetype(declared), present, qsizetype(limit)}));
}

} // namespace Vorn
