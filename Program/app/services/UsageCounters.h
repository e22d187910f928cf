#pragma once

#include <QHash>
#include <QString>

namespace Vorn::telemetry {

// The per-run tally of named usage events (menu commands, tools, panels,
// imports, script runs): callers record by key, the activity monitor drains
// the pending counts into the local activity log. Nothing is stored anywhere
// else. VORN_NO_ANALYTICS or VORN_TELEMETRY_DISABLE (non-zero) switch counting
// off for the whole run; VORN_USAGE_DEBUG (non-zero) prints the run's tally to
// standard error when the application object is destroyed. Any thread.

// Whether counting is on; decided once per process from the environment.
bool usageEnabled();
// Adds count to the key; nothing when off, for an empty key or a count of 0.
void recordUsage(const QString &key, quint64 count = 1);
// The counts pending since the last take; leaves none pending.
QHash<QString, quint64> takeUsageCounts();
// A user-visible text (menu text, tool name, suffix) as a key fragment:
// mnemonic "&" and "…" removed, lower case, runs of anything but letters and
// digits as one "-", none at either end. "Check for &Updates…" gives
// "check-for-updates".
QString usageKey(QString text);

} // namespace Vorn::telemetry
