#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace Vorn {

class Asset;
class Document;
class DocumentObject;
class TitleBlockLayout;

// The library form of assets and title block layouts: the text the user
// library stores as a row's geometry JSON, and its reading back into a
// document. Elements of both JSON arrays whose "type" begins with "@" are
// bookkeeping records ("@asset" metadata, "@layout", "@part"); every other
// element is an object record of the object JSON. The readers open no
// transaction: the caller's holds what they create. GUI thread only; no
// function reports errors: malformed JSON reads as empty.

// serializeLibraryAsset: the records of the asset's scene-object children,
// then its "@asset" metadata record; empty for null.
QString serializeLibraryAsset(const Asset *asset);
// serializeTitleBlockLayout: the "@layout" record and one "@part" record per
// distinct part the slots name that resolves to an asset of the document.
QString serializeTitleBlockLayout(Document *document, const TitleBlockLayout *layout);

// The 26 metadata keys, in their fixed order.
const QStringList &libraryAssetMetadataKeys();
QJsonObject libraryAssetMetadata(const Asset *asset);
QJsonArray libraryAssetChildRecords(const Asset *asset);
// Plain (unrecorded) value setters: a metadata record describes a new asset.
void applyLibraryAssetMetadata(Asset *asset, const QJsonObject &metadata);
// Every "@asset" record of the text in order; a later one overrides.
void applyLibraryAssetMetadataJson(Asset *asset, const QString &json);

// assetFromLibraryRecords: creates the records' objects and a new asset named
// `name` holding them (2D members point back at it).
Asset *assetFromLibraryRecords(Document *document, const QJsonArray &records, const QString &name);

// "title-block", "title-block-part" and "data-tag-style": the kinds imported
// as document objects rather than as plain symbols.
bool isLibraryDocumentKind(const QString &kind);
// The first asset or title block layout whose "OriginRef" names the item id.
DocumentObject *findImportedLibraryItem(Document *document, const QString &itemId);
// Imports a library document item (or returns the copy already imported);
// null when nothing was imported. A title-block item without a layout record
// leaves its part assets in the caller's transaction.
DocumentObject *importLibraryDocumentItem(Document *document, const QString &kind, const QString &name,
                                          const QString &json, const QString &itemId, const QString &originRef);

} // namespace Vorn
