#include "app/UsageSelfTestMode.h"

#include "app/services/ActivityMonitor.h"
#include "app/services/UsageCounters.h"

#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

namespace Vorn {

int runUsageSelfTest(const QStringList &)
{
    QTextStream out(stdout);
    const bool enabled = telemetry::usageEnabled();
    if (enabled) {
        telemetry::recordUsage(QStringLiteral("selftest.alpha"), 1);
        telemetry::recordUsage(QStringLiteral("selftest.alpha"), 1);
        telemetry::recordUsage(QStringLiteral("selftest.") + telemetry::usageKey(QStringLiteral("Dyn &Key\u2026")), 1);
    }
    const QHash<QString, quint64> counts = telemetry::takeUsageCounts();
    const QJsonObject record = telemetry::usageRecord(counts);
    out << "enabled: " << (enabled ? 1 : 0) << "\n";
    out << "record: " << QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)) << "\n";

    bool pass = false;
    if (enabled) {
        pass = counts.size() == 2 && counts.value(QStringLiteral("selftest.alpha")) == 2
            && counts.value(QStringLiteral("selftest.dyn-key")) == 1 && telemetry::takeUsageCounts().isEmpty();
    } else {
        pass = counts.isEmpty();
    }
    out << (pass ? "PASS" : "FAIL") << "\n";
    out.flush();
    return pass ? 0 : 1;
}

} // namespace Vorn
