#include "app/services/UpdateChecker.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QWidget>

#include <atomic>

namespace Vorn {

namespace {

std::atomic<int> &updateCheckerChannel()
{
    static std::atomic<int> channel{UpdateChecker::Latest};
    return channel;
}

QString updateCheckerSkipKey()
{
    return UpdateChecker::channel() == UpdateChecker::Nightly ? QStringLiteral("Updates/SkippedNightlyVersion")
                                                              : QStringLiteral("Updates/SkippedVersion");
}

QNetworkRequest updateCheckerRequest(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

} // namespace

UpdateChecker::UpdateChecker(QWidget *parent)
    : QObject(parent)
    , m_parentWidget(parent)
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setTransferTimeout(15000);
}

UpdateChecker::~UpdateChecker()
{
    delete m_hash;
}

void UpdateChecker::setChannel(Channel channel)
{
    updateCheckerChannel().store(channel);
}

UpdateChecker::Channel UpdateChecker::channel()
{
    return Channel(updateCheckerChannel().load());
}

QVersionNumber UpdateChecker::currentVersion()
{
    return QVersionNumber::fromString(QCoreApplication::applicationVersion().section(QLatin1Char('+'), 0, 0));
}

QString UpdateChecker::feedBase()
{
    QString base = QSettings().value(QStringLiteral("Updates/feedBase"), QStringLiteral(VORN_UPDATE_FEED_BASE)).toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString UpdateChecker::feedUrl()
{
    return feedBase()
        + (channel() == Nightly ? QStringLiteral("/releases/nightly.json") : QStringLiteral("/releases/latest.json"));
}

void UpdateChecker::check(bool interactive)
{
    if (m_busy)
        return;
    m_busy = true;
    QNetworkReply *reply = m_network->get(updateCheckerRequest(feedUrl()));
    connect(reply, &QNetworkReply::finished, this, [this, reply, interactive] { handleFeed(reply, interactive); });
}

void UpdateChecker::handleFeed(QNetworkReply *reply, bool interactive)
{
    reply->deleteLater();
    m_busy = false;
    const QString error = reply->error() != QNetworkReply::NoError ? reply->errorString() : QString();
    const QByteArray body = reply->readAll();
    if (!error.isEmpty()) {
        if (interactive)
            QMessageBox::warning(m_parentWidget, tr("Check for Updates"),
                                 tr("Could not reach the update server.\n\n%1").arg(error));
        return;
    }

    const Release release = parseUpdateFeed(body);
    if (QVersionNumber::fromString(release.version).isNull() || release.url.isEmpty() || release.sha256.isEmpty()) {
        if (interactive)
            QMessageBox::warning(m_parentWidget, tr("Check for Updates"), tr("The update feed could not be read."));
        return;
    }
    if (!(QVersionNumber::fromString(release.version) > currentVersion())) {
        if (interactive)
            QMessageBox::information(m_parentWidget, tr("Check for Updates"),
                                     tr("You're up to date (v%1).").arg(currentVersion().toString()));
        return;
    }
    if (!interactive && QSettings().value(updateCheckerSkipKey()).toString() == release.version)
        return;
    promptUpdate(release, interactive);
}

void UpdateChecker::promptUpdate(const Release &release, bool interactive)
{
    const QString name = QGuiApplication::applicationDisplayName();
    QString text = tr("%1 v%2 is available (you have v%3).").arg(name, release.version, currentVersion().toString());
    if (release.sizeBytes > 0)
        text += tr("\n\nDownload size: %1 MB").arg(double(release.sizeBytes) / 1000000.0, 0, 'f', 1);
    text += tr("\n\nUpdate now? %1 will close and the installer will run.").arg(name);

    QMessageBox box(QMessageBox::Information, tr("Update Available"), text, QMessageBox::NoButton, m_parentWidget);
    QPushButton *updateNow = box.addButton(tr("Update Now"), QMessageBox::AcceptRole);
    box.addButton(tr("Later"), QMessageBox::RejectRole);
    QPushButton *skip = interactive ? nullptr : box.addButton(tr("Skip This Version"), QMessageBox::DestructiveRole);
    box.setDefaultButton(updateNow);
    box.exec();
    if (skip && box.clickedButton() == skip)
        QSettings().setValue(updateCheckerSkipKey(), release.version);
    else if (box.clickedButton() == updateNow)
        downloadInstaller(release);
}

QString UpdateChecker::installerPath(const Release &release) const
{
    // The name comes from the feed: only its last segment is used, so the
    // file always lands in the temporary folder itself.
    QString name = QUrl(release.url).fileName(QUrl::FullyDecoded);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        name = QStringLiteral("Vorn Mirlow-%1-Setup.exe").arg(release.version);
    return QDir::tempPath() + QLatin1Char('/') + name;
}

void UpdateChecker::downloadInstaller(const Release &release)
{
    if (m_busy)
        return;
    m_busy = true;
    const QString path = installerPath(release);
    m_file = new QFile(path, this);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_busy = false;
        QMessageBox::warning(m_parentWidget, tr("Update"), tr("Could not write the installer to %1.").arg(path));
        m_file->deleteLater();
        m_file = nullptr;
        return;
    }
    m_hash = new QCryptographicHash(QCryptographicHash::Sha256);
    m_progress = new QProgressDialog(
        tr("Downloading %1 v%2\u2026").arg(QGuiApplication::applicationDisplayName(), release.version), tr("Cancel"), 0,
        100, m_parentWidget);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(0);
    m_progress->setValue(0);

    QNetworkReply *reply = m_network->get(updateCheckerRequest(release.url));
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        const QByteArray chunk = reply->readAll();
        m_hash->addData(chunk);
        m_file->write(chunk);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (total > 0 && m_progress)
            m_progress->setValue(int(received * 100 / total));
    });
    connect(m_progress, &QProgressDialog::canceled, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [this, reply, release] { finishDownload(reply, release); });
}

void UpdateChecker::finishDownload(QNetworkReply *reply, const Release &release)
{
    reply->deleteLater();
    m_progress->deleteLater();
    m_progress = nullptr;
    m_busy = false;
    const QByteArray rest = reply->readAll();
    m_hash->addData(rest);
    m_file->write(rest);
    const QNetworkReply::NetworkError replyError = reply->error();
    const bool fileGood = replyError == QNetworkReply::NoError && m_file->error() == QFileDevice::NoError;
    m_file->close();
    const QString digest = QString::fromLatin1(m_hash->result().toHex());
    delete m_hash;
    m_hash = nullptr;
    const QString path = m_file->fileName();
    m_file->deleteLater();
    m_file = nullptr;

    if (replyError != QNetworkReply::NoError) {
        QFile::remove(path);
        if (replyError != QNetworkReply::OperationCanceledError)
            QMessageBox::warning(m_parentWidget, tr("Update"), tr("Download failed.\n\n%1").arg(reply->errorString()));
        return;
    }
    if (!fileGood || digest != release.sha256.toLower()) {
        QFile::remove(path);
        QMessageBox::warning(m_parentWidget, tr("Update"),
                             tr("The downloaded installer failed verification. Please try again."));
        return;
    }
    // A download carries no execute permission on systems that need one.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    if (QProcess::startDetached(path, {}, QString())) {
        if (m_parentWidget)
            m_parentWidget->close();
    } else {
        QMessageBox::warning(m_parentWidget, tr("Update"), tr("Could not start the installer:\n%1").arg(path));
    }
}

} // namespace Vorn
