#pragma once

#include "app/services/GraphicsApi.h"
#include "app/services/SnapSettings.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace Vorn {

// AppSettings: the user's preferences that belong to no document, persisted in
// config.ini in the application configuration folder. Every load starts from
// the defaults and takes what the file holds; copies are independent. A save
// writes the fields this copy changed since it was loaded (or last saved), so
// a later save from an older copy never undoes a value another copy saved
// meanwhile (the disclaimer's dismissal, a preference changed elsewhere).
struct AppSettings
{
    SnapSettings snapping;
    QString lastFilePath;
    bool autoloadLastFile = true;
    bool autosaveOnClose = true;
    int maxSavedUndoSteps = 100;
    // Most recent first; at most 10 when kept through addRecentFile.
    QStringList recentFiles;
    bool compressedDwgImport = true;
    GraphicsApi rhiBackend = GraphicsApi::Direct3D11;
    // Greater than 0 once the user ticked "Don't show this again" in the disclaimer.
    int dismissedVersion = 0;
    bool mcpServerEnabled = true;

    // Puts the path (native separators) at the head of the list, once.
    void addRecentFile(const QString &path);

    // The persisted values as this copy last read or wrote them (key to value);
    // empty for a record that was never loaded, which then writes everything.
    mutable QVariantMap persisted;
};

// The application configuration folder (created when missing) + "/config.ini".
QString configIniPath();

// The defaults overwritten by the file. A missing, empty or unreadable file
// gives the defaults and a warning (logged, and in *warning when given).
AppSettings loadAppSettings(QString *warning = nullptr);

// Writes the persisted fields this copy changed; false with a reason when the
// file cannot be written.
[[nodiscard]] bool saveAppSettings(const AppSettings &settings, QString *error = nullptr);

// Moves documents out of the old untitled folder and rewrites lastFilePath and
// recent entries that pointed there; true when any of them was rewritten.
bool migrateUntitledDocuments(AppSettings &settings);

} // namespace Vorn
