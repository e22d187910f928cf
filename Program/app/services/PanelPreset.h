#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QSettings;

namespace Vorn {

// PanelPreset: a named snapshot of the main window's geometry and of its whole
// dock arrangement, kept as one ".pre" file in the preset folder.
struct PanelPreset
{
    QString name;
    QByteArray geometry;
    QByteArray state;
};

// The preset folder: "panel presets" in the application configuration folder,
// created (with its parents) on every call.
QString panelPresetsDir();
// "Default" in any letter case: the built-in layout, never a saved preset.
bool isDefaultPresetName(const QString &name);
// The file name a preset name is written under (before making it unique):
// characters no file system takes and control characters become "_", white
// space is trimmed, an empty result is "preset".
QString sanitisedPresetFileName(const QString &name);

// One preset file: false (nothing read) unless the magic "VRNP", a version 0
// or 1 and a complete name, geometry and state are there.
// A file larger than kPanelPresetMaxBytes is not a preset and is not read.
inline constexpr qint64 kPanelPresetMaxBytes = 16 * 1024 * 1024;
[[nodiscard]] bool readPanelPresetFile(const QString &path, PanelPreset *preset);
// The same from the file's bytes.
[[nodiscard]] bool readPanelPreset(const QByteArray &bytes, PanelPreset *preset);
[[nodiscard]] bool writePanelPresetFile(const QString &path, const PanelPreset &preset);

// readLegacyPanelPresets: the presets of the old settings array "panelPresets"
// (elements "name", "geometry", "state"), those with a name, in array order;
// the array's declared size is bounded by the elements that are there.
QList<PanelPreset> readLegacyPanelPresets(QSettings &settings);

} // namespace Vorn
