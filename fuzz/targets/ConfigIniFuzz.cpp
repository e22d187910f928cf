// config.ini: the user's own settings file, read at every start and maybe
// damaged. Loads it as the program does, then saves the record back.

#include "FuzzSupport.h"
#include "FuzzTarget.h"

#include "app/services/AppPaths.h"
#include "app/services/AppSettings.h"
#include "app/services/GridSettings.h"

#include <QFile>

VORN_FUZZ_TARGET(ConfigIni)
{
    VornFuzz::ensureApplication();
    const QString path = Vorn::configIniPath();
    QFile::remove(path);
    if (!VornFuzz::writeFile(path, VornFuzz::inputBytes(data, size)))
        return 0;
    // The grid reads the file first at start-up, as it does in the program.
    Vorn::GridSettings::instance()->load();
    QString warning;
    Vorn::AppSettings settings = Vorn::loadAppSettings(&warning);
    settings.addRecentFile(QStringLiteral("/plots/fuzz.VORN"));
    (void)Vorn::saveAppSettings(settings);
    (void)Vorn::loadAppSettings();
    return 0;
}
