#include "app/services/PanelPreset.h"

#include "app/services/SettingsArray.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace Vorn {

namespace {

constexpr quint32 panelPresetMagic = 0x56524E50; // "VRNP"

// Far more presets than anyone saves; a longer legacy array is damage.
constexpr int panelPresetLegacyLimit = 1000;

} // namespace

QString panelPresetsDir()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/panel presets");
    QDir().mkpath(folder);
    return folder;
}

bool isDefaultPresetName(const QString &name)
{
    return name.compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0;
}

QString sanitisedPresetFileName(const QString &name)
{
    static const QRegularExpression unsafe(QStringLiteral("[<>:\"/\\\\|?*[:cntrl:]]"));
    QString base = name;
    base.replace(unsafe, QStringLiteral("_"));
    base = base.trimmed();
    return base.isEmpty() ? QStringLiteral("preset") : base;
}

bool readPanelPresetFile(const QString &path, PanelPreset *preset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kPanelPresetMaxBytes)
        return false;
    return readPanelPreset(file.readAll(), preset);
}

bool readPanelPreset(const QByteArray &bytes, PanelPreset *preset)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != panelPresetMagic || version > 1)
        return false;
    PanelPreset read;
    in >> read.name >> read.geometry >> read.state;
    if (in.status() != QDataStream::Ok || read.name.isEmpty())
        return false;
    *preset = read;
    return true;
}

bool writePanelPresetFile(const QString &path, const PanelPreset &preset)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << panelPresetMagic << quint16(1) << preset.name << preset.geometry << preset.state;
    return out.status() == QDataStream::Ok && file.commit();
}

QList<PanelPreset> readLegacyPanelPresets(QSettings &settings)
{
    QList<PanelPreset> presets;
    const int count = settingsArrayReadSize(settings, QStringLiteral("panelPresets"), panelPresetLegacyLimit);
    settings.beginReadArray(QStringLiteral("panelPresets"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        PanelPreset preset{settings.value(QStringLiteral("name")).toString(),
                           settings.value(QStringLiteral("geometry")).toByteArray(),
                           settings.value(QStringLiteral("state")).toByteArray()};
        if (!preset.name.isEmpty())
            presets.append(preset);
    }
    settings.endArray();
    return presets;
}

} // namespace Vorn
