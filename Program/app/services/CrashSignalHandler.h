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
    // SIGTRAP; header is written at the top of every report. Refuses (false)
    // when a sanitizer runtime is loaded: see sanitizerRuntimeLoaded.
    static bool install(const QByteArray &reportsFolder, const QByteArray &header);
    // Whether an AddressSanitizer or UndefinedBehaviorSanitizer runtime is
    // loaded in this process. It installs fatal-signal handlers of its own,
    // whose report (with the faulting access and both stacks) is worth more
    // than ours; a handler of ours would replace them and swallow it.
    static bool sanitizerRuntimeLoaded();
    // Puts the previous handlers back.
    static void uninstall();

    // Keeps one breadcrumb in the fixed-size ring (oldest dropped). Any thread.
    static void addBreadcrumb(const char *level, const QByteArray &text);
    static QStringList breadcrumbs();
};

} // namespace Vorn::crash
