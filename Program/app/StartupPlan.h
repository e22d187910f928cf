#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace Vorn {

// StartupOpen: what the start-up road opens, the splash caption for it, and
// whether a failure is shown (only for a file the user named).
struct StartupOpen
{
    QString path;
    QString caption;
    bool showErrors = false;
};

// chooseStartupFile: the first rule that yields a path wins: the first argument
// ending ".VORN" (any case); the example project on the first run (copied into
// the Documents folder); the last drawing when auto-load is on, unless the
// previous start-up open crashed (crash guard "FileOpen/loading" in crashGuard),
// in which case the guard is reset and nothing is opened.
StartupOpen chooseStartupFile(const QStringList &arguments, QSettings &crashGuard);

// StartupProgressPlan: where the splash bar stands after each start-up phase,
// from the learned durations of building the window, loading the document
// and showing the window.
struct StartupProgressPlan
{
    double total = 1.0;
    double windowEnd = 0.04;
    double loadEnd = 0.04;
};
StartupProgressPlan planStartupProgress(double windowMs, double loadMs, double showMs);

} // namespace Vorn
