// Start-up benchmarks: the MirlowApp program started as a user starts it, up
// to its main window shown, with no drawing and with the store benchmark's
// project file of 100,000 drawing objects given on the command line. Each
// iteration is a fresh process on a fresh profile (disclaimer already
// dismissed), on the offscreen platform unless a display is set. Run by hand,
// never by ctest.
//
// Counters: shown_ms (process start to "startup: window shown"), ready_ms (to
// "startup: ready (idle)"), painted_ms (to "startup: ready (painted)", the
// first frame the drafting canvas painted; only with a display), open_ms (the
// "file-open" scope), us/object for the open, and peak_MB (the process's peak
// resident set at ready). After the runs each case prints the phases of its
// last run from the lifecycle log.
//
// The open-and-save case runs the main window in this process (it needs a
// display): the file opened into the shown window up to the first frame the
// canvas painted of it, then File > Save writing it again; open_to_paint_ms,
// save_ms, their us/object and peak_MB.

#include "app/MainWindow.h"
#include "app/ObjectTypeRegistration.h"
#include "view3d/Canvas2DPanel.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"

#include "../store/StoreBenchObjects.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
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
#include <memory>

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
    double paintedMs = -1;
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
    const bool painting = env.contains(QStringLiteral("DISPLAY"));
    if (!painting)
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
            if (line.contains(QLatin1String("startup: ready (idle)")))
                run.readyMs = double(clock.nsecsElapsed()) / 1e6;
            if (line.contains(QLatin1String("startup: ready (painted)")))
                run.paintedMs = double(clock.nsecsElapsed()) / 1e6;
            // Without a display the canvas paints nothing: ready is the end.
            if (run.readyMs >= 0 && (run.paintedMs >= 0 || !painting)) {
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
    if (last.paintedMs >= 0)
        state.counters["painted_ms"] = last.paintedMs;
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

// The 100,000-object file opened into the shown main window of this process
// until the canvas painted it, then saved again with File > Save.
void BM_OpenToPaintAndSave100kObjects(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    const QString path = StartupBenchProject::get().path;
    static int argc = 1;
    static char name[] = "bench_app";
    static char *argv[] = {name, nullptr};
    // The window reads and writes settings: a profile of its own, never the
    // user's.
    static QTemporaryDir profile;
    static QApplication *app = [] {
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(variable, profile.path().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        auto *created = new QApplication(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("MirlowApp"));
        QCoreApplication::setApplicationName(QStringLiteral("MirlowApp"));
        return created;
    }();
    Q_UNUSED(app);
    double openMs = 0;
    double saveMs = 0;
    for (auto _ : state) {
        auto window = std::make_unique<Vorn::MainWindow>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            state.SkipWithError("the main window was not shown");
            return;
        }
        QTest::qWait(200);
        // The first frame painted after the opened document was applied.
        bool applied = false;
        qint64 paintedAt = -1;
        QElapsedTimer clock;
        QObject::connect(window.get(), &Vorn::MainWindow::documentChanged, window.get(),
                         [&applied](Vorn::Document *doc) { applied = doc != nullptr; });
        QObject::connect(window->designCanvas(), &Vorn::Canvas2DPanel::framePainted, window.get(),
                         [&applied, &paintedAt, &clock] {
                             if (applied && paintedAt < 0)
                                 paintedAt = clock.nsecsElapsed();
                         });
        applied = false;
        clock.start();
        if (!window->openFile(path, false)) {
            state.SkipWithError("the file did not open");
            return;
        }
        const double returnedMs = double(clock.nsecsElapsed()) / 1e6;
        while (paintedAt < 0 && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        openMs = double(paintedAt) / 1e6;
        std::printf("  open returned after %.0f ms, first frame of the drawing after %.0f ms\n", returnedMs, openMs);
        QTest::qWait(100); // the post-open steps
        QAction *save = nullptr;
        for (QAction *menu : window->appMenuBar()->actions()) {
            if (menu->menu() && menu->text() == QLatin1String("&File")) {
                for (QAction *item : menu->menu()->actions()) {
                    if (item->text() == QLatin1String("&Save"))
                        save = item;
                }
            }
        }
        QElapsedTimer saveClock;
        saveClock.start();
        save->trigger();
        saveMs = double(saveClock.nsecsElapsed()) / 1e6;
        state.SetIterationTime((openMs + saveMs) / 1000.0);
    }
    state.counters["open_to_paint_ms"] = openMs;
    state.counters["open_us/object"] = openMs * 1000.0 / kStartupBenchObjects;
    state.counters["save_ms"] = saveMs;
    state.counters["save_us/object"] = saveMs * 1000.0 / kStartupBenchObjects;
    state.counters["peak_MB"] = startupBenchPeakMb(QCoreApplication::applicationPid());
}

} // namespace

BENCHMARK(BM_OpenToPaintAndSave100kObjects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartupNoFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupWith100kObjects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
