#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

#include "render2d/CanvasSurface.h"
#include "scene/data/DocumentObjectRegistry.h"

int qMain(int argc, char **argv);

int qMain(int argc, char **argv)
{
    // Without a display QApplication aborts; --version and --help must still
    // work over ssh and in CI.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY")
        && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MirlowApp"));
    QApplication::setOrganizationName(QStringLiteral("MirlowApp"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vorn Mirlow"));
    QApplication::setApplicationVersion(QStringLiteral(VORN_APP_VERSION));

    // Before any command-line mode runs: files, undo and scripts create objects by type name.
    Vorn::registerDocumentObjectTypes();

    // The GPU canvas smoke test replaces the main window when asked for.
    const int canvasTest = qEnvironmentVariableIntValue("VORN_CANVAS_TEST");
    if (canvasTest != 0)
        return Vorn::runCanvasSurfaceTest(canvasTest);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vorn Mirlow: CAD for entertainment and event production design."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();

    if (!parser.parse(QApplication::arguments())) {
        std::fprintf(stderr, "MirlowApp: %s\nTry 'MirlowApp --help'.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(versionOption)) {
        std::printf("%s %s\n", qPrintable(QApplication::applicationDisplayName()),
                    qPrintable(QApplication::applicationVersion()));
        return 0;
    }
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "MirlowApp: unexpected argument '%s'.\nTry 'MirlowApp --help'.\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }

    std::puts("Vorn Mirlow: the application window is not available in this build yet.");
    return 0;
}

int main(int argc, char **argv)
{
    return qMain(argc, argv);
}
