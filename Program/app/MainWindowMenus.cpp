// MainWindow: the caption bar and its menus (File, Edit, Tools, View, Panels,
// Debug, Help), and the counting of menu use. Commands whose work is not in
// the program are not offered.

#include "app/MainWindow.h"

#include "app/services/AppPaths.h"
#include "app/services/UpdateChecker.h"
#include "app/services/UsageCounters.h"
#include "library/GenericLibraryCatalogs.h"
#include "library/GlobalLibrarySource.h"
#include "library/UserLibraryStore.h"
#include "render2d/SymbolPainting.h"
#include "render2d/SceneObject3DViewProvider.h"
#include "render2d/TextViewProvider.h"
#include "render2d/canvas/Canvas2DView.h"
#include "ui/kit/AboutDialog.h"
#include "ui/kit/FramelessTitleBar.h"
#include "ui/kit/StandardShortcuts.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/kit/ThemeManager.h"
#include "ui/kit/UiTheme.h"
#include "ui/kit/WindowAgent.h"
#include "view3d/Canvas2DPanel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <csignal>

namespace Vorn {

namespace {

// The contact targets of the Help menu: settings with these defaults.
QString mainWindowMenusSetting(const char *key, const char *fallback)
{
    return QSettings().value(QLatin1String(key), QLatin1String(fallback)).toString();
}

// The action with the standard command's keys on this platform (or the keys
// people expect where the platform has none).
QAction *withStandardKeys(QAction *action, QKeySequence::StandardKey key)
{
    action->setShortcuts(standardShortcuts(key));
    return action;
}

bool mainWindowMenusAskYesNo(QWidget *parent, const QString &title, const QString &text)
{
    return QMessageBox::warning(parent, title, text + QStringLiteral("\n\nContinue?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

void MainWindow::setupMenuBar()
{
    titleBarWidget = new FramelessTitleBar(this);
    setMenuWidget(titleBarWidget);
    windowAgent->setTitleBar(titleBarWidget);
    titleBarWidget->attachToWindowAgent(windowAgent);
    QMenuBar *menus = titleBarWidget->menuBar();

    QMenu *file = menus->addMenu(tr("&File"));
    withStandardKeys(file->addAction(tr("&New"), this, &MainWindow::onNewDocument), QKeySequence::New);
    withStandardKeys(file->addAction(tr("&Open\u2026"), this, &MainWindow::onOpenDocument), QKeySequence::Open);
    QMenu *templates = file->addMenu(tr("New from &Template"));
    connect(templates, &QMenu::aboutToShow, this, [this, templates] { rebuildTemplateMenu(templates); });
    openRecentMenu = file->addMenu(tr("Open &Recent"));
    connect(openRecentMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildOpenRecentMenu);
    withStandardKeys(file->addAction(tr("&Close Tab"), this, [this] { closeTab(activeSessionIndex); }),
                     QKeySequence::Close);
    file->addSeparator();
    saveAction = withStandardKeys(file->addAction(tr("&Save"), this, &MainWindow::onSaveDocument), QKeySequence::Save);
    saveAction->setEnabled(false);
    withStandardKeys(file->addAction(tr("Save &As\u2026"), this, &MainWindow::onSaveAsDocument), QKeySequence::SaveAs);
    file->addSeparator();
    setupImportMenu(file->addMenu(tr("&Import")));
    setupExportMenu(file->addMenu(tr("&Export")));
    file->addSeparator();
    withStandardKeys(file->addAction(tr("&Quit"), this, &QWidget::close), QKeySequence::Quit);

    QMenu *edit = menus->addMenu(tr("&Edit"));
    undoAction = withStandardKeys(edit->addAction(tr("&Undo"), this, &MainWindow::onUndo), QKeySequence::Undo);
    redoAction = withStandardKeys(edit->addAction(tr("&Redo"), this, &MainWindow::onRedo), QKeySequence::Redo);
    edit->addSeparator();
    copyAction = withStandardKeys(edit->addAction(tr("&Copy"), this, &MainWindow::onCopy), QKeySequence::Copy);
    cutAction = withStandardKeys(edit->addAction(tr("Cu&t"), this, &MainWindow::onCut), QKeySequence::Cut);
    pasteAction = withStandardKeys(edit->addAction(tr("&Paste"), this, &MainWindow::onPaste), QKeySequence::Paste);
    pasteInPlaceAction = edit->addAction(tr("Paste in &Place"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                                         this, &MainWindow::onPasteInPlace);
    edit->addSeparator();
    edit->addAction(tr("Select Detached Tags"), this, [this] {
        if (Canvas2DView *view = activeCanvasView())
            view->selectDetachedTags();
    });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::updateClipboardActions);
    updateClipboardActions();

    QMenu *tools = menus->addMenu(tr("&Tools"));
    QAction *findTool = tools->addAction(tr("&Find Tool\u2026"), QKeySequence(Qt::CTRL | Qt::Key_F), this,
                                         &MainWindow::onToolSearchRequested);
    findTool->setShortcutContext(Qt::ApplicationShortcut);
    tools->addAction(tr("Find in &Library"), QKeySequence(Qt::CTRL | Qt::Key_B), this,
                     &MainWindow::onFindInLibraryShortcut)
        ->setShortcutContext(Qt::ApplicationShortcut);
    tools->addAction(tr("&Open Asset\u2026"), QKeySequence(Qt::CTRL | Qt::Key_P), this, &MainWindow::onOpenAsset)
        ->setShortcutContext(Qt::ApplicationShortcut);
    tools->addAction(tr("Library &Browser"), QKeySequence(Qt::CTRL | Qt::Key_Space), this,
                     &MainWindow::onBrowseInLibrary)
        ->setShortcutContext(Qt::ApplicationShortcut);
    tools->addSeparator();
    // Rescale and Transform act on the model, so they do nothing in Paperwork.
    tools->addAction(tr("&Rescale\u2026"), this, [this] {
        if (!isPaperworkMode())
            onOpenRescaleDialog();
    });
    tools->addAction(tr("&Transform\u2026"), this, [this] {
        if (!isPaperworkMode())
            onOpenTransformDialog();
    });
    tools->addSeparator();
    tools->addAction(tr("&DMX Patch"), this, &MainWindow::showDmxPatchPanel);
    tools->addAction(tr("Edit Asset in &Window\u2026"), this, &MainWindow::onPopOutAssetEditor);
    tools->addAction(tr("New Title Block &Part\u2026"), this, &MainWindow::onNewTitleBlockPart);

    QMenu *view = menus->addMenu(tr("&View"));
    QMenu *themes = view->addMenu(tr("&Theme"));
    auto *themeGroup = new QActionGroup(this);
    themeGroup->setExclusive(true);
    for (const UiTheme::Palette *palette : {&UiTheme::Dark, &UiTheme::Light}) {
        const QString name = palette->name;
        QAction *action = themes->addAction(name);
        action->setCheckable(true);
        action->setChecked(ThemeManager::instance()->palette.name == palette->name);
        themeGroup->addAction(action);
        const std::string_view themeName(palette->name.data(), size_t(palette->name.size()));
        connect(action, &QAction::triggered, this, [themeName] { ThemeManager::instance()->setTheme(themeName); });
    }

    QMenu *panels = menus->addMenu(tr("&Panels"));
    panels->addAction(tr("&Save Panels Preset\u2026"), this, &MainWindow::onSavePanelsPreset);
    loadPanelsPresetMenu = panels->addMenu(tr("&Load Panels Preset"));
    connect(loadPanelsPresetMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildLoadPanelsMenu);
    deletePanelsPresetMenu = panels->addMenu(tr("&Delete Panels Preset"));
    connect(deletePanelsPresetMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildDeletePanelsMenu);
    panels->addSeparator();
    panelsListMenu = panels->addMenu(tr("&Panels"));
    connect(panelsListMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildWindowsMenu);

    setupDebugMenu(menus);
    setupHelpMenu(menus);
    connect(menus, &QMenuBar::triggered, this, &MainWindow::recordMenuUsage);
}

void MainWindow::rebuildTemplateMenu(QMenu *menu)
{
    menu->clear();
    const QStringList templates = listTemplates();
    if (templates.isEmpty()) {
        menu->addAction(tr("(no templates installed)"))->setEnabled(false);
        return;
    }
    const QString example = exampleProjectPath();
    for (const QString &path : templates) {
        const bool isExample = path == example;
        QAction *action = menu->addAction(isExample ? tr("Example Project") : templateDisplayName(path));
        connect(action, &QAction::triggered, this, [this, path, isExample] { newFromTemplate(path, isExample); });
    }
}

void MainWindow::setupDebugMenu(QMenuBar *menuBar)
{
    QMenu *debug = menuBar->addMenu(tr("&Debug"));
    // Seeding writes the built-in generic entries into the user library; the
    // pickers and the library dock (one user-library source) then have to
    // read the rows and thumbnails anew.
    const auto seed = [this](bool truss) {
        UserLibraryStore *store = userLibraryStore.get();
        const int written = truss ? installGenericTrussCatalog(store) : installGenericSpeakerCatalog(store);
        if (written < 0) {
            QMessageBox::warning(this, tr("Seed Failed"),
                                 (truss ? tr("Could not seed the generic truss library:\n%1")
                                        : tr("Could not seed the generic speaker library:\n%1"))
                                     .arg(store ? store->lastError() : QString()),
                                 QMessageBox::Ok);
            return;
        }
        if (truss)
            renderGenericTrussThumbnails(store, 256);
        if (userLibrarySource)
            userLibrarySource->invalidateCache();
        statusOverlayWidget->postInfo((truss ? tr("Seeded %1 generic truss library entries.")
                                             : tr("Seeded %1 generic speaker library entries."))
                                          .arg(written),
                                      4000);
    };
    debug->addAction(tr("Seed Generic Truss Library"), this, [seed] { seed(true); });
    debug->addAction(tr("Seed Generic Speaker Library"), this, [seed] { seed(false); });
    QAction *greeking = debug->addAction(tr("Disable Text Greeking"));
    greeking->setCheckable(true);
    greeking->setChecked(textGreekingDisabled);
    connect(greeking, &QAction::toggled, this, [this](bool disabled) {
        textGreekingDisabled = disabled;
        for (Canvas2DPanel *panel : {designCanvasPanel, paperCanvasPanel}) {
            if (panel)
                panel->updateCanvas();
        }
    });
    QAction *drafting = debug->addAction(tr("3D Projection: Drafting Look (Route 2)"));
    drafting->setCheckable(true);
    drafting->setChecked(projectionRoute() == 2);
    connect(drafting, &QAction::toggled, this, [this](bool on) {
        setProjectionRoute(on ? 2 : 1);
        for (Canvas2DPanel *panel : {designCanvasPanel, paperCanvasPanel}) {
            if (panel)
                panel->view()->rebuildViewProviders();
        }
    });
    QMenu *status = debug->addMenu(tr("Status Indicator (Debug)"));
    status->addAction(tr("Ready"), this, [this] { statusOverlayWidget->showReady(); });
    status->addAction(tr("Information"), this, [this] {
        statusOverlayWidget->showReady();
        statusOverlayWidget->postInfo(tr("Information message"), 0);
    });
    status->addAction(tr("Warning"), this, [this] {
        statusOverlayWidget->showReady();
        statusOverlayWidget->postWarning(tr("Warning message"), 0);
    });
    status->addAction(tr("Error"), this, [this] {
        statusOverlayWidget->showReady();
        statusOverlayWidget->postError(tr("Error message"), 0);
    });

    QMenu *sentry = debug->addMenu(tr("Sentry"));
    sentry->addAction(tr("Send Test Event"), this, [this] {
        statusOverlayWidget->showReady();
        if (crashTestHook) {
            crashTestHook();
            statusOverlayWidget->postInfo(tr("Sentry test event sent \u2014 check your Sentry Issues feed."), 0);
        } else {
            statusOverlayWidget->postWarning(tr("Sentry is not active (no DSN configured, or built without it)."), 0);
        }
    });
    sentry->addSeparator();
    sentry->addAction(tr("Force Native Crash (test crash capture)"), this, [this] {
        if (mainWindowMenusAskYesNo(this, tr("Force Crash"),
                                    tr("This deliberately crashes Vorn Mirlow to test Sentry's crash capture. Any "
                                       "unsaved work will be lost.")))
            std::raise(SIGSEGV); // the crash handler writes its report
    });
    sentry->addAction(tr("Force Hang (15 s, test hang watchdog)"), this, [this] {
        if (mainWindowMenusAskYesNo(this, tr("Force Hang"),
                                    tr("This blocks the UI thread for 15 seconds to test the hang watchdog \u2014 it "
                                       "should sample and report the stall at ~5 s, then the app recovers on its "
                                       "own.")))
            QThread::sleep(15);
    });
}

void MainWindow::setupHelpMenu(QMenuBar *menuBar)
{
    QMenu *help = menuBar->addMenu(tr("&Help"));
    help->addAction(tr("&Email me\u2026"), this, [] {
        const QString address = mainWindowMenusSetting("Help/supportEmail", "support@vornmirlow.com");
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:%1?subject=%2")
                                           .arg(address, QString::fromUtf8(QUrl::toPercentEncoding(
                                                             QStringLiteral("Vorn Mirlow"))))));
    });
    help->addAction(tr("&Call me\u2026"), this, [this] {
        QDialog dialog(this);
        dialog.setWindowTitle(tr("Call me"));
        auto *layout = new QVBoxLayout(&dialog);
        auto *intro = new QLabel(tr("Found a bug or have an idea? We would be glad to hear from you."), &dialog);
        intro->setWordWrap(true);
        layout->addWidget(intro);
        auto *row = new QHBoxLayout;
        auto *phone = new QLabel(mainWindowMenusSetting("Help/contactPhone", "+44 20 0000 0000"), &dialog);
        phone->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *messaging = new QPushButton(tr("WhatsApp"), &dialog);
        connect(messaging, &QPushButton::clicked, &dialog, [] {
            QDesktopServices::openUrl(QUrl(mainWindowMenusSetting("Help/messagingLink", "https://wa.me/440000000000")));
        });
        row->addWidget(phone);
        row->addStretch(1);
        row->addWidget(messaging);
        layout->addLayout(row);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        dialog.exec();
    });
    help->addSeparator();
    updateChecker = new UpdateChecker(this);
    help->addAction(tr("Check for &Updates\u2026"), this, [this] { updateChecker->check(true); });
    QTimer::singleShot(5000, Qt::CoarseTimer, updateChecker, [checker = updateChecker] { checker->check(false); });
    help->addAction(tr("&About\u2026"), this, [this] {
        AboutDialog about(this);
        about.exec();
    });
}

void MainWindow::recordMenuUsage(QAction *action)
{
    if (!action || !telemetry::usageEnabled() || action->property("vornNoTelemetry").toBool())
        return;
    QStringList keys{telemetry::usageKey(action->text())};
    for (QObject *parent = action->parent(); auto *menu = qobject_cast<QMenu *>(parent); parent = menu->parent()) {
        const QString key = telemetry::usageKey(menu->title());
        if (!key.isEmpty())
            keys.prepend(key);
    }
    if (!keys.first().isEmpty())
        telemetry::recordUsage(QStringLiteral("menu.") + keys.join(QLatin1Char('.')));
}

} // namespace Vorn
