#include "app/TaskProgress.h"

#include "ui/kit/StatusProgressBar.h"

#include <QCoreApplication>

namespace Vorn {

void taskProgressStep(TaskProgress &progress, const QString &caption, double fraction, bool repaintOnly)
{
    if (!progress.enabled || !progress.bar)
        return;
    if (!progress.started) {
        if (progress.bar->isActive())
            return;
        progress.started = true;
        progress.bar->begin(caption, progress.expectedMs);
        progress.sinceUpdate.start();
        return;
    }
    progress.bar->setProgress(caption, fraction);
    if (progress.sinceUpdate.elapsed() < 250)
        return;
    progress.sinceUpdate.restart();
    if (repaintOnly)
        progress.bar->repaint();
    else
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace Vorn
