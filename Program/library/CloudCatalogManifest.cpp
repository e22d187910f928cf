#include "library/CloudCatalogManifest.h"

#include "library/LibraryJsonNumber.h"
#include "library/UserLibraryStore.h"

#include <QCborMap>
#include <QCborValue>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace Vorn {

bool isPlainCatalogComponent(const QString &text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\'))
        && text != QLatin1String(".") && text != QLatin1String("..") && !text.contains(QChar(0));
}

bool parseCatalogManifest(const QByteArray &json, CatalogManifest *out)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (doc.isNull() || !doc.isObject() || !out)
        return false;
    CatalogManifest manifest;
    const QJsonArray assets = doc.object().value(QStringLiteral("assets")).toArray();
    manifest.entries.reserve(assets.size());
    for (const QJsonValue &value : assets) {
        const QJsonObject object = value.toObject();
        CatalogManifestEntry entry;
        entry.id = object.value(QStringLiteral("id")).toString();
        if (!isPlainCatalogComponent(entry.id))
            continue;
        entry.name = object.value(QStringLiteral("name")).toString();
        entry.type = object.value(QStringLiteral("type")).toString();
        entry.folder = object.value(QStringLiteral("folder")).toString();
        entry.geometry = object.value(QStringLiteral("geometry")).toString();
        entry.modifiedAt = libraryJsonInt64(object.value(QStringLiteral("modifiedAt")));
        const QJsonObject payload = object.value(QStringLiteral("payload")).toObject();
        entry.payloadSize = libraryJsonInt64(payload.value(QStringLiteral("size")));
        const QString sha = payload.value(QStringLiteral("sha256")).toString();
        if (sha.isEmpty() || isPlainCatalogComponent(sha)) {
            entry.payloadSha256 = sha;
            entry.payloadUrl = payload.value(QStringLiteral("url")).toString();
        }
        const QJsonObject thumb = object.value(QStringLiteral("thumb")).toObject();
        const QString hash = thumb.value(QStringLiteral("hash")).toString();
        if (isPlainCatalogComponent(hash)) {
            entry.thumbHash = hash;
            entry.thumbUrl = thumb.value(QStringLiteral("url")).toString();
        }
        manifest.index.insert(entry.id, int(manifest.entries.size()));
        manifest.entries.append(entry);
    }
    *out = manifest;
    return true;
}

bool isInsideCatalogRoot(const QString &root, const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalRoot.isEmpty() || canonicalFolder.isEmpty())
        return false;
    return canonicalFolder == canonicalRoot || canonicalFolder.startsWith(canonicalRoot + QLatin1Char('/'));
}

bool writeCatalogFileVerified(const QString &root, const QString &path, const QByteArray &bytes,
                              const QString &expectedSha256)
{
    if (!expectedSha256.isEmpty()) {
        const QString actual = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        if (actual.compare(expectedSha256, Qt::CaseInsensitive) != 0)
            return false;
    }
    if (!isInsideCatalogRoot(root, path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

CatalogPayload decodeCatalogPayload(const QByteArray &bytes)
{
    CatalogPayload payload;
    // A payload that decodes only in part is refused before any look-up: Qt
    // 6.4 can hand back a map whose cut-off string reads outside its data.
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError)
        return payload;
    const QCborMap map = value.toMap();
    if (map.isEmpty())
        return payload;
    const auto text = [&map](const char *key) { return map.value(QLatin1String(key)).toString(); };
    payload.name = text("name");
    payload.type = text("type");
    payload.folder = text("folder");
    payload.geometry = text("geometry");
    payload.modelFormat = text("modelFormat");
    payload.model = map.value(QLatin1String("model")).toByteArray();
    payload.thumb = map.value(QLatin1String("thumb")).toByteArray();
    const QCborMap balsam = map.value(QLatin1String("balsam")).toMap();
    for (auto it = balsam.constBegin(); it != balsam.constEnd(); ++it) {
        const QString meshKey = it.key().toString();
        QHash<QString, QByteArray> files;
        const QCborMap inner = it.value().toMap();
        for (auto file = inner.constBegin(); file != inner.constEnd(); ++file)
            files.insert(file.key().toString(), file.value().toByteArray());
        if (!meshKey.isEmpty() && !files.isEmpty())
            payload.balsam.insert(meshKey, files);
    }
    payload.valid = true;
    return payload;
}

bool storeCatalogPayload(UserLibraryStore &store, const QString &id, const CatalogPayload &payload,
                         const QByteArray &thumbnail)
{
    if (!payload.valid
        || !store.exportAsset(id, payload.name, payload.geometry, thumbnail, payload.type, payload.folder,
                              payload.model, payload.modelFormat))
        return false;
    for (auto it = payload.balsam.cbegin(); it != payload.balsam.cend(); ++it)
        (void)store.putBalsamMesh(id, it.key(), it.value());
    return true;
}

} // namespace Vorn
