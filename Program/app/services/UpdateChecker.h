#pragma once

#include "app/services/UpdateFeed.h"

#include <QObject>
#include <QString>
#include <QVersionNumber>

class QCryptographicHash;
class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressDialog;
class QWidget;

namespace Vorn {

// UpdateChecker: asks the release feed of the program's channel whether a newer
// version exists, offers it, downloads the installer into the temporary folder
// while hashing it, starts it only when its SHA-256 digest matches the feed
// (a mismatched or partial download is deleted), and then closes the window so
// that the installer can replace the program. A silent check speaks only about
// a newer version the user has not skipped; an interactive one also reports
// "up to date" and every error. The feeds live under the origin in the setting
// "Updates/feedBase" (a build default otherwise). GUI thread only.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    enum Channel { Latest = 0, Nightly = 1 };

    explicit UpdateChecker(QWidget *parent);
    ~UpdateChecker() override;

    static void setChannel(Channel channel);
    static Channel channel();
    // The running version: the application version before its "+".
    static QVersionNumber currentVersion();
    // The origin of the feeds, and the feed of the current channel.
    static QString feedBase();
    static QString feedUrl();

    // Starts a feed request unless one (or a download) is running.
    void check(bool interactive);
    bool isBusy() const { return m_busy; }

private:
    using Release = UpdateRelease;

    void handleFeed(QNetworkReply *reply, bool interactive);
    void promptUpdate(const Release &release, bool interactive);
    void downloadInstaller(const Release &release);
    void finishDownload(QNetworkReply *reply, const Release &release);
    QString installerPath(const Release &release) const;

    QWidget *m_parentWidget = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    bool m_busy = false;
    QFile *m_file = nullptr;
    QCryptographicHash *m_hash = nullptr;
    QProgressDialog *m_progress = nullptr;
};

} // namespace Vorn
