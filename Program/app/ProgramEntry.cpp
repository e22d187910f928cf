#include "app/ProgramEntry.h"

#include "app/DisclaimerDialog.h"
#include "app/DmxPatchTestMode.h"
#include "app/DwgExportMode.h"
#include "app/DwgPictureMode.h"
#include "app/FileStatisticsCache.h"
#include "app/HeadlessModes.h"
#include "app/MainWindow.h"
#include "app/NoAltMenuStyle.h"
#include "app/ObjectTypeRegistration.h"
#include "app/SplashScreen.h"
#include "app/StartupPlan.h"
#include "app/GdtfLibraryModes.h"
#include "app/PublishLibraryMode.h"
#include "app/GdtfTestModes.h"
#include "app/MvrTestModes.h"
#include "app/LibraryModes.h"
#include "app/MvrExportMode.h"
#include "app/Png2dExportMode.h"
#include "app/Png3dExportMode.h"
#include "app/SceneManifestMode.h"
#include "app/SvgBuildMode.h"
#include "app/SceneSelfTestModes.h"
#include "app/UsageSelfTestMode.h"
#include "app/services/ActivityMonitor.h"
#include "app/services/AppSettings.h"
#include "app/services/CrashReporting.h"
#include "app/services/GraphicsApi.h"
#include "app/services/UpdateChecker.h"
#include "app/services/Watchdog.h"
#include "diagnostics/Lifecycle.h"
#include "render2d/CanvasSurface.h"
#include "store/DocumentStore.h"
#include "store/LoadTimeModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QPointer>
#include <QSettings>
#include <QSurfaceFormat>

#include <cstdio>
#include <cstring>
#include <memory>

namespace Vorn {

namespace {

bool programArgumentPresent(int argc, char **argv, const char *option)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0)
            return true;
    }
    return false;
}

void programRegisterModes()
{
    registerHeadlessMode(QStringLiteral("--usage-selftest"), &runUsageSelfTest);
    registerHeadlessMode(QStringLiteral("--dmx-patch-test"), &runDmxPatchTest);
    registerSceneSelfTestModes();
    registerLibraryModes();
    registerGdtfLibraryModes();
    registerPublishLibraryMode();
    registerGdtfTestModes();
    registerMvrTestModes();
    registerSvgBuildMode();
    registerDwgExportModes();
    registerMvrExportMode();
    registerDwgPictureMode();
    registerSceneManifestMode();
    registerPng2dExportMode();
    registerPng3dExportMode();
}

QString programHelpText()
{
    QString text = QStringLiteral(
        "Usage: MirlowApp [drawing.VORN]\n"
        "Vorn Mirlow: CAD for entertainment and event production design.\n\n"
        "Without a mode the application window opens, with the drawing given (or the\n"
        "last drawing). Options:\n"
        "  -h, --help     Show this help and exit.\n"
        "  -v, --version  Show the version and exit.\n\n"
        "Headless modes available in this build:\n");
    QStringList unavailable;
    for (const HeadlessMode &mode : headlessModes()) {
        const QString option = QString::fromLatin1(mode.option);
        if (!isHeadlessModeRegistered(option)) {
            unavailable.append(option);
            continue;
        }
        text += mode.usage ? QStringLiteral("  ") + QString::fromUtf8(mode.usage)
                           : QStringLiteral("  MirlowApp %1\n").arg(option);
    }
    if (!unavailable.isEmpty())
        text += QStringLiteral("\nRecognised but not in this build yet: ") + unavailable.join(QStringLiteral(", "))
            + QStringLiteral("\n");
    text += QStringLiteral(
        "\nExit codes: 0 done (self-tests: all checks passed), 1 failed, 64 missing or\n"
        "malformed arguments, 2 --python-run usage or unreadable script, 66 and 74 from\n"
        "the library builders.\n");
    return text;
}

// The start-up reports: caption, bar position, one pass of the event loop
// without user input so the splash repaints while the start-up blocks.
void programReport(SplashScreen *splash, double fraction, const QString &text)
{
    if (splash) {
        splash->setStatus(text);
        splash->setProgress(fraction);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int programInteractive(QApplication &app, const QStringList &arguments)
{
    const AppSettings settings = loadAppSettings();
    setGraphicsApi(settings.rhiBackend);
    if (graphicsApi() == GraphicsApi::Direct3D12 && !isD3D12Available()) {
        qWarning("Direct3D 12 is unavailable in this Qt build; using Direct3D 11.");
        setGraphicsApi(GraphicsApi::Direct3D11);
    }
    crash::initCrashReporting();
    auto watchdog = std::make_unique<hang::Watchdog>();
    showDisclaimerIfNeeded(nullptr);

    QPointer<SplashScreen> splash = new SplashScreen;
    splash->setNoAnimation(qEnvironmentVariableIntValue("VORN_SPLASH_NO_ANIM") != 0);
    splash->showCentered();

    auto crashGuard = std::make_unique<QSettings>();
    const StartupOpen toOpen = chooseStartupFile(arguments, *crashGuard);

    LoadTimeModel &model = LoadTimeModel::instance();
    const double windowMs = model.scalar(QStringLiteral("startup.window"), 1500);
    const double showMs = model.scalar(QStringLiteral("startup.show"), 400);
    double loadMs = 0;
    if (!toOpen.path.isEmpty()) {
        DocumentStore::FileStatistics statistics;
        if (model.isDisabled() || !cachedFileStatistics(toOpen.path, &statistics))
            loadMs = windowMs;
        else
            loadMs = model.predictPhaseShares(statistics).total();
    }
    const StartupProgressPlan plan = planStartupProgress(windowMs, loadMs, showMs);

    programReport(splash, 0.04, QStringLiteral("Starting up\u2026"));
    QElapsedTimer startupTimer;
    startupTimer.start();
    auto window = std::make_unique<MainWindow>();
    QObject::connect(window.get(), &MainWindow::ready, splash, [splash, w = window.get()] {
        if (splash)
            splash->finish(w);
    });
    if (crash::isCrashReportingActive())
        window->crashTestHook = [] { crash::sendTestEvent(); };
    const double windowElapsed = double(startupTimer.elapsed());
    programReport(splash, plan.windowEnd, QStringLiteral("Preparing your workspace\u2026"));

    if (!toOpen.path.isEmpty()) {
        auto throttle = std::make_shared<QElapsedTimer>();
        window->loadProgressHook = [splash, plan, throttle](double fraction, const QString &text) {
            if (!splash)
                return;
            splash->setStatus(text);
            splash->setProgress(plan.windowEnd + (plan.loadEnd - plan.windowEnd) * fraction);
            if (!throttle->isValid() || throttle->elapsed() > 32) {
                splash->repaint();
                throttle->start();
            }
        };
        programReport(splash, plan.windowEnd, toOpen.caption);
        crashGuard->setValue(QStringLiteral("FileOpen/loading"), true);
        crashGuard->sync();
        watchdog->pause();
        window->openFile(toOpen.path, toOpen.showErrors);
        watchdog->resume();
        crashGuard->setValue(QStringLiteral("FileOpen/loading"), false);
        crashGuard->sync();
        window->loadProgressHook = nullptr;
    }
    programReport(splash, plan.loadEnd, QStringLiteral("Building the view\u2026"));

    startupTimer.restart();
    window->show();
    if (splash)
        splash->finishLater(window.get());
    programReport(splash, 1.0, QStringLiteral("Almost ready\u2026"));
    model.updateScalar(QStringLiteral("startup.window"), windowElapsed);
    model.updateScalar(QStringLiteral("startup.show"), double(startupTimer.elapsed()));
    lifecycleLog(QStringLiteral("startup: window shown"));

    new telemetry::ActivityMonitor(&app);
    window->armReadinessProbe(QStringLiteral("startup"), true);
    const int exitCode = QApplication::exec();

    watchdog->pause();
    lifecycleLog(QStringLiteral("shutdown: event loop exited"));
    window.reset();
    lifecycleLog(QStringLiteral("shutdown: MainWindow destroyed"));
    crashGuard.reset();
    watchdog.reset();
    crash::shutdownCrashReporting();
    return exitCode;
}

} // namespace

} // namespace Vorn

int qMain(int argc, char **argv)
{
    Vorn::startLifecycleClock();
    Vorn::lifecycleLog(QStringLiteral("startup  begin"));

    if (Vorn::programArgumentPresent(argc, argv, "--perf-bench")) {
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setSwapInterval(0);
        QSurfaceFormat::setDefaultFormat(format);
    }
    if ((Vorn::programArgumentPresent(argc, argv, "--export-png-3d")
         || Vorn::programArgumentPresent(argc, argv, "--viewport-lineart-test"))
        && !qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    // Without any display the application object cannot be made: modes, help
    // and version still run (over ssh, in CI) on the offscreen platform.
    const bool noDisplay = !qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY")
        && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(argc, argv);
    QApplication::setStyle(new Vorn::NoAltMenuStyle);
    QApplication::setApplicationName(QStringLiteral("MirlowApp"));
    QApplication::setOrganizationName(QStringLiteral("MirlowApp"));
    const bool nightly = QLatin1String(VORN_RELEASE_CHANNEL) == QLatin1String("nightly");
    QApplication::setApplicationDisplayName(nightly ? QStringLiteral("Vorn Mirlow Nightly")
                                                    : QStringLiteral("Vorn Mirlow"));
    Vorn::UpdateChecker::setChannel(nightly ? Vorn::UpdateChecker::Nightly : Vorn::UpdateChecker::Latest);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brand/app.ico")));
    QApplication::setApplicationVersion(QStringLiteral(VORN_APP_VERSION));

    Vorn::registerProgramObjectTypes();

    const QStringList arguments = QApplication::arguments();
    Vorn::programRegisterModes();
    int exitCode = 0;
    if (Vorn::runHeadlessMode(arguments, &exitCode))
        return exitCode;

    // Not modes: only when no mode is named, since modes read their own options.
    if (arguments.contains(QStringLiteral("--version")) || arguments.contains(QStringLiteral("-v"))) {
        std::printf("%s %s\n", qPrintable(QApplication::applicationDisplayName()),
                    qPrintable(QApplication::applicationVersion()));
        return 0;
    }
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs(Vorn::programHelpText().toUtf8().constData(), stdout);
        return 0;
    }

    const int canvasTest = qEnvironmentVariableIntValue("VORN_CANVAS_TEST");
    if (canvasTest != 0)
        return Vorn::runCanvasSurfaceTest(canvasTest);

    if (noDisplay) {
        std::fputs("MirlowApp: no display is available for the application window (set DISPLAY, or\n"
                   "QT_QPA_PLATFORM to choose a platform); headless modes still run. Try 'MirlowApp --help'.\n",
                   stderr);
        return 1;
    }
    return Vorn::programInteractive(app, arguments);
}
