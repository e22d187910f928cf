#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace Vorn {

// CatalogManifestEntry: one asset of the cloud catalog's manifest. Fields the
// manifest lacks (or gives in another JSON type) are empty or 0.
struct CatalogManifestEntry
{
    QString id;
    QString name;
    QString type;
    QString folder;
    QString thumbHash;
    QString thumbUrl;
    QString payloadSha256;
    QString payloadUrl;
    QString geometry;
    qint64 payloadSize = 0;
    qint64 modifiedAt = 0;
};

// The catalog's manifest read into entries in manifest order, with an index
// from id to the position of the last entry of that id.
struct CatalogManifest
{
    QList<CatalogManifestEntry> entries;
    QHash<QString, int> index;
};

// parseCatalogManifest: false, with `out` untouched, for bytes that are not a
// JSON object. Entries without a usable id are skipped; an id, payload digest
// or thumbnail hash is used only when it is a single plain file-name
// component (no '/', no '\', not "." or ".."): these come from the network and
// become file names in the cache.
bool parseCatalogManifest(const QByteArray &json, CatalogManifest *out);

// isPlainCatalogComponent: the test above.
bool isPlainCatalogComponent(const QString &text);

// writeCatalogFileVerified: checks the bytes against the SHA-256 digest
// (hexadecimal, any case; an empty digest is not checked) and writes them
// whole through a save file, so a reader never sees half a file and an older
// file survives a failure. The target must lie inside `root` once both are
// canonicalised. False, nothing written, on any failure.
bool writeCatalogFileVerified(const QString &root, const QString &path, const QByteArray &bytes,
                              const QString &expectedSha256);

// isInsideCatalogRoot: whether the path's folder, canonicalised, is the root
// or below it (the folder is created first).
bool isInsideCatalogRoot(const QString &root, const QString &path);

// CatalogPayload: what a payload file (one CBOR map) carries. Missing keys or
// keys of another type read as empty.
struct CatalogPayload
{
    QString name;
    QString type;
    QString folder;
    QString geometry;
    QString modelFormat;
    QByteArray model;
    QByteArray thumb;
    // Mesh key to (file path to bytes); empty keys and empty file sets left out.
    QHash<QString, QHash<QString, QByteArray>> balsam;
    bool valid = false; // the bytes held a non-empty CBOR map
};

CatalogPayload decodeCatalogPayload(const QByteArray &bytes);

class UserLibraryStore;

// storeCatalogPayload: writes a valid payload into the store as the row `id`
// (replacing it), with the given thumbnail, and its converted meshes (a mesh
// the store refuses is left out). False when the payload is not valid or the
// row could not be written.
bool storeCatalogPayload(UserLibraryStore &store, const QString &id, const CatalogPayload &payload,
                         const QByteArray &thumbnail);

} // namespace Vorn
