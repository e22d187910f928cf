#include "library/VornFolderSource.h"

#include "library/AssetFromSelection.h"
#include "ops/ObjectJson.h"
#include "ops/OperationStep.h"
#include "render2d/SymbolPainting.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace Vorn {

namespace {

qint64 vornFolderSourceSeconds(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch();
}

} // namespace

VornFolderSource::VornFolderSource(const QString &folderPath, const QString &sourceId, const QString &displayName,
                                   QObject *parent)
    : LibrarySource(parent)
    , m_folderPath(folderPath)
    , m_sourceId(sourceId)
    , m_displayName(displayName)
{
    if (m_folderPath == defaultFolder())
        QDir().mkpath(m_folderPath);
    m_watcher = new QFileSystemWatcher(this);
    if (QFileInfo(m_folderPath).isDir())
        m_watcher->addPath(m_folderPath);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &VornFolderSource::onDirChanged);
    rescan();
}

VornFolderSource::VornFolderSource(QObject *parent)
    : VornFolderSource(defaultFolder(), QStringLiteral("vorn-files"), QStringLiteral("Files"), parent)
{
}

VornFolderSource::~VornFolderSource() = default;

QString VornFolderSource::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/libraries/vornlib");
}

QString VornFolderSource::id() const
{
    return m_sourceId;
}

QString VornFolderSource::displayName() const
{
    return m_displayName;
}

void VornFolderSource::onDirChanged()
{
    rescan();
    Q_EMIT structureChanged();
}

void VornFolderSource::rescan() const
{
    m_folderFiles.clear();
    const QFileInfoList entries =
        QDir(m_folderPath).entryInfoList({QStringLiteral("*.vornlib"), QStringLiteral("*.VORN")}, QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries)
        m_folderFiles.insert(entry.completeBaseName(), entry.absoluteFilePath());
}

QString VornFolderSource::makeItemId(const QString &path, const QString &assetId)
{
    return path + QLatin1Char('|') + assetId;
}

bool VornFolderSource::splitItemId(const QString &itemId, QString *path, QString *assetId)
{
    const qsizetype bar = itemId.lastIndexOf(QLatin1Char('|'));
    if (bar < 0)
        return false;
    const QString pathPart = itemId.left(bar);
    const QString idPart = itemId.mid(bar + 1);
    if (pathPart.isEmpty() || idPart.isEmpty())
        return false;
    if (path)
        *path = pathPart;
    if (assetId)
        *assetId = idPart;
    return true;
}

std::shared_ptr<Document> VornFolderSource::loadDocument(const QString &path) const
{
    const qint64 seconds = vornFolderSourceSeconds(path);
    if (auto cached = m_documents.constFind(path);
        cached != m_documents.cend() && cached->seconds == seconds && cached->document)
        return cached->document;
    auto document = std::make_shared<Document>();
    {
        DocumentStore store;
        if (!store.open(path) || !store.load(document.get(), true, true))
            return nullptr;
    }
    m_documents.insert(path, {seconds, document});
    return document;
}

QString VornFolderSource::fileOfFolder(const QString &folder) const
{
    if (folder.isEmpty())
        return QString();
    if (m_folderFiles.isEmpty())
        rescan();
    return m_folderFiles.value(folder);
}

QStringList VornFolderSource::folders() const
{
    rescan();
    QStringList names = m_folderFiles.keys();
    names.sort(Qt::CaseSensitive);
    return names;
}

QList<LibraryItem> VornFolderSource::items(const QString &folder) const
{
    QList<LibraryItem> list;
    const QString path = fileOfFolder(folder);
    if (path.isEmpty())
        return list;
    const std::shared_ptr<Document> document = loadDocument(path);
    if (!document)
        return list;
    for (const auto &owned : document->objects()) {
        if (!owned || owned->typeName() != QLatin1String("Asset"))
            continue;
        auto *asset = qobject_cast<Asset *>(owned.get());
        LibraryItem item;
        item.id = makeItemId(path, owned->id().toString());
        item.sourceId = id();
        item.kind = QStringLiteral("2d-object");
        const QString name = asset ? asset->name() : QString();
        item.name = name.isEmpty() ? QStringLiteral("Unnamed") : name;
        item.folder = folder;
        list.append(item);
    }
    return list;
}

QList<LibraryItem> VornFolderSource::itemsSortedByName(const QString &folder, int limit) const
{
    const QString path = fileOfFolder(folder);
    if (path.isEmpty())
        return {};
    const auto cached = m_documents.constFind(path);
    if (cached == m_documents.cend() || !cached->document || cached->seconds != vornFolderSourceSeconds(path))
        return {};
    return LibrarySource::itemsSortedByName(folder, limit);
}

Asset *VornFolderSource::findAsset(const QString &itemId, std::shared_ptr<Document> *keep) const
{
    QString path;
    QString assetId;
    if (!splitItemId(itemId, &path, &assetId))
        return nullptr;
    if (m_folderFiles.isEmpty())
        rescan();
    // Only a file the folder listing holds is ever opened: an id is outside
    // input (drag payloads, scripts) and must not reach other files.
    bool listed = false;
    for (const QString &file : std::as_const(m_folderFiles))
        listed |= file == path;
    if (!listed)
        return nullptr;
    std::shared_ptr<Document> document = loadDocument(path);
    if (!document)
        return nullptr;
    for (const auto &owned : document->objects()) {
        if (owned && owned->typeName() == QLatin1String("Asset") && owned->id().toString() == assetId) {
            *keep = document;
            return qobject_cast<Asset *>(owned.get());
        }
    }
    return nullptr;
}

QPixmap VornFolderSource::thumbnail(const QString &itemId, int side) const
{
    std::shared_ptr<Document> keep;
    Asset *asset = findAsset(itemId, &keep);
    return asset ? renderSymbolThumbnail(asset, side) : QPixmap();
}

QList<SymbolOutlineShape> VornFolderSource::previewPaths(const QString &itemId) const
{
    std::shared_ptr<Document> keep;
    Asset *asset = findAsset(itemId, &keep);
    return asset ? symbolOutlineShapes(asset) : QList<SymbolOutlineShape>();
}

QString VornFolderSource::itemFilePath(const QString &itemId) const
{
    QString path;
    return splitItemId(itemId, &path, nullptr) ? path : QString();
}

bool VornFolderSource::requiresImport() const
{
    return true;
}

bool VornFolderSource::importItem(const QString &itemId, Document *document)
{
    QString path;
    QString assetId;
    if (!document || !splitItemId(itemId, &path, &assetId))
        return false;
    std::shared_ptr<Document> keep;
    Asset *source = findAsset(itemId, &keep);
    if (!source)
        return false;
    Ops::OperationStep step(*document, QStringLiteral("Import Asset"));
    QList<DocumentObject *> members;
    for (DocumentObject *child : source->childObjectsAttribute().targets()) {
        if (child)
            members.append(child);
    }
    const QList<SceneObject *> copies = ObjectJson::cloneObjectsInto(document, members);
    Asset *asset = createAssetFromSelection(*document, copies);
    if (asset) {
        if (!source->name().isEmpty())
            asset->nameAttribute().set(source->name());
        const QJsonObject origin{{QStringLiteral("kind"), QStringLiteral("vornlib")},
                                 {QStringLiteral("path"), path},
                                 {QStringLiteral("itemId"), assetId},
                                 {QStringLiteral("mtime"), double(vornFolderSourceSeconds(path))}};
        asset->originRefAttribute().set(QString::fromUtf8(QJsonDocument(origin).toJson(QJsonDocument::Compact)));
    }
    step.commit();
    return asset != nullptr;
}

} // namespace Vorn
