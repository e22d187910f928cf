#pragma once

#include <QByteArray>
#include <QStringList>

namespace Vorn::crash {

// CrashSignalHandler: the part of crash reporting that runs inside a fatal
// signal. Everything it touches there is prepared beforehand (the report
// folder, the header text, an alternate signal stack, the breadcrumb ring), and
// the handler itself only formats numbers, opens, writes, renames and calls the
// C library's stack walker, which install() has loaded already.
class CrashSignalHandler
{
public:
    // Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and
    // SIGTRAP; header is written at the top of every report.
    static bool install(const QByteArray &reportsFolder, const QByteArray &header);
    // Puts the previous handlers back.
    static void uninstall();

    // Keeps one breadcrumb in the fixed-size ring (oldest dropped). Any thread.
    static void addBreadcrumb(const char *level, const QByteArray &text);
    static QStringList breadcrumbs();
};

} // namespace Vorn::crash
