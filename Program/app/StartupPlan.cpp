#include "app/StartupPlan.h"

#include "app/services/AppPaths.h"
#include "app/services/AppSettings.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace Vorn {

StartupOpen chooseStartupFile(const QStringList &arguments, QSettings &crashGuard)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).endsWith(QLatin1String(".VORN"), Qt::CaseInsensitive))
            return {arguments.at(i), QStringLiteral("Opening your drawing\u2026"), true};
    }

    if (!exampleProjectShown() && QFileInfo::exists(exampleProjectPath())) {
        const QString copy = copyTemplateToDocuments(exampleProjectPath(), true);
        if (!copy.isEmpty()) {
            markExampleProjectShown();
            return {copy, QStringLiteral("Opening the example project\u2026"), false};
        }
    }

    const QString guardKey = QStringLiteral("FileOpen/loading");
    if (crashGuard.value(guardKey, false).toBool()) {
        qWarning("[startup] Skipping autoload \u2014 previous open crashed");
        crashGuard.setValue(guardKey, false);
        crashGuard.sync();
        return {};
    }
    const AppSettings settings = loadAppSettings();
    if (settings.autoloadLastFile && !settings.lastFilePath.isEmpty() && QFileInfo::exists(settings.lastFilePath))
        return {settings.lastFilePath, QStringLiteral("Opening your last drawing\u2026"), false};
    return {};
}

StartupProgressPlan planStartupProgress(double windowMs, double loadMs, double showMs)
{
    StartupProgressPlan plan;
    plan.total = std::max(windowMs + loadMs + showMs, 1.0);
    plan.windowEnd = 0.04 + 0.96 * windowMs / plan.total;
    plan.loadEnd = 0.04 + 0.96 * (windowMs + loadMs) / plan.total;
    return plan;
}

} // namespace Vorn
