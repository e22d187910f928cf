#pragma once

#include <QList>
#include <QString>

namespace Vorn {
class Actor;
class Asset;
class Document;
class UserLibraryStore;
}

// The undoable edits of a document's asset definitions that the library
// panel, the document library source and the main window share. Each edit is
// one named undo step (joined to the caller's open transaction when there is
// one); arguments in, result out, no dialogs, no log lines, GUI thread only.
// A null document or asset returns false, 0, empty or null untouched.
namespace Vorn::Ops {

// AssetOrigin: the parsed "OriginRef" of an asset: where it was taken from
// ("userlib": a user-library row; "vornlib": an asset inside a library
// project file at `path`) and the source's modification time then.
struct AssetOrigin
{
    QString kind;
    QString path;
    QString itemId;
    qint64 mtime = 0;
    bool valid = false; // kind and itemId both non-empty
};

// "Rename Asset": the trimmed name; false for a blank one.
bool renameAsset(Document *document, Asset *asset, const QString &name);
// "Set Object Type": sets "EquipmentType" as given (empty clears it); false
// when it already has that type.
bool setAssetObjectType(Document *document, Asset *asset, const QString &typeName);
// "Replace Symbol": points the actors at the replacement; how many changed.
int replaceSymbol(Document *document, const QList<Actor *> &actors, Asset *replacement);
// The actors whose "AssetDef" names the asset, in document order.
QList<Actor *> actorsUsingAsset(Document *document, const Asset *asset);
// "Duplicate Asset": a copy named "<name> Copy" of the drawn objects only;
// null for an asset without drawn objects.
Asset *duplicateAsset(Document *document, Asset *asset);
// Adds a copy of the asset with its drawn objects to the project file at the
// path (what it already holds is kept). No open document changes. False with
// the reason in `error` on failure.
[[nodiscard]] bool exportAssetToFile(const Asset *asset, const QString &path, QString *error);

AssetOrigin assetOrigin(const Asset *asset);
bool hasAssetOrigin(const Asset *asset);
// Whether the source changed after the asset was taken from it.
bool isAssetOriginNewer(const Asset *asset, const UserLibraryStore *store);
// "Refresh Asset from Source": replaces the drawn objects by those of the
// source and rewrites the origin; false, with nothing changed, when the source
// cannot be reached or holds nothing to draw.
bool refreshAssetFromSource(Document *document, Asset *asset, const UserLibraryStore *store);

} // namespace Vorn::Ops
