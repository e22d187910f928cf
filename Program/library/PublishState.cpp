#include "library/PublishState.h"

#include "library/CatalogBundle.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

const QString &publishStateFileName()
{
    static const QString name = QStringLiteral(".publish-state.json");
    return name;
}

// A JSON number truncated toward zero; 0 for anything else or out of range.
qint64 publishStateWhole(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || number < -9.2e18 || number > 9.2e18)
        return 0;
    // Whole numbers keep all their digits; only fractions go through double.
    return number == value.toDouble() ? value.toInteger() : qint64(number);
}

} // namespace

PublishState parsePublishState(const QByteArray &json, int *bundleFormat)
{
    const QJsonObject top = QJsonDocument::fromJson(json).object();
    const QJsonValue format = top.value(QLatin1String("bundleFormat"));
    int number = 0;
    if (format.isDouble()) {
        const double value = format.toDouble();
        if (std::isfinite(value) && value == std::trunc(value) && value >= std::numeric_limits<int>::min()
            && value <= std::numeric_limits<int>::max())
            number = int(value);
    }
    if (bundleFormat)
        *bundleFormat = number;
    PublishState state;
    const QJsonObject assets = top.value(QLatin1String("assets")).toObject();
    for (auto it = assets.constBegin(); it != assets.constEnd(); ++it) {
        const QJsonObject object = it.value().toObject();
        PublishStateEntry entry;
        entry.mod = publishStateWhole(object.value(QLatin1String("mod")));
        entry.size = publishStateWhole(object.value(QLatin1String("size")));
        entry.rel = object.value(QLatin1String("rel")).toString();
        entry.sha = object.value(QLatin1String("sha")).toString();
        state.insert(it.key(), entry);
    }
    return state;
}

PublishState readPublishState(const QDir &outputFolder, int *bundleFormat)
{
    if (bundleFormat)
        *bundleFormat = 0;
    QFile file(outputFolder.filePath(publishStateFileName()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parsePublishState(file.readAll(), bundleFormat);
}

bool writePublishState(const QDir &outputFolder, const PublishState &state, QString *error)
{
    QJsonObject assets;
    for (auto it = state.constBegin(); it != state.constEnd(); ++it) {
        assets.insert(it.key(), QJsonObject{{QLatin1String("mod"), QJsonValue(it->mod)},
                                            {QLatin1String("rel"), it->rel},
                                            {QLatin1String("sha"), it->sha},
                                            {QLatin1String("size"), QJsonValue(it->size)}});
    }
    const QJsonObject top{{QLatin1String("assets"), assets}, {QLatin1String("bundleFormat"), kCatalogBundleFormat}};
    return writeCatalogFile(outputFolder.filePath(publishStateFileName()),
                            QJsonDocument(top).toJson(QJsonDocument::Compact), error);
}

} // namespace Vorn
