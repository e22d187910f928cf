// MainWindow: panel presets: named snapshots of the window geometry and the
// dock arrangement, one ".pre" file each in the preset folder, saved, loaded
// and deleted from the Panels menu; presets of the old settings array move
// into files on the first read.

#include "app/MainWindow.h"

#include "ui/kit/DockManager.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/kit/WindowGeometryCheck.h"

#include <QAction>
#include <QDir>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QSettings>

namespace Vorn {

QList<PanelPreset> MainWindow::restorePanelPresets()
{
    QList<PanelPreset> presets;
    const QDir folder(panelPresetsDir());
    for (const QString &name : folder.entryList({QStringLiteral("*.pre")}, QDir::Files, QDir::Name)) {
        PanelPreset preset;
        if (readPanelPresetFile(folder.filePath(name), &preset))
            presets.append(preset);
    }
    if (!presets.isEmpty())
        return presets;
    QSettings settings;
    presets = readLegacyPanelPresets(settings);
    if (!presets.isEmpty()) {
        writePanelPreset(presets);
        settings.remove(QStringLiteral("panelPresets"));
    }
    return presets;
}

void MainWindow::writePanelPreset(const QList<PanelPreset> &presets)
{
    QDir folder(panelPresetsDir());
    for (const QString &name : folder.entryList({QStringLiteral("*.pre")}, QDir::Files))
        folder.remove(name);
    QSet<QString> used;
    for (const PanelPreset &preset : presets) {
        const QString base = sanitisedPresetFileName(preset.name);
        QString candidate = base;
        for (int n = 2; used.contains(candidate.toLower()); ++n)
            candidate = QStringLiteral("%1 (%2)").arg(base).arg(n);
        used.insert(candidate.toLower());
        if (!writePanelPresetFile(folder.filePath(candidate + QStringLiteral(".pre")), preset))
            qWarning("MainWindow: panel preset \"%s\" not written", qPrintable(preset.name));
    }
}

void MainWindow::onSavePanelsPreset()
{
    bool accepted = false;
    const QString name = QInputDialog::getText(this, tr("Save Panels Preset"), tr("Preset name:"), QLineEdit::Normal,
                                               QString(), &accepted)
                             .trimmed();
    if (!accepted || name.isEmpty())
        return;
    if (isDefaultPresetName(name)) {
        if (statusOverlayWidget)
            statusOverlayWidget->postWarning(tr("\"Default\" is the built-in layout \u2014 choose another name."),
                                             4000);
        return;
    }
    const PanelPreset captured{name, saveGeometry(), dockManagerMember->saveState(0)};
    QList<PanelPreset> presets = restorePanelPresets();
    auto existing = std::find_if(presets.begin(), presets.end(),
                                 [&name](const PanelPreset &preset) { return preset.name == name; });
    if (existing != presets.end()) {
        if (QMessageBox::question(this, tr("Save Panels Preset"),
                                  tr("A preset named \"%1\" already exists. Overwrite it?").arg(name),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
        *existing = captured;
    } else {
        presets.append(captured);
    }
    writePanelPreset(presets);
    if (statusOverlayWidget)
        statusOverlayWidget->postInfo(tr("Saved panels preset \"%1\".").arg(name), 3000);
}

void MainWindow::rebuildLoadPanelsMenu()
{
    loadPanelsPresetMenu->clear();
    loadPanelsPresetMenu->addAction(tr("&Default"), this, &MainWindow::restoreDefaultPanels);
    QList<PanelPreset> presets = restorePanelPresets();
    presets.removeIf([](const PanelPreset &preset) { return isDefaultPresetName(preset.name); });
    if (presets.isEmpty())
        return;
    loadPanelsPresetMenu->addSeparator();
    for (const PanelPreset &preset : std::as_const(presets)) {
        const QString name = preset.name;
        loadPanelsPresetMenu->addAction(name, this, [this, name] { loadPanelsPreset(name); });
    }
}

void MainWindow::rebuildDeletePanelsMenu()
{
    deletePanelsPresetMenu->clear();
    QList<PanelPreset> presets = restorePanelPresets();
    presets.removeIf([](const PanelPreset &preset) { return isDefaultPresetName(preset.name); });
    if (presets.isEmpty()) {
        deletePanelsPresetMenu->addAction(tr("(No saved presets)"))->setEnabled(false);
        return;
    }
    for (const PanelPreset &preset : std::as_const(presets)) {
        const QString name = preset.name;
        deletePanelsPresetMenu->addAction(name, this, [this, name] { deletePanelsPreset(name); });
    }
}

void MainWindow::loadPanelsPreset(const QString &name)
{
    const QList<PanelPreset> presets = restorePanelPresets();
    auto found = std::find_if(presets.cbegin(), presets.cend(),
                              [&name](const PanelPreset &preset) { return preset.name == name; });
    if (found == presets.cend() || found->geometry.isEmpty() || found->state.isEmpty()) {
        if (statusOverlayWidget)
            statusOverlayWidget->postWarning(tr("Panels preset \"%1\" is missing or empty.").arg(name), 4000);
        return;
    }
    (void)restoreCheckedGeometry(this, found->geometry);
    if (!dockManagerMember->restoreState(found->state, 0))
        qWarning("MainWindow: panels preset \"%s\" does not fit the panels of this window", qPrintable(name));
}

void MainWindow::deletePanelsPreset(const QString &name)
{
    if (isDefaultPresetName(name))
        return;
    if (QMessageBox::question(this, tr("Delete Panels Preset"), tr("Delete the panels preset \"%1\"?").arg(name),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QList<PanelPreset> presets = restorePanelPresets();
    const qsizetype before = presets.size();
    presets.removeIf([&name](const PanelPreset &preset) { return preset.name == name; });
    if (presets.size() == before)
        return;
    writePanelPreset(presets);
    if (statusOverlayWidget)
        statusOverlayWidget->postInfo(tr("Deleted panels preset \"%1\".").arg(name), 3000);
}

void MainWindow::restoreDefaultPanels()
{
    applyDefaultDockLayout();
    if (statusOverlayWidget)
        statusOverlayWidget->postInfo(tr("Restored the default panel layout."), 3000);
}

} // namespace Vorn
