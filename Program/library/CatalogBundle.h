#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

namespace Vorn {

// The static catalog bundle that library publishing writes and the cloud
// catalog source reads: content-addressed payload files ("assets/<id>/<sha>.bin",
// one CBOR map each), thumbnails ("thumbs/<id>/<sha8>.png") and a
// "manifest.json" that names them all.

// The bundle format this build writes; payloads of another format are rebuilt.
inline constexpr int kCatalogBundleFormat = 2;

// pathSafeAssetId: the id with every UTF-16 unit that is not an ASCII letter,
// digit, '-', '.' or '_', nor a non-ASCII letter or number, replaced by '-'.
// Surrogate halves are replaced one by one, so the length never changes.
QString pathSafeAssetId(const QString &id);

// sha256Hex: 64 lower-case hexadecimal digits.
QString sha256Hex(const QByteArray &bytes);

// writeCatalogFile: writes the file whole, creating its folder. The bytes go
// to a temporary file that replaces the target only once complete, so a
// failure never leaves a half file under a content-addressed name. The error
// is "cannot create <folder>", "cannot write <path>: <reason>" or
// "short write to <path>".
bool writeCatalogFile(const QString &path, const QByteArray &bytes, QString *error);

// What one asset's payload carries, as read from the user library.
struct CatalogAssetSource
{
    QString id;
    QString name;
    QString type;
    QString folder;
    qint32 colour = 0;
    QStringList tags;
    QString geometry;
    QString modelFormat;
    QByteArray model;
    // Mesh key to (file path to bytes).
    QHash<QString, QHash<QString, QByteArray>> balsam;
};

// encodeCatalogPayload: the CBOR payload; converted meshes in key order so the
// same asset always encodes to the same bytes.
QByteArray encodeCatalogPayload(const CatalogAssetSource &asset);

// The parts of a manifest entry beyond the asset row.
struct CatalogEntryFiles
{
    QString payloadPath; // "assets/..." without a leading slash
    QString payloadSha256;
    qint64 payloadSize = 0;
    QString thumbPath; // empty when the asset has no thumbnail
    QString thumbHash;
    QString geometry; // inline geometry, empty when it does not qualify
    qint64 modifiedAt = 0;
};

QJsonObject catalogManifestEntry(const CatalogAssetSource &asset, const CatalogEntryFiles &files);

// Inline geometry qualifies for the manifest only for an asset without a
// model and with a short text.
bool catalogGeometryIsInline(const QString &modelFormat, const QString &geometry);

} // namespace Vorn
