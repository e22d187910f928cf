#pragma once

#include "app/services/AppSettings.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class QLabel;

namespace Vorn {

class Document;
class DocumentStore;
class FramelessTitleBar;
class InputHintBar;
class StatusOverlay;
class StatusProgressBar;
class UpdateChecker;
class WindowAgent;

// MainWindow: the application window, frameless under its own title bar. For
// now it holds one document opened from its project file, the menus to open
// files, check for updates and quit,
// the status bar with the input hint bar, the status overlay and the loading bar, and a summary of the open document
// where the views will go. It keeps its own copy of the application settings
// (recent files, last drawing) and saves it when it closes.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Loads the project file into the window (a path already open just stays).
    // On failure the "file-open" lifecycle scope ends with "FAILED" and, with
    // showErrors, an "Open Failed" box says why. Whether the document is open.
    bool openFile(const QString &path, bool showErrors);
    // Queues the lifecycle line "<label>: ready (idle)" for when the event
    // queue has drained. Without a canvas there is no first frame to wait for.
    void armReadinessProbe(const QString &label, bool waitForFirstFrame);

    Document *document() const { return m_document.get(); }
    QString filePath() const { return m_filePath; }
    InputHintBar *inputHintBar() const { return m_hintBar; }
    FramelessTitleBar *titleBar() const { return m_titleBar; }
    StatusOverlay *statusOverlay() const { return m_statusOverlay; }
    StatusProgressBar *progressBar() const { return m_progressBar; }

    // Reports the load of a window that is not shown yet (the splash uses it):
    // overall fraction 0..1 and a caption.
    std::function<void(double fraction, const QString &text)> loadProgressHook;
    // Sends the crash-reporting test event (set only while reporting is active).
    std::function<void()> crashTestHook;

signals:
    // Once, the first time the window has been shown and its views are ready.
    void ready();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void updateSummary();
    void chooseAndOpenFile();

    AppSettings m_settings;
    std::unique_ptr<DocumentStore> m_store;
    std::unique_ptr<Document> m_document;
    QString m_filePath;
    WindowAgent *m_windowAgent = nullptr;
    FramelessTitleBar *m_titleBar = nullptr;
    QLabel *m_summary = nullptr;
    InputHintBar *m_hintBar = nullptr;
    StatusOverlay *m_statusOverlay = nullptr;
    StatusProgressBar *m_progressBar = nullptr;
    UpdateChecker *m_updateChecker = nullptr;
    bool m_readyEmitted = false;
};

} // namespace Vorn
