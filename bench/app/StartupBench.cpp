// Start-up benchmarks: the MirlowApp program started as a user starts it, up
// to its main window shown, with no drawing and with the store benchmark's
// project file of 100,000 drawing objects given on the command line. Each
// iteration is a fresh process on a fresh profile (disclaimer already
// dismissed), on the offscreen platform unless a display is set. Run by hand,
// never by ctest.
//
// Counters: shown_ms (process start to "startup: window shown"), ready_ms (to
// "startup: ready (idle)"), open_ms (the "file-open" scope), us/object for
// the open, and peak_MB (the process's peak resident set at ready). After the
// runs each case prints the phases of its last run from the lifecycle log.

#include "app/ObjectTypeRegistration.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"

#include "../store/StoreBenchObjects.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kStartupBenchObjects = 100000;

// The project file, written once per run.
class StartupBenchProject
{
public:
    static StartupBenchProject &get()
    {
        static StartupBenchProject project;
        return project;
    }

    QString path;

private:
    StartupBenchProject()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nvorn.lifecycle.info=false"));
        Vorn::registerProgramObjectTypes();
        Vorn::Document document;
        const QString layerId = document.addDesignLayer(QStringLiteral("Plot"))->id().toString();
        for (int i = 0; i < kStartupBenchObjects; ++i)
            document.addObject(storeBenchObject(i, layerId));
        path = m_dir.filePath(QStringLiteral("bench.VORN"));
        Vorn::DocumentStore store;
        if (!store.open(path) || !store.save(&document))
            std::fprintf(stderr, "bench_app: cannot write %s: %s\n", qPrintable(path), qPrintable(store.lastError()));
    }

    QTemporaryDir m_dir;
};

struct StartupBenchRun
{
    double shownMs = -1;
    double readyMs = -1;
    double openMs = -1;
    double peakMb = 0;
    QStringList lifecycle;
};

double startupBenchPeakMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : 0;
}

// One start of the program on a fresh profile, ended once it is ready.
StartupBenchRun startupBenchRun(const QStringList &arguments)
{
    QTemporaryDir profile;
    const QString home = profile.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/.config/MirlowApp/MirlowApp"));
    {
        QSettings ini(home + QStringLiteral("/.config/MirlowApp/MirlowApp/config.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Disclaimer/dismissedVersion"), 1);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));

    StartupBenchRun run;
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(VORN_MIRLOWAPP_PATH), arguments);
    const QRegularExpression openEnd(QStringLiteral("file-open  end  \\(([\\d.]+) ms\\)"));
    while (clock.elapsed() < 120000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(20);
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (!line.startsWith(QLatin1String("[lifecycle]")))
                continue;
            run.lifecycle.append(line);
            if (line.contains(QLatin1String("startup: window shown")))
                run.shownMs = double(clock.nsecsElapsed()) / 1e6;
            if (const QRegularExpressionMatch m = openEnd.match(line); m.hasMatch())
                run.openMs = m.captured(1).toDouble();
            if (line.contains(QLatin1String("startup: ready (idle)"))) {
                run.readyMs = double(clock.nsecsElapsed()) / 1e6;
                run.peakMb = startupBenchPeakMb(process.processId());
                process.kill();
                process.waitForFinished(10000);
                return run;
            }
        }
    }
    process.kill();
    process.waitForFinished(10000);
    return run;
}

void startupBenchCase(benchmark::State &state, const QStringList &arguments, int objects, const char *title)
{
    StartupBenchRun last;
    for (auto _ : state) {
        last = startupBenchRun(arguments);
        if (last.readyMs < 0) {
            state.SkipWithError("the program did not reach its shown window");
            return;
        }
        state.SetIterationTime(last.shownMs / 1000.0);
    }
    state.counters["shown_ms"] = last.shownMs;
    state.counters["ready_ms"] = last.readyMs;
    state.counters["peak_MB"] = last.peakMb;
    if (objects > 0) {
        state.counters["open_ms"] = last.openMs;
        state.counters["us/object"] = last.openMs * 1000.0 / objects;
    }
    std::printf("\n%s: lifecycle of the last run\n", title);
    for (const QString &line : std::as_const(last.lifecycle))
        std::printf("  %s\n", qPrintable(line));
    std::fflush(stdout);
}

void BM_StartupNoFile(benchmark::State &state)
{
    startupBenchCase(state, {}, 0, "no file");
}

void BM_StartupWith100kObjects(benchmark::State &state)
{
    startupBenchCase(state, {StartupBenchProject::get().path}, kStartupBenchObjects, "100,000-object project file");
}

} // namespace

BENCHMARK(BM_StartupNoFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupWith100kObjects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
