// Update checker against a feed that this test serves on loopback: newer, same
// and older versions (silent and interactive), the skipped version, malformed
// feeds, a server that is gone, the size line, a wrong digest (installer
// deleted, never started) and a right one (started, window closed).

#include "ServicesTestSupport.h"
#include "app/services/UpdateChecker.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPointer>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using Vorn::UpdateChecker;

// A minimal HTTP/1.1 server on 127.0.0.1: fixed bodies by path, 404 otherwise.
class UpdateFeedServer : public QObject
{
public:
    UpdateFeedServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void route(const QByteArray &path, const QByteArray &body) { m_routes.insert(path, body); }
    void close() { m_server.close(); }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        m_pending.remove(socket);
        const auto found = m_routes.constFind(path);
        const QByteArray body = found != m_routes.cend() ? found.value() : QByteArray("not found");
        const QByteArray status = found != m_routes.cend() ? "200 OK" : "404 Not Found";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_routes;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

namespace {

struct UpdateBox
{
    QString title;
    QString text;
    QStringList buttons;
};

// Answers each modal message box the checker runs with the button named by
// the next entry of the script (empty: the escape button) and records it.
class UpdateBoxScript
{
public:
    explicit UpdateBoxScript(QStringList answers)
        : m_answers(std::move(answers))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start(10);
    }

    QList<UpdateBox> boxes;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_last)
            return;
        m_last = box;
        UpdateBox seen{box->windowTitle(), box->text(), {}};
        for (QAbstractButton *button : box->buttons())
            seen.buttons.append(button->text());
        boxes.append(seen);
        const QString answer = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        for (QAbstractButton *button : box->buttons()) {
            if (!answer.isEmpty() && button->text() == answer) {
                button->click();
                return;
            }
        }
        box->reject();
    }

    QStringList m_answers;
    QTimer m_poll;
    QPointer<QMessageBox> m_last;
};
} // namespace

class UpdateCheckerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServicesTest::app();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0+build7"));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorn Mirlow Nightly"));
        UpdateChecker::setChannel(UpdateChecker::Nightly);
        QSettings settings;
        settings.setValue(QStringLiteral("Updates/feedBase"), server.base());
        settings.remove(QStringLiteral("Updates/SkippedNightlyVersion"));
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        window.show();
    }
    void TearDown() override
    {
        qunsetenv("TMPDIR");
        QSettings().remove(QStringLiteral("Updates/feedBase"));
    }

    void serveFeed(const QString &version, const QString &url, const QString &sha, qint64 size = 0)
    {
        QJsonObject feed{{QStringLiteral("version"), version},
                         {QStringLiteral("url"), url},
                         {QStringLiteral("sha256"), sha}};
        if (size != 0)
            feed.insert(QStringLiteral("sizeBytes"), double(size));
        server.route("/releases/nightly.json", QJsonDocument(feed).toJson());
    }

    // Runs a check with the given answers and waits until it is over.
    QList<UpdateBox> runCheck(bool interactive, const QStringList &answers = {})
    {
        UpdateBoxScript script(answers);
        checker.check(interactive);
        // Busy from the request to the end of its answer; every box of the
        // check runs inside that answer's handling.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !checker.isBusy(); }, 20000));
        VornTest::handlePostedEvents();
        return script.boxes;
    }

    QByteArray installer(const QString &marker) const
    {
        return "#!/bin/sh\necho started > '" + marker.toLocal8Bit() + "'\n";
    }

    bool appReady = ServicesTest::app() != nullptr; // before the widgets below
    UpdateFeedServer server;
    QTemporaryDir temp;
    QWidget window;
    UpdateChecker checker{&window};
};

TEST_F(UpdateCheckerTest, FeedUrlAndVersion)
{
    EXPECT_EQ(UpdateChecker::feedUrl(), server.base() + QStringLiteral("/releases/nightly.json"));
    UpdateChecker::setChannel(UpdateChecker::Latest);
    EXPECT_EQ(UpdateChecker::feedUrl(), server.base() + QStringLiteral("/releases/latest.json"));
    EXPECT_EQ(UpdateChecker::currentVersion(), QVersionNumber(1, 2, 0));
}

TEST_F(UpdateCheckerTest, SameOrOlderIsUpToDate)
{
    for (const char *version : {"1.2.0", "1.1.9", "1.2", "1.2.0-beta"}) {
        serveFeed(QString::fromLatin1(version), server.base() + QStringLiteral("/i.sh"), QStringLiteral("00"));
        EXPECT_TRUE(runCheck(false).isEmpty()) << version;
        const QList<UpdateBox> boxes = runCheck(true);
        ASSERT_EQ(boxes.size(), 1) << version;
        EXPECT_EQ(boxes[0].title, QStringLiteral("Check for Updates"));
        EXPECT_EQ(boxes[0].text, QStringLiteral("You're up to date (v1.2.0)."));
    }
}

TEST_F(UpdateCheckerTest, NewerIsOfferedAndCanBeSkipped)
{
    serveFeed(QStringLiteral("1.2.0.1"), server.base() + QStringLiteral("/i.sh"), QStringLiteral("00"), 12345678);
    QList<UpdateBox> boxes = runCheck(true, {QStringLiteral("Later")});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Update Available"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Vorn Mirlow Nightly v1.2.0.1 is available (you have v1.2.0).\n\n"
                                            "Download size: 12.3 MB\n\nUpdate now? Vorn Mirlow Nightly will close and "
                                            "the installer will run."));
    EXPECT_EQ(boxes[0].buttons, (QStringList{QStringLiteral("Update Now"), QStringLiteral("Later")}));

    boxes = runCheck(false, {QStringLiteral("Skip This Version")});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].buttons.contains(QStringLiteral("Skip This Version")));
    EXPECT_EQ(QSettings().value(QStringLiteral("Updates/SkippedNightlyVersion")).toString(), QStringLiteral("1.2.0.1"));

    EXPECT_TRUE(runCheck(false).isEmpty());          // skipped: silent check says nothing
    EXPECT_EQ(runCheck(true, {QStringLiteral("Later")}).size(), 1); // asked for: still offered
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(UpdateCheckerTest, MalformedFeedAndMissingServer)
{
    for (const QByteArray &body : {QByteArray("{not json"), QByteArray("[1,2]"),
                                   QByteArray("{\"version\":\"9.0\",\"url\":\"\",\"sha256\":\"ab\"}"),
                                   QByteArray("{\"version\":9,\"url\":\"http://x/i\",\"sha256\":\"ab\"}")}) {
        server.route("/releases/nightly.json", body);
        EXPECT_TRUE(runCheck(false).isEmpty()) << body.constData();
        const QList<UpdateBox> boxes = runCheck(true);
        ASSERT_EQ(boxes.size(), 1) << body.constData();
        EXPECT_EQ(boxes[0].text, QStringLiteral("The update feed could not be read."));
    }
    server.close();
    EXPECT_TRUE(runCheck(false).isEmpty());
    const QList<UpdateBox> boxes = runCheck(true);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Could not reach the update server.\n\n"))) << boxes[0].text.toStdString();
}

TEST_F(UpdateCheckerTest, WrongDigestDeletesAndNeverStarts)
{
    const QString marker = temp.filePath(QStringLiteral("started.txt"));
    server.route("/files/installer.sh", installer(marker));
    serveFeed(QStringLiteral("2.0.0"), server.base() + QStringLiteral("/files/installer.sh"), QString(64, QLatin1Char('a')));
    const QList<UpdateBox> boxes = runCheck(true, {QStringLiteral("Update Now")});
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Update"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("The downloaded installer failed verification. Please try again."));
    // The download's end has been handled (its box came): nothing was started.
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("installer.sh"))));
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(UpdateCheckerTest, FailedDownloadIsReportedAndDeleted)
{
    serveFeed(QStringLiteral("2.0.0"), server.base() + QStringLiteral("/files/missing.sh"), QString(64, QLatin1Char('a')));
    const QList<UpdateBox> boxes = runCheck(true, {QStringLiteral("Update Now")});
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("Download failed.\n\n")));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("missing.sh"))));
}

TEST_F(UpdateCheckerTest, VerifiedInstallerStartsAndClosesTheWindow)
{
    const QString marker = temp.filePath(QStringLiteral("started.txt"));
    const QByteArray script = installer(marker);
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(script, QCryptographicHash::Sha256).toHex()).toUpper();
    server.route("/files/", script);
    // A URL without a file name: the default installer name.
    serveFeed(QStringLiteral("2.0.0"), server.base() + QStringLiteral("/files/"), digest);
    const QList<UpdateBox> boxes = runCheck(true, {QStringLiteral("Update Now")});
    EXPECT_EQ(boxes.size(), 1);
    VORN_ASSERT_SOON_WITHIN(10000, QFileInfo::exists(marker));
    EXPECT_TRUE(QFileInfo::exists(temp.filePath(QStringLiteral("Vorn Mirlow-2.0.0-Setup.exe"))));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(UpdateCheckerTest, ChecksWhileBusyAreDropped)
{
    serveFeed(QStringLiteral("1.0"), server.base() + QStringLiteral("/i.sh"), QStringLiteral("00"));
    UpdateBoxScript script({});
    checker.check(true);
    checker.check(true);
    // One request went out: the second check made none.
    EXPECT_EQ(checker.findChildren<QNetworkReply *>().size(), 1);
    VORN_ASSERT_SOON_WITHIN(10000, !checker.isBusy());
    VornTest::handlePostedEvents();
    EXPECT_EQ(script.boxes.size(), 1);
}
