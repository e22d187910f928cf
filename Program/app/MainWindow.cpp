#include "app/MainWindow.h"

#include "app/FileStatisticsCache.h"
#include "app/services/UpdateChecker.h"
#include "diagnostics/Lifecycle.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"
#include "store/LoadTimeModel.h"
#include "ui/kit/AboutDialog.h"
#include "ui/kit/FramelessTitleBar.h"
#include "ui/kit/InputHintBar.h"
#include "ui/kit/InputHintHub.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/kit/StatusProgressBar.h"
#include "ui/kit/ToolSearchPopup.h"
#include "ui/panels/MessageDetailDialog.h"
#include "ui/panels/ToolDemoController.h"
#include "ui/kit/ThemeManager.h"
#include "ui/kit/WindowAgent.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <memory>

namespace Vorn {

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_settings(loadAppSettings())
    , m_store(std::make_unique<DocumentStore>())
    , m_document(std::make_unique<Document>())
{
    setWindowTitle(QApplication::applicationDisplayName());
    resize(1280, 800);
    // No system frame: our own title bar carries the icon, menus, title and
    // caption buttons, and the agent gives it the frame's behaviour.
    m_windowAgent = new WindowAgent(this);
    m_windowAgent->setup(this);
    m_titleBar = new FramelessTitleBar(this);
    setMenuWidget(m_titleBar);
    m_windowAgent->setTitleBar(m_titleBar);
    m_titleBar->attachToWindowAgent(m_windowAgent);
    buildMenus();

    // The window agent resizes by the edges; a grip would only sit in the
    // overlay's corner.
    statusBar()->setSizeGripEnabled(false);
    m_hintBar = new InputHintBar(statusBar());
    statusBar()->addWidget(m_hintBar, 1);
    connect(InputHintHub::instance(), &InputHintHub::hintsChanged, m_hintBar, &InputHintBar::setHints);
    m_statusOverlay = new StatusOverlay(this);
    statusBar()->addPermanentWidget(m_statusOverlay, 0);
    m_statusOverlay->showReady();
    m_progressBar = new StatusProgressBar(statusBar());
    StatusOverlay::setDetailOpener([](QWidget *window, int kind, const QString &text, const QString &detailKey) {
        auto *dialog = new MessageDetailDialog(kind, text, findMessageDetail(detailKey), window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    ToolSearchPopup::setHelpCardHooks(
        [](QWidget *window, const QRect &anchor, const QString &key, const QString &title, const QString &iconPath,
           const QString &description, const QStringList &icons) {
            ToolDemoController::instance()->showCardAt(window, anchor, key, title, iconPath, description, icons);
        },
        [] { ToolDemoController::instance()->hideCard(); });

    m_summary = new QLabel(this);
    m_summary->setAlignment(Qt::AlignCenter);
    m_summary->setObjectName(QStringLiteral("vorn-form-label"));
    setCentralWidget(m_summary);
    updateSummary();

    DocumentStore::setUndoSaveLimit(m_settings.maxSavedUndoSteps);
}

MainWindow::~MainWindow()
{
    lifecycleLog(QStringLiteral("shutdown: ~MainWindow entered"));
    m_document.reset();
    m_store.reset();
    lifecycleLog(QStringLiteral("shutdown: parked sessions"));
}

void MainWindow::buildMenus()
{
    QMenuBar *menus = m_titleBar->menuBar();
    QMenu *file = menus->addMenu(tr("&File"));
    QAction *open = file->addAction(tr("&Open\u2026"), this, &MainWindow::chooseAndOpenFile);
    open->setShortcut(QKeySequence::Open);
    file->addSeparator();
    QAction *quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu *help = menus->addMenu(tr("&Help"));
    m_updateChecker = new UpdateChecker(this);
    help->addAction(tr("Check for &Updates\u2026"), this, [this] { m_updateChecker->check(true); });
    help->addAction(tr("&About Vorn Mirlow"), this, [this] {
        AboutDialog about(this);
        about.exec();
    });
    QTimer::singleShot(5000, Qt::CoarseTimer, m_updateChecker, [checker = m_updateChecker] { checker->check(false); });
}

void MainWindow::chooseAndOpenFile()
{
    const QString start = m_filePath.isEmpty() ? QDir::homePath() : QFileInfo(m_filePath).absolutePath();
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open Drawing"), start, tr("Vorn Mirlow drawings (*.VORN *.vorn)"));
    if (!path.isEmpty())
        openFile(path, true);
}

bool MainWindow::openFile(const QString &path, bool showErrors)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute == m_filePath)
        return true;

    LifecycleScope scope(QStringLiteral("file-open"), absolute);
    auto store = std::make_unique<DocumentStore>();
    auto document = std::make_unique<Document>();
    QString error;
    if (!QFileInfo(absolute).isFile()) {
        error = tr("The file %1 does not exist.").arg(absolute);
    } else {
        // The load runs on this thread without an event loop: a shown window
        // reports through its status-bar progress (which moves on the render
        // thread), one not shown yet through the hook (the splash repaints).
        DocumentStore::FileStatistics statistics;
        LoadPhaseTimes times;
        if (cachedFileStatistics(absolute, &statistics))
            times = LoadTimeModel::instance().predictPhaseShares(statistics);
        const double loadEnd = LoadTimeModel::cumulativeFraction(times, 4, 1.0);
        double expectedMs = 0;
        for (int phase = 0; phase <= 4; ++phase)
            expectedMs += times[phase];
        const auto overall = [times, loadEnd](int phase, double fraction) {
            return loadEnd > 0 ? LoadTimeModel::cumulativeFraction(times, phase, fraction) / loadEnd : 0.0;
        };
        if (isVisible() && m_progressBar) {
            StatusProgressBar *bar = m_progressBar;
            auto begun = std::make_shared<bool>(false);
            store->progressCallback = [bar, begun, overall, expectedMs](int phase, double fraction,
                                                                        const QString &caption) {
                if (!*begun) {
                    bar->begin(caption, expectedMs);
                    *begun = true;
                }
                bar->setProgress(caption, overall(phase, fraction));
            };
        } else if (loadProgressHook) {
            auto hook = loadProgressHook;
            store->progressCallback = [hook, overall](int phase, double fraction, const QString &caption) {
                hook(overall(phase, fraction), caption);
            };
        }
        if (!store->open(absolute) || !store->load(document.get(), true, true))
            error = store->lastError();
        store->progressCallback = nullptr;
        if (m_progressBar)
            m_progressBar->finish();
    }
    if (!error.isEmpty()) {
        scope.end(QStringLiteral("FAILED"));
        if (showErrors)
            QMessageBox::critical(this, tr("Open Failed"), tr("%1 could not be opened.\n\n%2").arg(absolute, error));
        return false;
    }

    m_store = std::move(store);
    m_document = std::move(document);
    m_filePath = absolute;
    m_settings.lastFilePath = absolute;
    m_settings.addRecentFile(absolute);
    setWindowTitle(QStringLiteral("%1 \u2014 %2").arg(QFileInfo(absolute).completeBaseName(),
                                                       QApplication::applicationDisplayName()));
    updateSummary();
    scope.end(QStringLiteral("%1 objects").arg(m_document->objects().size()));
    return true;
}

void MainWindow::updateSummary()
{
    if (m_filePath.isEmpty()) {
        m_summary->setText(tr("No drawing is open. Use File \u203a Open\u2026 to open one."));
        return;
    }
    m_summary->setText(tr("%1\n%2 objects").arg(QFileInfo(m_filePath).fileName()).arg(m_document->objects().size()));
}

void MainWindow::armReadinessProbe(const QString &label, bool waitForFirstFrame)
{
    Q_UNUSED(waitForFirstFrame); // no canvas panel paints frames yet
    const qint64 armedAt = lifecycleElapsedMs();
    QTimer::singleShot(0, this, [label, armedAt] {
        lifecycleLog(label + QStringLiteral(": ready (idle)"),
                     QStringLiteral("queue drained +%1ms").arg(lifecycleElapsedMs() - armedAt));
    });
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_readyEmitted)
        return;
    m_readyEmitted = true;
    QTimer::singleShot(0, this, &MainWindow::ready);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QString error;
    if (!saveAppSettings(m_settings, &error))
        qWarning("MainWindow: settings not saved: %s", qPrintable(error));
    QMainWindow::closeEvent(event);
}

} // namespace Vorn
