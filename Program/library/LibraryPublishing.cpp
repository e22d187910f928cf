#include "library/LibraryPublishing.h"

#include "library/CatalogBundle.h"
#include "library/PublishState.h"
#include "library/UserLibraryStore.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace Vorn {

namespace {

// Deletes the files below subfolder that the manifest does not name; hidden
// files stay, and a file that will not go is skipped. The number deleted.
int libraryPublishingPrune(const QDir &out, const QString &subfolder, const QSet<QString> &live)
{
    QStringList stale;
    QDirIterator it(out.filePath(subfolder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString relative = out.relativeFilePath(path);
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!live.contains(relative))
            stale.append(path);
    }
    int pruned = 0;
    for (const QString &path : std::as_const(stale))
        pruned += QFile::remove(path) ? 1 : 0;
    return pruned;
}

// The state file lives in a folder others can write: an entry is taken over
// only when it names this asset's payload in the bundle's own form, so a
// tampered path can never send the manifest or the pruning outside "assets".
bool libraryPublishingReusable(const PublishStateEntry &entry, const QString &safeId)
{
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{64}$"));
    return digest.match(entry.sha).hasMatch() && entry.size >= 0
        && entry.rel == QStringLiteral("assets/%1/%2.bin").arg(safeId, entry.sha);
}

} // namespace

int runPublishLibrary(const QString &databasePath, const QString &outputFolder, qint64 catalogVersion)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (databasePath.isEmpty() || outputFolder.isEmpty()) {
        err << "Usage: MirlowApp --publish-library <catalog.db> --out <staging-dir> [--catalog-version N]\n";
        return 64;
    }
    if (!QFileInfo::exists(databasePath)) {
        err << "No such database: " << databasePath << "\n";
        return 66;
    }
    UserLibraryStore store;
    if (!store.open(databasePath)) {
        err << "Cannot open library db: " << store.lastError() << "\n";
        return 74;
    }
    QList<UserLibraryStore::AssetRow> rows = store.listAssets();
    if (rows.isEmpty()) {
        err << "Library is empty: " << databasePath << "\n";
        return 66;
    }
    // By id, unit by unit: two runs over one library list assets alike.
    std::sort(rows.begin(), rows.end(),
              [](const UserLibraryStore::AssetRow &a, const UserLibraryStore::AssetRow &b) { return a.id < b.id; });

    const QString absoluteOut = QFileInfo(outputFolder).absoluteFilePath();
    if (!QDir().mkpath(absoluteOut)) {
        err << "Cannot create output dir: " << outputFolder << "\n";
        return 74;
    }
    const QDir outDir(absoluteOut);
    int previousFormat = 0;
    const PublishState previous = readPublishState(outDir, &previousFormat);
    if (!previous.isEmpty() && previousFormat != kCatalogBundleFormat) {
        out << "Bundle format changed (v" << previousFormat << " -> v" << kCatalogBundleFormat << ") "
            << QChar(0x2014) << " rebuilding every bundle.\n";
        out.flush();
    }
    const bool mayReuse = previousFormat == kCatalogBundleFormat;

    PublishState next;
    QSet<QString> live;
    QJsonArray manifestAssets;
    int published = 0;
    int built = 0;
    int reused = 0;
    for (const UserLibraryStore::AssetRow &row : std::as_const(rows)) {
        const QByteArray thumbnail = store.thumbnail(row.id);
        const qint64 modified = store.modifiedAt(row.id);
        const QString safeId = pathSafeAssetId(row.id);
        CatalogAssetSource asset;
        asset.id = row.id;
        asset.name = row.name;
        asset.type = row.type;
        asset.folder = row.folderPath;
        asset.colour = qint32(row.colour);
        asset.tags = row.tags;

        CatalogEntryFiles files;
        const auto earlier = previous.constFind(row.id);
        if (mayReuse && earlier != previous.constEnd() && earlier->mod == modified
            && libraryPublishingReusable(*earlier, safeId) && QFileInfo::exists(outDir.filePath(earlier->rel))) {
            files.payloadPath = earlier->rel;
            files.payloadSha256 = earlier->sha;
            files.payloadSize = earlier->size;
            ++reused;
        } else {
            asset.geometry = store.geometryJson(row.id);
            asset.model = store.modelBlob(row.id);
            asset.modelFormat = store.modelFormat(row.id);
            const QHash<QString, UserLibraryStore::MeshFiles> meshes = store.balsamMeshes(row.id);
            for (auto mesh = meshes.constBegin(); mesh != meshes.constEnd(); ++mesh)
                asset.balsam.insert(mesh.key(), mesh.value());
            const QByteArray payload = encodeCatalogPayload(asset);
            files.payloadSha256 = sha256Hex(payload);
            files.payloadPath = QStringLiteral("assets/%1/%2.bin").arg(safeId, files.payloadSha256);
            files.payloadSize = payload.size();
            QString error;
            if (!writeCatalogFile(outDir.filePath(files.payloadPath), payload, &error)) {
                err << "FAILED " << row.id << ": " << error << "\n";
                return 74;
            }
            ++built;
        }
        next.insert(row.id, PublishStateEntry{modified, files.payloadPath, files.payloadSha256, files.payloadSize});
        live.insert(files.payloadPath);

        if (!thumbnail.isEmpty()) {
            files.thumbHash = sha256Hex(thumbnail).left(8);
            files.thumbPath = QStringLiteral("thumbs/%1/%2.png").arg(safeId, files.thumbHash);
            live.insert(files.thumbPath);
            const QString thumbFile = outDir.filePath(files.thumbPath);
            QString error;
            // Named after its content: an existing file already holds it.
            if (!QFileInfo::exists(thumbFile) && !writeCatalogFile(thumbFile, thumbnail, &error)) {
                err << "FAILED " << row.id << " (thumb): " << error << "\n";
                return 74;
            }
        }
        if (store.modelFormat(row.id).isEmpty()) {
            const QString geometry = store.geometryJson(row.id);
            if (catalogGeometryIsInline(QString(), geometry))
                files.geometry = geometry;
        }
        files.modifiedAt = modified;
        manifestAssets.append(catalogManifestEntry(asset, files));
        ++published;
        if (published % 100 == 0) {
            out << "  published " << published << " / " << rows.size() << "\n";
            out.flush();
        }
    }

    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (catalogVersion <= 0)
        catalogVersion = now.toSecsSinceEpoch();
    const QJsonObject manifest{{QLatin1String("schemaVersion"), 2},
                               {QLatin1String("catalogVersion"), QJsonValue(catalogVersion)},
                               {QLatin1String("publishedAt"), now.toString(Qt::ISODate)},
                               {QLatin1String("assets"), manifestAssets}};
    QString error;
    if (!writeCatalogFile(outDir.filePath(QStringLiteral("manifest.json")),
                          QJsonDocument(manifest).toJson(QJsonDocument::Indented), &error)) {
        err << "FAILED manifest: " << error << "\n";
        return 74;
    }
    int pruned = libraryPublishingPrune(outDir, QStringLiteral("assets"), live);
    pruned += libraryPublishingPrune(outDir, QStringLiteral("thumbs"), live);
    if (!writePublishState(outDir, next, &error)) {
        err << "WARNING: could not write publish state: " << error << "\n";
        err.flush();
    }

    out << "Published " << published << " assets to " << absoluteOut << "\n";
    out << "  bundles: " << built << " built, " << reused << " reused";
    if (pruned > 0)
        out << ", " << pruned << " stale file(s) pruned";
    out << "\n";
    out << "  manifest.json  schemaVersion=2  catalogVersion=" << catalogVersion << "\n";
    out << "Upload order: assets/ + thumbs/ FIRST, then manifest.json.\n";
    return 0;
}

} // namespace Vorn
