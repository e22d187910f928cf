#include "library/CatalogBundle.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>

#include <algorithm>

namespace Vorn {

namespace {

bool catalogBundleKeepsUnit(QChar unit)
{
    const char16_t code = unit.unicode();
    if (code < 128) {
        return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')
            || code == '-' || code == '.' || code == '_';
    }
    // A lone surrogate half is of category Cs, neither letter nor number.
    return unit.isLetter() || unit.isNumber();
}

} // namespace

QString pathSafeAssetId(const QString &id)
{
    QString safe = id;
    for (QChar &unit : safe) {
        if (!catalogBundleKeepsUnit(unit))
            unit = QLatin1Char('-');
    }
    return safe;
}

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool writeCatalogFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create ") + folder;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("short write to ") + path;
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

QByteArray encodeCatalogPayload(const CatalogAssetSource &asset)
{
    QCborMap map;
    map.insert(QLatin1String("v"), 1);
    map.insert(QLatin1String("id"), asset.id);
    map.insert(QLatin1String("name"), asset.name);
    map.insert(QLatin1String("type"), asset.type);
    map.insert(QLatin1String("folder"), asset.folder);
    map.insert(QLatin1String("colour"), qint64(asset.colour));
    QCborArray tags;
    for (const QString &tag : asset.tags)
        tags.append(tag);
    map.insert(QLatin1String("tags"), tags);
    map.insert(QLatin1String("geometry"), asset.geometry);
    map.insert(QLatin1String("modelFormat"), asset.modelFormat);
    map.insert(QLatin1String("model"), asset.model);
    if (!asset.balsam.isEmpty()) {
        QStringList meshKeys = asset.balsam.keys();
        std::sort(meshKeys.begin(), meshKeys.end());
        QCborMap balsam;
        for (const QString &meshKey : std::as_const(meshKeys)) {
            const QHash<QString, QByteArray> &files = asset.balsam[meshKey];
            QStringList paths = files.keys();
            std::sort(paths.begin(), paths.end());
            QCborMap inner;
            for (const QString &path : std::as_const(paths))
                inner.insert(path, files.value(path));
            balsam.insert(meshKey, inner);
        }
        map.insert(QLatin1String("balsam"), balsam);
    }
    return QCborValue(map).toCbor();
}

bool catalogGeometryIsInline(const QString &modelFormat, const QString &geometry)
{
    return modelFormat.isEmpty() && !geometry.isEmpty() && geometry.size() <= 4096;
}

QJsonObject catalogManifestEntry(const CatalogAssetSource &asset, const CatalogEntryFiles &files)
{
    QJsonObject entry;
    entry.insert(QLatin1String("id"), asset.id);
    entry.insert(QLatin1String("name"), asset.name);
    entry.insert(QLatin1String("type"), asset.type);
    entry.insert(QLatin1String("folder"), asset.folder);
    if (asset.colour != 0)
        entry.insert(QLatin1String("colour"), QString::number(quint32(asset.colour)));
    if (!asset.tags.isEmpty())
        entry.insert(QLatin1String("tags"), QJsonArray::fromStringList(asset.tags));
    entry.insert(QLatin1String("payload"),
                 QJsonObject{{QLatin1String("sha256"), files.payloadSha256},
                             {QLatin1String("size"), QJsonValue(files.payloadSize)},
                             {QLatin1String("url"), QLatin1Char('/') + files.payloadPath}});
    if (!files.thumbPath.isEmpty()) {
        entry.insert(QLatin1String("thumb"), QJsonObject{{QLatin1String("hash"), files.thumbHash},
                                                         {QLatin1String("url"), QLatin1Char('/') + files.thumbPath}});
    }
    if (!files.geometry.isEmpty())
        entry.insert(QLatin1String("geometry"), files.geometry);
    if (files.modifiedAt > 0)
        entry.insert(QLatin1String("modifiedAt"), QJsonValue(files.modifiedAt));
    return entry;
}

} // namespace Vorn
