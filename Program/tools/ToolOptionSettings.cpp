#include "tools/ToolOptionSettings.h"

#include "tools/Tool.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>

namespace Vorn {

QString toolOptionsSettingsPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/config.ini");
}

QString toolOptionSettingsKey(const Tool *tool, const QString &key)
{
    return (tool ? tool->text() : QString()) + QLatin1Char('/') + key;
}

double loadToolNumericOption(const QString &key, double fallback)
{
    QSettings settings(toolOptionsSettingsPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("ToolOptions"));
    const QVariant stored = settings.value(key);
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return stored.isValid() && ok && std::isfinite(value) ? value : fallback;
}

void saveToolNumericOption(const QString &key, double value)
{
    QSettings settings(toolOptionsSettingsPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("ToolOptions"));
    settings.setValue(key, value);
}

bool loadToolBoolOption(const QString &key, bool fallback)
{
    QSettings settings(toolOptionsSettingsPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("ToolBoolOptions"));
    const QString text = settings.value(key).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

void saveToolBoolOption(const QString &key, bool value)
{
    QSettings settings(toolOptionsSettingsPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("ToolBoolOptions"));
    settings.setValue(key, value);
}

int loadToolMode(const Tool *tool, int modeCount)
{
    QSettings settings(toolOptionsSettingsPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("ToolModes"));
    bool ok = false;
    const int mode = settings.value(tool ? tool->text() : QString()).toInt(&ok);
    if (!ok)
        return 0;
    return std::clamp(mode, 0, std::max(0, modeCount - 1));
}

void saveToolMode(const Tool *tool, int mode)
{
    QSettings settings(toolOptionsSettingsPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("ToolModes"));
    settings.setValue(tool ? tool->text() : QString(), mode);
}

} // namespace Vorn
