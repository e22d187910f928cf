#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

namespace Vorn {

class StatusProgressBar;

// TaskProgress: the status bar's progress of one long task that runs on the
// GUI thread (an import's apply, an export), shared by the command and the
// task's progress callback.
struct TaskProgress
{
    QPointer<StatusProgressBar> bar;
    bool enabled = false;
    double expectedMs = 3000.0;
    bool started = false;
    QElapsedTimer sinceUpdate;
};

// taskProgressStep: begins the bar at the first report (unless another run
// holds it: then at a later one), moves it at the next ones, and at most every
// 250 ms lets painting and timers run, or with repaintOnly only repaints the
// bar (while a document holds a transaction open).
void taskProgressStep(TaskProgress &progress, const QString &caption, double fraction, bool repaintOnly);

} // namespace Vorn
