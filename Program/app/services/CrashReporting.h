#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QtGlobal>

namespace Vorn::crash {

// Crash reporting keeps its reports on this machine: a fatal signal (a bad
// memory access, an abort, a failed assertion) writes one text report with the
// signal, the stack of the crashing thread and the trail of recent warnings
// (breadcrumbs) into the report folder before the process ends; hang events of
// the watchdog and the test event are written there too. Started once on the
// interactive road of the entry, never by headless modes. Breadcrumbs come
// from Qt's warning, critical and fatal messages of every thread.

// The ingest address recorded with each report: VORN_SENTRY_DSN when set and
// not empty, else the build's built-in value (empty by default).
QString dsn();
// Not empty, not the placeholder "YOUR_SENTRY_DSN", and beginning with "http".
bool isDsnConfigured();
// VORN_SENTRY_ENV when set and not empty, else "nightly".
QString environmentName();
// "vorn-mirlow@" and the application version ("0.0.0" when it is empty).
QString releaseName();
// <application data folder>/crashpad-db, native separators.
QString databasePath();
// Where the reports go: the database folder + "/reports".
QString reportsPath();

void initCrashReporting();
void shutdownCrashReporting();
bool isCrashReportingActive();
// Writes the test event report when active; nothing otherwise.
void sendTestEvent();

// One event of the report folder (a hang, the test event).
struct Event
{
    QString level;   // "info", "warning", "error"
    QString logger;  // "hang", "custom"
    QString message;
    QJsonObject extra;
    // The stack, innermost frame first, one text per frame; may be empty.
    QStringList frames;
};
// Writes the event report when active; its path, or empty when inactive or
// when the file cannot be written.
QString captureEvent(const Event &event);

// The breadcrumbs kept now, oldest first ("[level] text").
QStringList recentBreadcrumbs();

// The Qt message handler installed while active: warnings, criticals and fatal
// messages become breadcrumbs (the home folder shown as "~"); every message is
// passed on to the handler that was installed before.
void breadcrumbMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

} // namespace Vorn::crash
