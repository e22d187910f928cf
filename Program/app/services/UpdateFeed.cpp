#include "app/services/UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace Vorn {

namespace {

QString updateFeedText(const QJsonObject &feed, const char *key)
{
    return feed.value(QLatin1String(key)).toString();
}

// JSON numbers are doubles; only those inside the range of qint64 convert
// (the conversion of any other is undefined behaviour).
qint64 updateFeedByteCount(const QJsonValue &value)
{
    const double number = value.toDouble();
    // 2^63 is exactly representable; every double below it converts.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(number) || number >= limit || number < -limit)
        return 0;
    return qint64(number);
}

} // namespace

UpdateRelease parseUpdateFeed(const QByteArray &body)
{
    const QJsonObject feed = QJsonDocument::fromJson(body).object();
    UpdateRelease release;
    release.version = updateFeedText(feed, "version");
    release.url = updateFeedText(feed, "url");
    release.sha256 = updateFeedText(feed, "sha256");
    release.sizeBytes = updateFeedByteCount(feed.value(QStringLiteral("sizeBytes")));
    return release;
}

} // namespace Vorn
