#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Vorn {

// BalsamResult: the outcome of converting model bytes into a Qt Quick 3D
// asset folder: the generated component and its mesh files ("meshes/<name>",
// relative to the output folder, in name order).
struct BalsamResult
{
    bool ok = false;
    QString error;
    QString qmlPath;
    QStringList meshFiles;
};

// convertModelInProcess: writes the bytes as "source.<ext>" into the output
// folder (created when missing) and converts them with Qt Quick 3D's asset
// import in this process. Imports are serialised by one process-wide mutex;
// callable from any thread. Each conversion needs a folder of its own.
[[nodiscard]] BalsamResult convertModelInProcess(const QByteArray &bytes, const QString &extension,
                                                 const QString &outputFolder);

// runBalsamProcess: the same by running the `balsam` executable (5 s to
// start, 120 s to finish; a process still running is killed).
[[nodiscard]] BalsamResult runBalsamProcess(const QByteArray &bytes, const QString &extension,
                                            const QString &outputFolder);

// convertModelApart: runBalsamProcess when the converter program is
// installed, so that a model file that crashes or asserts inside the model
// import library ends only that process; convertModelInProcess otherwise.
[[nodiscard]] BalsamResult convertModelApart(const QByteArray &bytes, const QString &extension,
                                             const QString &outputFolder);

// findBalsamExecutable: the converter's path, looked up once per process:
// $VORN_BALSAM_PATH when it names an existing entry, else the first of the
// built-in folders that holds it; empty (with one warning) when none does.
[[nodiscard]] QString findBalsamExecutable();

} // namespace Vorn
