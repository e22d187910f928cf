// DocumentAssetStore: the assets in memory: imports, lookups, renaming, removal,
// the undo stash and sharing with another store.

#include "store/DocumentAssetStore.h"

#include "store/ImageAsset.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QUuid>

namespace Vorn {

namespace {

QString documentAssetStoreMimeType(const QByteArray &format)
{
    const QString name = QString::fromLatin1(format).toLower();
    if (name == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (name == QLatin1String("jpg") || name == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (name == QLatin1String("webp"))
        return QStringLiteral("image/webp");
    return QStringLiteral("image/") + name;
}

} // namespace

DocumentAssetStore::DocumentAssetStore() = default;

DocumentAssetStore::~DocumentAssetStore() = default;

QString DocumentAssetStore::addNewAsset(const QString &name, const QByteArray &data, const QString &mimeType,
                                        int width, int height)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_assets.insert(id, std::make_shared<ImageAsset>(id, name, data, mimeType, width, height));
    m_registry.insert(id, AssetRecord{id, QStringLiteral("image"), name, mimeType});
    return id;
}

QString DocumentAssetStore::importImageFile(const QString &path, const QString &name)
{
    QImageReader reader(path);
    if (!reader.canRead()) {
        m_lastError = QStringLiteral("Cannot read image: %1").arg(reader.errorString());
        return {};
    }
    const QSize size = reader.size();
    if (size.width() < 0 || size.height() < 0) {
        m_lastError = QStringLiteral("Could not determine image dimensions");
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("Cannot open file: %1").arg(file.errorString());
        return {};
    }
    const QByteArray bytes = file.readAll();
    file.close();

    const QString mimeType = documentAssetStoreMimeType(reader.format());
    const QString assetName = name.isEmpty() ? QFileInfo(path).fileName() : name;
    qDebug() << "DocumentAssetStore: importing" << path
             << qUtf8Printable(QStringLiteral("-> %1x%2, %3, %4 bytes")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(mimeType)
                                   .arg(bytes.size()));
    const QString id = addNewAsset(assetName, bytes, mimeType, size.width(), size.height());
    qDebug() << "DocumentAssetStore: stored in memory -" << assetName << "id:" << id
             << "| total assets in memory:" << m_assets.size();
    return id;
}

QString DocumentAssetStore::storeImageData(const QByteArray &png, const QString &name)
{
    const QImage image = png.isEmpty() ? QImage() : QImage::fromData(png, "PNG");
    if (image.isNull()) {
        m_lastError = QStringLiteral("Could not decode image data");
        return {};
    }
    const QString assetName = name.isEmpty() ? QStringLiteral("image") : name;
    const QString id = addNewAsset(assetName, png, QStringLiteral("image/png"), image.width(), image.height());
    qDebug() << "DocumentAssetStore: stored image data -" << assetName << "id:" << id
             << qUtf8Printable(
                    QStringLiteral("(%1x%2, %3 bytes)").arg(image.width()).arg(image.height()).arg(png.size()));
    return id;
}

QString DocumentAssetStore::storeRawAsset(const QByteArray &bytes, const QString &mimeType, const QString &name)
{
    if (bytes.isEmpty()) {
        m_lastError = QStringLiteral("Cannot store empty asset data");
        return {};
    }
    // The bytes are not examined: the importers know what they hand over.
    const QString assetName = name.isEmpty() ? QStringLiteral("asset") : name;
    const QString id = addNewAsset(assetName, bytes, mimeType, 0, 0);
    qDebug() << "DocumentAssetStore: stored raw asset -" << assetName << "id:" << id
             << qUtf8Printable(QStringLiteral("(%1, %2 bytes)").arg(mimeType).arg(bytes.size()));
    return id;
}

std::shared_ptr<LibraryAsset> DocumentAssetStore::asset(const QString &id) const
{
    return m_assets.value(id);
}

bool DocumentAssetStore::hasBlob(const QString &id) const
{
    return m_assets.contains(id);
}

QList<AssetRecord> DocumentAssetStore::assetIds() const
{
    return m_registry.values();
}

AssetRecord DocumentAssetStore::assetInfo(const QString &id) const
{
    return m_registry.value(id);
}

bool DocumentAssetStore::renameAsset(const QString &id, const QString &name)
{
    auto record = m_registry.find(id);
    const QString trimmed = name.trimmed();
    if (record == m_registry.end() || trimmed.isEmpty())
        return false;
    record->name = trimmed;
    if (const std::shared_ptr<LibraryAsset> held = m_assets.value(id))
        held->setName(trimmed);
    return true;
}

bool DocumentAssetStore::removeAsset(const QString &id)
{
    if (!m_assets.contains(id))
        return false;
    m_assets.remove(id);
    const AssetRecord record = m_registry.take(id);
    qDebug() << "DocumentAssetStore: removed from memory -" << record.name << "id:" << id
             << "| total assets in memory:" << m_assets.size();
    return true;
}

void DocumentAssetStore::purgeUnused(const QStringList &idsInUse)
{
    const QSet<QString> inUse(idsInUse.cbegin(), idsInUse.cend());
    int removed = 0;
    for (const QString &id : m_assets.keys()) {
        if (!inUse.contains(id) && removeAsset(id))
            ++removed;
    }
    if (removed > 0)
        qDebug() << "DocumentAssetStore: purged" << removed << "unused asset(s)";
}

bool DocumentAssetStore::takeAsset(const QString &id)
{
    if (m_stash.contains(id))
        return true; // the first stashed entry stays
    auto held = m_assets.find(id);
    if (held == m_assets.end())
        return false;
    m_stash.insert(id, StashedAsset{m_registry.value(id), held.value()});
    m_assets.erase(held);
    m_registry.remove(id);
    return true;
}

bool DocumentAssetStore::hasAssetEntry(const QString &id) const
{
    return m_stash.contains(id);
}

bool DocumentAssetStore::copyAssetFrom(const QString &id)
{
    auto stashed = m_stash.find(id);
    if (stashed == m_stash.end())
        return false;
    if (!m_assets.contains(id)) {
        AssetRecord record = stashed->record;
        record.id = id; // a stashed record that was missing would otherwise save without its id
        m_assets.insert(id, stashed->asset);
        m_registry.insert(id, record);
    }
    m_stash.erase(stashed);
    return true;
}

bool DocumentAssetStore::mergeFrom(const DocumentAssetStore &other, const AssetRecord &record)
{
    if (record.id.isEmpty() || m_assets.contains(record.id))
        return false;
    const std::shared_ptr<LibraryAsset> shared = other.m_assets.value(record.id);
    if (!shared)
        return false;
    AssetRecord copied = other.m_registry.value(record.id);
    copied.id = record.id;
    m_assets.insert(record.id, shared);
    m_registry.insert(record.id, copied);
    return true;
}

} // namespace Vorn
