#include "app/services/CrashReporting.h"

#include "app/services/CrashSignalHandler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <QFile>

#include <atomic>
#include <cstring>

namespace Vorn::crash {

namespace {

struct CrashReportingState
{
    std::atomic<bool> active{false};
    std::atomic<QtMessageHandler> previous{nullptr};
};

CrashReportingState &crashReportingState()
{
    static CrashReportingState state;
    return state;
}

// The user's home folder in both spellings, worked out once.
const QStringList &crashHomeSpellings()
{
    static const QStringList spellings = [] {
        const QString home = QDir::homePath();
        if (home.isEmpty())
            return QStringList();
        return QStringList{QDir::toNativeSeparators(home), QDir::fromNativeSeparators(home)};
    }();
    return spellings;
}

QString crashReportHeader(const QString &title)
{
    return QStringLiteral("%1\nrelease: %2\nenvironment: %3\ningest: %4\n")
        .arg(title, releaseName(), environmentName(), isDsnConfigured() ? dsn() : QStringLiteral("(none)"));
}

} // namespace

QString dsn()
{
    const QString fromEnvironment = qEnvironmentVariable("VORN_SENTRY_DSN");
    return fromEnvironment.isEmpty() ? QStringLiteral(VORN_SENTRY_DSN) : fromEnvironment;
}

bool isDsnConfigured()
{
    const QString value = dsn();
    return !value.isEmpty() && value != QLatin1String("YOUR_SENTRY_DSN") && value.startsWith(QLatin1String("http"));
}

QString environmentName()
{
    const QString fromEnvironment = qEnvironmentVariable("VORN_SENTRY_ENV");
    return fromEnvironment.isEmpty() ? QStringLiteral("nightly") : fromEnvironment;
}

QString releaseName()
{
    const QString version = QCoreApplication::applicationVersion();
    return QStringLiteral("vorn-mirlow@") + (version.isEmpty() ? QStringLiteral("0.0.0") : version);
}

QString databasePath()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                    + QStringLiteral("/crashpad-db"));
}

QString reportsPath()
{
    return databasePath() + QDir::separator() + QStringLiteral("reports");
}

bool isCrashReportingActive()
{
    return crashReportingState().active.load();
}

void initCrashReporting()
{
    CrashReportingState &state = crashReportingState();
    if (state.active.load())
        return;
    const QString folder = reportsPath();
    if (!QDir().mkpath(folder)) {
        qWarning("[sentry] cannot create the report folder %s — crash reporting disabled.", qPrintable(folder));
        return;
    }
    if (CrashSignalHandler::sanitizerRuntimeLoaded()) {
        // Its own handlers stay: a report of ours would hide the sanitizer's.
        qInfo("[sentry] a sanitizer runtime reports crashes in this process; the crash handler stands aside.");
    } else if (!CrashSignalHandler::install(QFile::encodeName(folder),
                                            crashReportHeader(QStringLiteral("Vorn Mirlow crash report")).toUtf8())) {
        qWarning("[sentry] the crash handler cannot be installed on this platform — crash reporting disabled.");
        return;
    }
    state.active = true;
    state.previous = qInstallMessageHandler(&breadcrumbMessageHandler);
    qInfo("[sentry] crash reporting initialised (env=%s, release=%s).", environmentName().toLocal8Bit().constData(),
          releaseName().toLocal8Bit().constData());
    qInfo("[sentry] reports are kept in %s.", qPrintable(folder));

    // Child processes inherit the configuration.
    if (isDsnConfigured())
        qputenv("VORN_SENTRY_DSN", dsn().toUtf8());
    qputenv("VORN_SENTRY_DB", databasePath().toUtf8());
    qputenv("VORN_SENTRY_RELEASE", releaseName().toUtf8());
    qputenv("VORN_SENTRY_ENV", environmentName().toUtf8());

    if (qEnvironmentVariableIsSet("VORN_SENTRY_TEST")) {
        qInfo("[sentry] VORN_SENTRY_TEST set — sending a test event.");
        sendTestEvent();
    }
}

void shutdownCrashReporting()
{
    CrashReportingState &state = crashReportingState();
    if (!state.active.exchange(false))
        return;
    if (QtMessageHandler previous = state.previous.exchange(nullptr))
        qInstallMessageHandler(previous);
    else
        qInstallMessageHandler(nullptr);
    CrashSignalHandler::uninstall();
}

void sendTestEvent()
{
    if (!isCrashReportingActive())
        return;
    const QString path = captureEvent(
        {QStringLiteral("info"), QStringLiteral("custom"), QStringLiteral("It works! (Vorn Mirlow Sentry test event)"),
         QJsonObject(), QStringList()});
    if (!path.isEmpty())
        qInfo("[sentry] test event written to %s.", qPrintable(path));
}

QString captureEvent(const Event &event)
{
    if (!isCrashReportingActive())
        return QString();
    const QString name = QStringLiteral("event-%1-%2-%3.txt")
                             .arg(event.logger.isEmpty() ? QStringLiteral("event") : event.logger,
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                             .arg(QCoreApplication::applicationPid());
    const QString path = reportsPath() + QDir::separator() + name;
    QString text = crashReportHeader(QStringLiteral("Vorn Mirlow event report"));
    text += QStringLiteral("pid: %1\ntime: %2\nlevel: %3\nlogger: %4\nmessage: %5\n")
                .arg(QCoreApplication::applicationPid())
                .arg(QDateTime::currentSecsSinceEpoch())
                .arg(event.level, event.logger, event.message);
    if (!event.extra.isEmpty())
        text += QStringLiteral("extra: ") + QString::fromUtf8(QJsonDocument(event.extra).toJson(QJsonDocument::Compact))
            + QLatin1Char('\n');
    text += QStringLiteral("\nstack (innermost first):\n");
    for (int i = 0; i < event.frames.size(); ++i)
        text += QStringLiteral("#%1 %2\n").arg(i, 2, 10, QLatin1Char('0')).arg(event.frames[i]);
    text += QStringLiteral("\nbreadcrumbs (oldest first):\n") + recentBreadcrumbs().join(QLatin1Char('\n'))
        + QLatin1Char('\n');

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return QString();
    return path;
}

QStringList recentBreadcrumbs()
{
    return CrashSignalHandler::breadcrumbs();
}

void breadcrumbMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const char *level = nullptr;
    switch (type) {
    case QtWarningMsg: level = "warning"; break;
    case QtCriticalMsg: level = "error"; break;
    case QtFatalMsg: level = "fatal"; break;
    default: break;
    }
    if (level && isCrashReportingActive()) {
        QString text = message;
        for (const QString &home : crashHomeSpellings())
            text.replace(home, QStringLiteral("~"), Qt::CaseInsensitive);
        QByteArray crumb = text.toUtf8();
        if (context.category && std::strcmp(context.category, "default") != 0)
            crumb = QByteArray(context.category) + ": " + crumb;
        CrashSignalHandler::addBreadcrumb(level, crumb);
    }
    if (QtMessageHandler previous = crashReportingState().previous.load())
        previous(type, context, message);
}

} // namespace Vorn::crash
