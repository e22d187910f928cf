// MainWindow: document sessions behind the document tabs: new, park, switch
// and close, untitled names and autosave paths, the tab bar and its close
// buttons, the window title, and the view states kept in each document.

#include "app/MainWindow.h"

#include "app/services/AppPaths.h"
#include "diagnostics/Lifecycle.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"
#include "ui/kit/ThemeManager.h"
#include "ui/kit/ThemedSvgIcon.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/host/Viewport3DSource.h"
#include "view3d/host/ViewportSplitHost.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace Vorn {

namespace {

QString mainWindowSessionsNormalised(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

void MainWindow::assignUntitledName(DocumentSession &session)
{
    const QString base = untitledDocumentName(QDateTime::currentDateTime());
    QString candidate = base;
    const auto taken = [this](const QString &name) {
        for (const auto &other : sessions) {
            if (other->title == name)
                return true;
        }
        return QFileInfo::exists(untitledDocumentPath(name));
    };
    for (int n = 2; taken(candidate); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(base).arg(n);
    session.filePath.clear();
    session.title = candidate;
    session.untitledPath = untitledDocumentPath(candidate);
}

int MainWindow::findSessionByPath(const QString &path, int except) const
{
    if (path.isEmpty())
        return -1;
    const QString wanted = mainWindowSessionsNormalised(path);
    for (int i = 0; i < int(sessions.size()); ++i) {
        if (i == except || sessions[size_t(i)]->filePath.isEmpty())
            continue;
        if (mainWindowSessionsNormalised(sessions[size_t(i)]->filePath).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool MainWindow::isPristineUntitled() const
{
    if (activeSessionIndex < 0 || activeSessionIndex >= int(sessions.size()))
        return false;
    return sessions[size_t(activeSessionIndex)]->filePath.isEmpty() && currentDocument && !currentDocument->canUndo()
        && !currentDocument->canRedo();
}

Document *MainWindow::sessionDocument(int index) const
{
    if (index < 0 || index >= int(sessions.size()))
        return nullptr;
    return index == activeSessionIndex ? activeDocument.get() : sessions[size_t(index)]->document.get();
}

void MainWindow::parkActiveSession()
{
    if (activeSessionIndex < 0 || activeSessionIndex >= int(sessions.size()))
        return;
    DocumentSession &session = *sessions[size_t(activeSessionIndex)];
    runPostOpenSteps(&session);
    captureViewStates();
    session.document = std::move(activeDocument);
    session.store = std::move(documentStore);
}

void MainWindow::switchSession(int index)
{
    if (index < 0 || index >= int(sessions.size()) || index == activeSessionIndex)
        return;
    LifecycleScope scope(QStringLiteral("session-switch"), QString());
    parkActiveSession();
    activeSessionIndex = index;
    DocumentSession &session = *sessions[size_t(index)];
    documentStore = session.store ? std::move(session.store) : std::make_unique<DocumentStore>();
    std::unique_ptr<Document> doc = std::move(session.document);
    if (!doc)
        doc = std::make_unique<Document>();
    applyDocument(doc);
    if (designCanvasPanel && designCanvasPanel->view()->isVisible())
        designCanvasPanel->view()->repaint();
    updateWindowTitle();
    saveAction->setEnabled(true);
    if (!session.filePath.isEmpty())
        appSettings.lastFilePath = session.filePath;
    rebuildDocumentTabs();
    if (session.postOpenPending)
        runPostOpenSteps(&session);
    scope.end(QString());
}

void MainWindow::onNewDocument()
{
    LifecycleScope scope(QStringLiteral("file-new"), QString());
    parkActiveSession();
    auto session = std::make_unique<DocumentSession>();
    assignUntitledName(*session);
    sessions.push_back(std::move(session));
    activeSessionIndex = int(sessions.size()) - 1;
    documentStore = std::make_unique<DocumentStore>();
    auto doc = std::make_unique<Document>();
    applyDocument(doc);
    updateWindowTitle();
    rebuildDocumentTabs();
    scope.end(QString());
    armReadinessProbe(QStringLiteral("file-new"), true);
}

bool MainWindow::confirmCloseSession(int index)
{
    Document *doc = sessionDocument(index);
    if (appSettings.autosaveOnClose || !doc || !doc->isModified())
        return true;
    const DocumentSession &session = *sessions[size_t(index)];
    const QString name = session.filePath.isEmpty() ? session.title : QFileInfo(session.filePath).fileName();
    QMessageBox box(QMessageBox::Warning, tr("Save Changes"),
                    tr("Save the changes to \"%1\" before closing?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    const int answer = box.exec();
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    switchSession(index);
    onSaveDocument();
    return currentDocument && !currentDocument->isModified();
}

bool MainWindow::confirmDiscardOnWindowClose()
{
    for (int i = 0; i < int(sessions.size()); ++i) {
        if (!confirmCloseSession(i))
            return false;
    }
    return true;
}

void MainWindow::closeTab(int index)
{
    if (index < 0 || index >= int(sessions.size()))
        return;
    if (!confirmCloseSession(index))
        return;
    if (sessions.size() == 1) {
        DocumentSession &session = *sessions.front();
        saveSessionOnClose(documentStore.get(), currentDocument, session.untitledPath);
        documentStore->close();
        documentStore = std::make_unique<DocumentStore>();
        session.title.clear();
        assignUntitledName(session);
        session.postOpenPending = false;
        auto doc = std::make_unique<Document>();
        applyDocument(doc);
        updateWindowTitle();
        appSettings.lastFilePath.clear();
    } else {
        if (index == activeSessionIndex)
            switchSession(index + 1 < int(sessions.size()) ? index + 1 : index - 1);
        DocumentSession &session = *sessions[size_t(index)];
        saveSessionOnClose(session.store.get(), session.document.get(), session.untitledPath);
        if (session.store)
            session.store->close();
        // The views are bound to the active document only, never to this one.
        sessions.erase(sessions.begin() + index);
        if (index < activeSessionIndex)
            --activeSessionIndex;
    }
    rebuildDocumentTabs();
}

QString MainWindow::autosavePathFor(const QString &untitledPath, const QString &title)
{
    if (!untitledPath.isEmpty())
        return untitledPath;
    if (!title.isEmpty())
        return untitledDocumentPath(title);
    return untitledDocumentPath(untitledDocumentName(QDateTime::currentDateTime()));
}

void MainWindow::saveSessionOnClose(DocumentStore *store, Document *doc, const QString &untitledPath)
{
    if (doc == currentDocument)
        endTransientInteractions();
    if (!appSettings.autosaveOnClose || !store || !doc || !doc->isModified())
        return;
    if (store->isOpen()) {
        if (!store->save(doc))
            qWarning("MainWindow: autosave before closing failed: %s", qPrintable(store->lastError()));
    } else {
        const QString path = autosavePathFor(untitledPath, QString());
        if (store->open(path) && store->save(doc))
            appSettings.addRecentFile(path);
        else
            qWarning("MainWindow: autosave before closing failed: %s", qPrintable(store->lastError()));
    }
    doc->setModified(false);
}

void MainWindow::setupDocumentTabs()
{
    documentTabs = new QTabBar(this);
    documentTabs->setObjectName(QStringLiteral("document-tabs"));
    documentTabs->setTabsClosable(true);
    documentTabs->setMovable(false);
    documentTabs->setExpanding(false);
    documentTabs->setDrawBase(false);
    documentTabs->setDocumentMode(true);
    documentTabs->setElideMode(Qt::ElideRight);
    documentTabs->setUsesScrollButtons(true);
    connect(documentTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != activeSessionIndex)
            switchSession(index);
    });
    connect(documentTabs, &QTabBar::tabCloseRequested, this, &MainWindow::closeTab);
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &MainWindow::styleTabCloseButtons);
    auto *bar = new QToolBar(tr("Documents"), this);
    bar->setObjectName(QStringLiteral("document-tab-toolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->addWidget(documentTabs);
    addToolBar(Qt::TopToolBarArea, bar);
}

void MainWindow::rebuildDocumentTabs()
{
    const bool blocked = documentTabs->blockSignals(true);
    while (documentTabs->count() > 0)
        documentTabs->removeTab(0);
    for (const auto &session : sessions) {
        const int tab = documentTabs->addTab(session->title.isEmpty() ? tr("Untitled") : session->title);
        if (!session->filePath.isEmpty())
            documentTabs->setTabToolTip(tab, session->filePath);
    }
    if (activeSessionIndex >= 0 && activeSessionIndex < documentTabs->count())
        documentTabs->setCurrentIndex(activeSessionIndex);
    documentTabs->blockSignals(blocked);
    styleTabCloseButtons();
}

void MainWindow::updateTabTitle()
{
    if (activeSessionIndex < 0 || activeSessionIndex >= int(sessions.size())
        || activeSessionIndex >= documentTabs->count())
        return;
    const DocumentSession &session = *sessions[size_t(activeSessionIndex)];
    documentTabs->setTabText(activeSessionIndex, session.title.isEmpty() ? tr("Untitled") : session.title);
    documentTabs->setTabToolTip(activeSessionIndex, session.filePath);
}

void MainWindow::styleTabCloseButtons()
{
    const UiTheme::Palette &palette = ThemeManager::instance()->palette;
    const QIcon icon = themedSvgIcon(QStringLiteral(":/icons/ui/TabClose.svg"), palette.iconColor, 12);
    const QString style = QStringLiteral("QToolButton#document-tab-close { background: transparent; border: none; "
                                         "border-radius: %1px; padding: 1px; }"
                                         "QToolButton#document-tab-close:hover { background: %2; }")
                              .arg(3)
                              .arg(ThemeManager::cssRgba(palette.hoverOverlay));
    for (int i = 0; i < documentTabs->count(); ++i) {
        auto *button = qobject_cast<QToolButton *>(documentTabs->tabButton(i, QTabBar::RightSide));
        if (button && button->objectName() == QLatin1String("document-tab-close")) {
            button->setIcon(icon);
            button->setStyleSheet(style);
            continue;
        }
        button = new QToolButton(documentTabs);
        button->setObjectName(QStringLiteral("document-tab-close"));
        button->setAutoRaise(true);
        button->setCursor(Qt::ArrowCursor);
        button->setToolTip(tr("Close document"));
        button->setIcon(icon);
        button->setIconSize(QSize(12, 12));
        button->setFixedSize(16, 16);
        button->setStyleSheet(style);
        // The tab is looked up at the click: tabs move when others close.
        connect(button, &QToolButton::clicked, this, [this, button] {
            for (int tab = 0; tab < documentTabs->count(); ++tab) {
                if (documentTabs->tabButton(tab, QTabBar::RightSide) == button) {
                    closeTab(tab);
                    return;
                }
            }
        });
        documentTabs->setTabButton(i, QTabBar::RightSide, button);
    }
}

void MainWindow::updateWindowTitle()
{
    const QString display = QGuiApplication::applicationDisplayName();
    if (activeSessionIndex < 0 || activeSessionIndex >= int(sessions.size())) {
        setWindowTitle(display);
        return;
    }
    const DocumentSession &session = *sessions[size_t(activeSessionIndex)];
    const QString name = session.filePath.isEmpty() ? session.title : QFileInfo(session.filePath).fileName();
    // The file first and the product last: the platforms append the display
    // name to any title that does not already end with it, so this order is
    // the one that names the product only once.
    setWindowTitle(name.isEmpty() ? display : QStringLiteral("%1 \u2014 %2").arg(name, display));
}

void MainWindow::captureViewStates()
{
    if (!currentDocument || !designCanvasPanel)
        return;
    const Canvas2DView *view = designCanvasPanel->view();
    SavedView2D &saved = currentDocument->savedView2D;
    saved.centerX = view->camera.center.x();
    saved.centerY = view->camera.center.y();
    saved.zoom = view->camera.zoom;
    saved.rotation = view->camera.rotation;
    saved.valid = true;
    if (viewport3D) {
        double yaw = 0.0, pitch = 0.0, dist = 0.0;
        glm::dvec3 target(0.0);
        bool ortho = false;
        if (viewport3D->currentCamera(&yaw, &pitch, &dist, &target, &ortho)) {
            SavedCamera3D &camera = currentDocument->savedCamera3D;
            camera.targetX = target.x;
            camera.targetY = target.y;
            camera.targetZ = target.z;
            camera.yaw = yaw;
            camera.pitch = pitch;
            camera.dist = dist;
            camera.ortho = ortho;
            camera.valid = true;
        }
        currentDocument->renderMode3D = viewport3D->currentRenderMode();
    }
    captureSplitViewStates();
}

} // namespace Vorn
