#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

class QTimer;

namespace Vorn::telemetry {

// ActivityMonitor: the local, append-only log of the windowed program's runs
// ("activity.jsonl" in the configuration folder, one compact JSON object per
// line): "open" at start, a "sample" every two minutes saying whether the user
// did anything, the usage counts as they accumulate, and a last sample and
// "close" when the application quits. VORN_TELEMETRY_DISABLE (non-zero) makes
// it inert. A record that cannot be written is dropped silently. GUI thread.
class ActivityMonitor : public QObject
{
    Q_OBJECT

public:
    explicit ActivityMonitor(QObject *parent = nullptr);
    ~ActivityMonitor() override;

    bool isActivated() const { return m_activated; }

public slots:
    void onSampleTick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writeRecord(const QString &kind, int active) const;
    void drainUsage() const;
    void finalFlush();

    QTimer *m_sampleTimer = nullptr;
    bool m_active = false;
    bool m_activated = false;
    bool m_flushed = false;
};

// A "usage" record of the counts given.
QJsonObject usageRecord(const QHash<QString, quint64> &counts);
// <application configuration folder>/activity.jsonl (the folder is created).
QString activityLogPath();

} // namespace Vorn::telemetry
