// MainWindow: opening project files into sessions (with progress, timing and
// learning of load times), File > Open, Open Recent and New from Template,
// and saving the active document to its file or under a new name.

#include "app/MainWindow.h"

#include "app/FileStatisticsCache.h"
#include "app/services/AppPaths.h"
#include "app/services/UsageCounters.h"
#include "diagnostics/Lifecycle.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"
#include "store/LoadTimeModel.h"
#include "ui/kit/FileDialogs.h"
#include "ui/kit/StatusProgressBar.h"
#include "ui/panels/LastDirectoryManager.h"
#include "view3d/Canvas2DPanel.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

namespace Vorn {

bool MainWindow::openFile(const QString &path, bool showErrors)
{
    if (path.isEmpty())
        return false;
    if (const int open = findSessionByPath(path, -1); open >= 0) {
        switchSession(open);
        return true;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    LifecycleScope scope(QStringLiteral("file-open"), QFileInfo(absolute).fileName());
    auto store = std::make_unique<DocumentStore>();
    auto doc = std::make_unique<Document>();

    LoadTimeModel &model = LoadTimeModel::instance();
    const bool learning = !model.isDisabled();
    DocumentStore::FileStatistics statistics;
    if (learning && !cachedFileStatistics(absolute, &statistics)) {
        statistics.dataMegabytes = double(QFileInfo(absolute).size()) / 1000000.0;
        statistics.objectThousands = 2.0 * statistics.dataMegabytes;
    }
    const LoadPhaseTimes predicted = model.predictPhaseShares(statistics);

    // Progress: on the status bar for a file of 2 MiB and more in a shown
    // window; through the start-up hook (the splash) before the window shows.
    std::function<void(double, const QString &)> sink;
    bool barBegun = false;
    if (statusProgressBar && isVisible() && QFileInfo(absolute).size() > 2097151) {
        statusProgressBar->begin(tr("Opening %1\u2026").arg(QFileInfo(absolute).fileName()), predicted.total());
        barBegun = true;
        StatusProgressBar *bar = statusProgressBar;
        sink = [bar](double fraction, const QString &caption) {
            if (bar->isActive())
                bar->setProgress(caption, fraction);
        };
    } else if (!isVisible() && loadProgressHook) {
        sink = loadProgressHook;
    }
    if (sink) {
        store->progressCallback = [sink, predicted, learning](int phase, double fraction, const QString &caption) {
            if (!learning && fraction > 0.0)
                return;
            sink(LoadTimeModel::cumulativeFraction(predicted, phase, fraction), caption);
        };
    }

    QElapsedTimer timer;
    timer.start();
    if (!QFileInfo(absolute).isFile() || !store->open(absolute) || !store->load(doc.get(), false, false)) {
        const QString error = QFileInfo(absolute).isFile()
            ? store->lastError()
            : tr("The file \"%1\" does not exist.").arg(QDir::toNativeSeparators(absolute));
        scope.end(QStringLiteral("FAILED"));
        if (barBegun)
            statusProgressBar->finish();
        if (showErrors) {
            QMessageBox::critical(this, tr("Open Failed"),
                                  tr("\"%1\" could not be opened: %2").arg(QFileInfo(absolute).fileName(), error));
        }
        return false;
    }
    lastOpenStoreMs = timer.elapsed();
    store->progressCallback = nullptr;
    if (telemetry::usageEnabled())
        telemetry::recordUsage(QStringLiteral("file.open"));

    QElapsedTimer bookkeeping;
    bookkeeping.start();
    if (isPristineUntitled()) {
        documentStore->close();
    } else {
        parkActiveSession();
        sessions.push_back(std::make_unique<DocumentSession>());
        activeSessionIndex = int(sessions.size()) - 1;
    }
    DocumentSession &session = *sessions[size_t(activeSessionIndex)];
    session.filePath = absolute;
    session.title = QFileInfo(absolute).fileName();
    session.untitledPath.clear();
    session.postOpenPending = true;
    documentStore = std::move(store);
    lastOpenCommitUs = bookkeeping.nsecsElapsed() / 1000;

    if (sink) {
        sink(LoadTimeModel::cumulativeFraction(predicted, 5, 0.0), tr("Building views\u2026"));
        if (learning) {
            // The canvases report the providers they built; the fraction of
            // this phase follows them.
            providerBuildProgressHook() = [sink, predicted](int done, int total) {
                const double fraction = total > 0 ? std::min(1.0, double(done) / double(total)) : 1.0;
                sink(LoadTimeModel::cumulativeFraction(predicted, 5, fraction), tr("Building views\u2026"));
            };
        }
    }
    timer.restart();
    applyDocument(doc);
    providerBuildProgressHook() = nullptr;
    lastOpenViewMs = timer.elapsed();
    if (sink)
        sink(LoadTimeModel::cumulativeFraction(predicted, 6, 0.0), tr("Drawing\u2026"));

    bookkeeping.restart();
    rebuildDocumentTabs();
    const qint64 tabsUs = bookkeeping.nsecsElapsed() / 1000;
    bookkeeping.restart();
    if (designCanvasPanel->view()->isVisible())
        designCanvasPanel->view()->repaint();
    lastOpenPaintUs = bookkeeping.nsecsElapsed() / 1000;

    if (learning) {
        const DocumentStore::LoadTimings &t = documentStore->loadTimings;
        LoadPhaseTimes measured;
        measured[0] = double(t.sqlNs) / 1e6;
        measured[1] = double(t.parseNs) / 1e6;
        measured[2] = double(t.buildNs) / 1e6;
        measured[3] = double(t.linkNs) / 1e6;
        measured[4] = std::max(0.0, double(lastOpenStoreMs) - measured[0] - measured[1] - measured[2] - measured[3]);
        measured[5] = double(lastOpenViewMs);
        measured[6] = double(lastOpenPaintUs) / 1000.0;
        model.learn(statistics, measured);
    }

    bookkeeping.restart();
    updateWindowTitle();
    saveAction->setEnabled(true);
    appSettings.lastFilePath = absolute;
    appSettings.addRecentFile(absolute);
    lastOpenPostUs = bookkeeping.nsecsElapsed() / 1000 + tabsUs;
    scope.end(QStringLiteral("store %1ms + view %2ms + commit %3ms + paint %4ms + post %5ms")
                  .arg(lastOpenStoreMs)
                  .arg(lastOpenViewMs)
                  .arg(lastOpenCommitUs / 1000)
                  .arg(lastOpenPaintUs / 1000)
                  .arg(lastOpenPostUs / 1000));
    armReadinessProbe(QStringLiteral("file-open"), true);
    if (barBegun)
        statusProgressBar->finish();
    DocumentSession *opened = &session;
    QTimer::singleShot(0, this, [this, opened] {
        for (const auto &candidate : sessions) {
            if (candidate.get() == opened) {
                runPostOpenSteps(opened);
                return;
            }
        }
    });
    return true;
}

void MainWindow::onOpenDocument()
{
    const QString dir = LastDirectoryManager::instance().directory(QStringLiteral("OpenProject"));
    const QString file = openFileName(this, tr("Open Project"), dir, tr("VORN Project (*.VORN);;All Files (*)"));
    if (file.isEmpty())
        return;
    LastDirectoryManager::instance().remember(QStringLiteral("OpenProject"), file);
    openFile(file, true);
}

void MainWindow::rebuildOpenRecentMenu()
{
    openRecentMenu->clear();
    if (appSettings.recentFiles.isEmpty()) {
        openRecentMenu->addAction(tr("(No Recent Files)"))->setEnabled(false);
        return;
    }
    for (const QString &path : std::as_const(appSettings.recentFiles)) {
        QAction *action = openRecentMenu->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, path] { openFile(path, true); });
    }
}

void MainWindow::newFromTemplate(const QString &templatePath, bool keepName)
{
    const QString copy = copyTemplateToDocuments(templatePath, keepName);
    if (copy.isEmpty()) {
        QMessageBox::warning(this, tr("New from Template"),
                             tr("Could not copy the template into Documents\\Vorn Mirlow."));
        return;
    }
    openFile(copy, true);
}

void MainWindow::onSaveDocument()
{
    endTransientInteractions();
    if (!documentStore->isOpen()) {
        onSaveAsDocument();
        return;
    }
    if (!currentDocument)
        return;
    LifecycleScope scope(QStringLiteral("file-save"), QString());
    captureViewStates();
    if (documentStore->save(currentDocument)) {
        scope.end(QString());
        currentDocument->setModified(false);
        armReadinessProbe(QStringLiteral("file-save"), false);
        return;
    }
    scope.end(QStringLiteral("FAILED"));
    QMessageBox::critical(this, tr("Save Failed"), documentStore->lastError());
}

void MainWindow::onSaveAsDocument()
{
    const QString dir = LastDirectoryManager::instance().directory(QStringLiteral("SaveProject"));
    QString suggestion = dir;
    if (activeSessionIndex >= 0 && activeSessionIndex < int(sessions.size())) {
        const DocumentSession &session = *sessions[size_t(activeSessionIndex)];
        if (session.filePath.isEmpty() && !session.title.isEmpty())
            suggestion = QDir(dir).filePath(session.title + QStringLiteral(".VORN"));
    }
    const QString path =
        saveFileName(this, tr("Save Project As"), suggestion, tr("VORN Project (*.VORN);;All Files (*)"));
    if (path.isEmpty())
        return;
    LastDirectoryManager::instance().remember(QStringLiteral("SaveProject"), path);
    QString error;
    if (!saveDocumentAs(path, &error))
        QMessageBox::critical(this, tr("Save As"), error);
}

bool MainWindow::saveDocumentAs(const QString &path, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!currentDocument || !documentStore)
        return fail(tr("No document is open."));
    endTransientInteractions();
    if (findSessionByPath(path, activeSessionIndex) >= 0) {
        return fail(tr("\"%1\" is already open in another tab. Close it there first, or choose a different name.")
                        .arg(QFileInfo(path).fileName()));
    }
    const QString previous = documentStore->isOpen() ? documentStore->path() : QString();
    captureViewStates();
    documentStore->close();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!documentStore->open(absolute) || !documentStore->save(currentDocument)) {
        const QString reason = documentStore->lastError();
        documentStore->close();
        if (!previous.isEmpty() && !documentStore->open(previous))
            qWarning("MainWindow: could not reopen %s", qPrintable(previous));
        return fail(reason);
    }
    currentDocument->setModified(false);
    DocumentSession &session = *sessions[size_t(activeSessionIndex)];
    session.filePath = absolute;
    session.title = QFileInfo(absolute).fileName();
    updateTabTitle();
    updateWindowTitle();
    saveAction->setEnabled(true);
    appSettings.lastFilePath = absolute;
    appSettings.addRecentFile(absolute);
    return true;
}

} // namespace Vorn
