#include "app/services/ActivityMonitor.h"

#include "app/services/UsageCounters.h"
#include "diagnostics/Lifecycle.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTimer>

namespace Vorn::telemetry {

namespace {

void activityAppend(const QJsonObject &record)
{
    QFile file(activityLogPath());
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    file.write(QJsonDocument(record).toJson(QJsonDocument::Compact));
    file.write("\n");
}

} // namespace

QJsonObject usageRecord(const QHash<QString, quint64> &counts)
{
    QJsonObject countsObject;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        countsObject.insert(it.key(), qint64(it.value()));
    QJsonObject record;
    record.insert(QStringLiteral("t"), QDateTime::currentSecsSinceEpoch());
    record.insert(QStringLiteral("ev"), QStringLiteral("usage"));
    record.insert(QStringLiteral("counts"), countsObject);
    return record;
}

QString activityLogPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/activity.jsonl");
}

ActivityMonitor::ActivityMonitor(QObject *parent)
    : QObject(parent)
{
    if (qEnvironmentVariableIntValue("VORN_TELEMETRY_DISABLE") != 0)
        return;
    m_activated = true;
    qApp->installEventFilter(this);
    writeRecord(QStringLiteral("open"), -1);
    m_sampleTimer = new QTimer(this);
    m_sampleTimer->setInterval(120000);
    m_sampleTimer->setTimerType(Qt::CoarseTimer);
    connect(m_sampleTimer, &QTimer::timeout, this, &ActivityMonitor::onSampleTick);
    m_sampleTimer->start();
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ActivityMonitor::finalFlush);
}

ActivityMonitor::~ActivityMonitor()
{
    finalFlush();
}

bool ActivityMonitor::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TouchBegin: m_active = true; break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void ActivityMonitor::onSampleTick()
{
    writeRecord(QStringLiteral("sample"), m_active ? 1 : 0);
    m_active = false;
    drainUsage();
}

void ActivityMonitor::writeRecord(const QString &kind, int active) const
{
    QJsonObject record;
    record.insert(QStringLiteral("t"), QDateTime::currentSecsSinceEpoch());
    record.insert(QStringLiteral("ev"), kind);
    if (active >= 0)
        record.insert(QStringLiteral("active"), active);
    activityAppend(record);
}

void ActivityMonitor::drainUsage() const
{
    const QHash<QString, quint64> counts = takeUsageCounts();
    if (!counts.isEmpty())
        activityAppend(usageRecord(counts));
}

void ActivityMonitor::finalFlush()
{
    if (!m_activated || m_flushed)
        return;
    m_flushed = true;
    LifecycleScope scope(QStringLiteral("shutdown telemetry flush"), QString());
    writeRecord(QStringLiteral("sample"), m_active ? 1 : 0);
    drainUsage();
    writeRecord(QStringLiteral("close"), -1);
}

} // namespace Vorn::telemetry
