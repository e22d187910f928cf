#pragma once

// Runs the MirlowApp executable as a user would, on a profile folder of its
// own, and reads what it prints. An interactive run is ended by the test once
// a chosen line has appeared (or at a time limit); "kill" ends it at once,
// mid-work, as a crash or a power cut would.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace VornTest {

struct AppRun
{
    QString out;
    QString err;
    int exitCode = -1;
    bool finished = false; // ended by itself
};

inline QString mirlowAppPath()
{
    return QStringLiteral(VORN_MIRLOWAPP_PATH);
}

// The environment of a run: HOME and the XDG folders under profile, the
// offscreen platform unless display is set, no diagnostics switches.
inline QProcessEnvironment appEnvironment(const QString &profile, bool display = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), profile + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile + QStringLiteral("/home/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), profile + QStringLiteral("/home/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), profile + QStringLiteral("/home/.cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), profile + QStringLiteral("/home/.local/state"));
    if (!display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *name : {"VORN_TEST_PROFILE_ROOT", "VORN_CANVAS_TEST", "VORN_NO_ANALYTICS", "VORN_TELEMETRY_DISABLE",
                             "VORN_HANG_WATCHDOG", "VORN_SENTRY_TEST"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Runs the program. With untilLine, the run is ended when a line of standard
// output contains it (killed when kill is set, else terminated).
inline AppRun runApp(const QStringList &arguments, const QProcessEnvironment &env, const QString &untilLine = QString(),
                     bool kill = false, int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(mirlowAppPath(), arguments);
    AppRun run;
    if (!process.waitForStarted(10000))
        return run;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (process.waitForReadyRead(50) || process.bytesAvailable() > 0) {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine());
                run.out += line;
                if (!untilLine.isEmpty() && line.contains(untilLine)) {
                    if (kill)
                        process.kill();
                    else
                        process.terminate();
                    process.waitForFinished(10000);
                    run.out += QString::fromUtf8(process.readAllStandardOutput());
                    run.err = QString::fromUtf8(process.readAllStandardError());
                    return run;
                }
            }
        }
        if (process.state() == QProcess::NotRunning)
            break;
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    } else {
        run.finished = true;
        run.exitCode = process.exitCode();
    }
    run.out += QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// writeInputFile: `bytes` as the file `name` in `folder`; its path (empty
// when it could not be written).
inline QString writeInputFile(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace VornTest
