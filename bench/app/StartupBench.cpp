// Start-up benchmarks: the MirlowApp program started as a user starts it, up
// to its main window shown, with no drawing and with a drawing of 100,000
// objects given on the command line. The drawing is the store benchmark's
// objects saved as the program saves a drawing made in it (storeBenchDrawing:
// every object in model space), so opening it draws every object. Each
// iteration is a fresh process on a fresh profile (new HOME, empty
// configuration, data and cache folders; disclaimer already dismissed), on the
// offscreen platform unless a display is set. With VORN_BENCH_NO_FONT_CACHE=1
// the profile's fontconfig ignores the system's font caches too, as on a
// machine where they were never built. Run by hand, never by ctest.
//
// Counters: shown_ms (process start to "startup: window shown"), ready_ms (to
// "startup: ready (idle)"), painted_ms (to "startup: ready (painted)", the
// first frame the drafting canvas painted; only with a display), open_ms (the
// "file-open" scope), us/object for the open, peak_MB (the process's peak
// resident set at ready) and records_drawn (the records that frame drew, from
// its lifecycle line): each of the last run, then first_painted_ms and
// first_peak_MB of the first run apart, and best_painted_ms and best_peak_MB
// (the least of all runs). Every run is printed as it ends. A run of the
// drawing whose painted frame drew fewer records than the drawing has objects
// stops the case with an error. After the runs each case prints the phases of
// its last run from the lifecycle log.
//
// The open-and-save case runs the main window in this process (it needs a
// display): a copy of the file opened into the shown window up to the first
// frame that drew all its objects (the window frames a drawing it opens), then
// File > Save writing it again; open_to_paint_ms, save_ms, their us/object,
// records_drawn and peak_MB. It saves its own copy, so the start-up cases
// after it open the file as written.

#include "app/MainWindow.h"
#include "app/ObjectTypeRegistration.h"
#include "view3d/Canvas2DPanel.h"
#include "render2d/canvas/Canvas2DView.h"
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

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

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
        storeBenchDrawing(document, kStartupBenchObjects);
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
    int recordsDrawn = -1; // from the "startup: ready (painted)" line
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
    if (qEnvironmentVariableIntValue("VORN_BENCH_NO_FONT_CACHE") != 0) {
        // The system's fonts without its caches: fontconfig scans them into the
        // profile's own cache, as on a machine where fc-cache never ran.
        QFile conf(profile.filePath(QStringLiteral("fonts.conf")));
        if (conf.open(QIODevice::WriteOnly)) {
            conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n  <dir>/usr/share/fonts</dir>\n  <dir>/usr/local/share/fonts</dir>\n"
                       "  <dir prefix=\"xdg\">fonts</dir>\n  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
                       "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n");
            conf.close();
            env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
        }
    }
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
    const QRegularExpression recordsDrawn(QStringLiteral("(\\d+) records drawn"));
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
            if (line.contains(QLatin1String("startup: ready (painted)"))) {
                run.paintedMs = double(clock.nsecsElapsed()) / 1e6;
                if (const QRegularExpressionMatch m = recordsDrawn.match(line); m.hasMatch())
                    run.recordsDrawn = m.captured(1).toInt();
            }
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
    StartupBenchRun first;
    double bestPaintedMs = -1;
    double bestPeakMb = 0;
    int run = 0;
    for (auto _ : state) {
        last = startupBenchRun(arguments);
        if (last.readyMs < 0) {
            state.SkipWithError("the program did not reach its shown window");
            return;
        }
        ++run;
        std::printf("  %s, run %d: shown %.0f ms, painted %.0f ms, peak %.0f MB, %d records drawn\n", title, run,
                    last.shownMs, last.paintedMs, last.peakMb, last.recordsDrawn);
        std::fflush(stdout);
        // A painted frame of the drawing that drew fewer records than it has
        // objects measured something else than showing it.
        if (objects > 0 && last.paintedMs >= 0 && last.recordsDrawn < objects) {
            static std::string message;
            message = "the first painted frame drew " + std::to_string(last.recordsDrawn) + " records of "
                + std::to_string(objects) + " objects: the drawing is not shown";
            state.SkipWithError(message.c_str());
            return;
        }
        if (run == 1)
            first = last;
        if (last.paintedMs >= 0 && (bestPaintedMs < 0 || last.paintedMs < bestPaintedMs))
            bestPaintedMs = last.paintedMs;
        if (run == 1 || last.peakMb < bestPeakMb)
            bestPeakMb = last.peakMb;
        state.SetIterationTime(last.shownMs / 1000.0);
    }
    state.counters["shown_ms"] = last.shownMs;
    state.counters["ready_ms"] = last.readyMs;
    if (last.paintedMs >= 0) {
        state.counters["painted_ms"] = last.paintedMs;
        state.counters["first_painted_ms"] = first.paintedMs;
        state.counters["best_painted_ms"] = bestPaintedMs;
        state.counters["records_drawn"] = last.recordsDrawn;
    }
    state.counters["peak_MB"] = last.peakMb;
    state.counters["first_peak_MB"] = first.peakMb;
    state.counters["best_peak_MB"] = bestPeakMb;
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
    // A copy of its own: the save below rewrites it.
    static QTemporaryDir copyDir;
    const QString path = copyDir.filePath(QStringLiteral("open-and-save.VORN"));
    QFile::remove(path);
    if (!QFile::copy(StartupBenchProject::get().path, path)) {
        state.SkipWithError("cannot copy the project file");
        return;
    }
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
    int recordsDrawn = 0;
    for (auto _ : state) {
        auto window = std::make_unique<Vorn::MainWindow>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            state.SkipWithError("the main window was not shown");
            return;
        }
        QTest::qWait(200);
        // The first frame painted after the opened document was applied that
        // drew every object of it.
        bool applied = false;
        qint64 firstAt = -1;
        int firstRecords = 0;
        qint64 paintedAt = -1;
        QElapsedTimer clock;
        const Vorn::Canvas2DView *view = window->designCanvas()->view();
        QObject::connect(window.get(), &Vorn::MainWindow::documentChanged, window.get(),
                         [&applied](Vorn::Document *doc) { applied = doc != nullptr; });
        QObject::connect(window->designCanvas(), &Vorn::Canvas2DPanel::framePainted, window.get(),
                         [&, view] {
                             if (!applied)
                                 return;
                             const int records = view->renderer.frameStats.recordsInView;
                             if (firstAt < 0) {
                                 firstAt = clock.nsecsElapsed();
                                 firstRecords = records;
                             }
                             if (paintedAt < 0 && records >= kStartupBenchObjects) {
                                 paintedAt = clock.nsecsElapsed();
                                 recordsDrawn = records;
                             }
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
        std::printf("  open returned after %.0f ms, first frame after %.0f ms (%d records drawn)\n", returnedMs,
                    double(firstAt) / 1e6, firstRecords);
        if (paintedAt < 0) {
            static std::string message;
            message = "no frame drew the drawing's " + std::to_string(kStartupBenchObjects)
                + " objects within 60 s (the first drew " + std::to_string(firstRecords) + " records)";
            state.SkipWithError(message.c_str());
            return;
        }
        openMs = double(paintedAt) / 1e6;
        std::printf("  first frame of the whole drawing after %.0f ms (%d records drawn)\n", openMs, recordsDrawn);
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
    state.counters["records_drawn"] = recordsDrawn;
    state.counters["peak_MB"] = startupBenchPeakMb(QCoreApplication::applicationPid());
}

} // namespace

BENCHMARK(BM_OpenToPaintAndSave100kObjects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartupNoFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupWith100kObjects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
