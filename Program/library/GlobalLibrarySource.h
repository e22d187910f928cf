#pragma once

#include "library/LibrarySource.h"

#include <QHash>

#include <memory>

namespace Vorn {

class Asset;
class Document;
class DocumentAssetStore;
class UserLibraryStore;

// GlobalLibrarySource: the library source "User Library" over one library
// database: its folders and rows, PNG thumbnails, geometry JSON and preview
// outlines, the organisation edits written to the database, and the import of
// a row into a document (GlobalLibraryImport). The cloud catalog keeps one of
// its own over its cache database.
//
// The store and the document asset store are borrowed; without a store every
// listing is empty and every edit fails. Preview outlines are built once per
// item in a scratch document and cached until setStore or invalidateCache.
// GUI thread only.
class GlobalLibrarySource : public PlacingLibrarySource
{
    Q_OBJECT

public:
    explicit GlobalLibrarySource(QObject *parent = nullptr);
    ~GlobalLibrarySource() override;

    void setStore(UserLibraryStore *store);
    UserLibraryStore *store() const { return m_store; }
    // Drops the preview cache, the scratch document and the fixtures parsed
    // from user-library rows, and announces a structure change.
    void invalidateCache();

    // The asset store of the document that receives imports (set by the owner
    // whenever the active document's store changes).
    DocumentAssetStore *assetStore = nullptr;

    QString id() const override;
    QString displayName() const override;
    QStringList folders() const override;
    QList<LibraryItem> items(const QString &folder) const override;
    QStringList availableKinds() const override;
    QPixmap thumbnail(const QString &itemId, int side) const override;
    QList<SymbolOutlineShape> previewPaths(const QString &itemId) const override;
    QString geometryJson(const QString &itemId) const override;
    bool isEditable() const override;
    QColor folderColour(const QString &folder) const override;
    bool setFolderColour(const QString &folder, const QColor &colour) override;
    bool createFolder(const QString &folder) override;
    bool renameFolder(const QString &oldPath, const QString &newPath) override;
    bool deleteFolder(const QString &folder) override;
    bool moveItem(const QString &itemId, const QString &folder) override;
    bool setItemColour(const QString &itemId, const QColor &colour) override;
    bool setItemTags(const QString &itemId, const QStringList &tags) override;
    bool canRename(const QString &itemId) const override;
    bool canDuplicate(const QString &itemId) const override;
    bool canDelete(const QString &itemId) const override;
    bool renameItem(const QString &itemId, const QString &name) override;
    QString duplicateItem(const QString &itemId) override;
    bool deleteItem(const QString &itemId) override;
    QString itemFilePath(const QString &itemId) const override;
    bool requiresImport() const override;
    bool importItem(const QString &itemId, Document *document) override;

    // Whether the row is a GDTF fixture the document already holds.
    bool isGdtfItemInDocument(const QString &itemId, Document *document) const;
    // The document's fixture asset of a GDTF row, made from the stored archive
    // when missing; null when it cannot.
    Asset *ensureGdtfAsset(const QString &itemId, Document *document);

private:
    bool announce(bool ok);
    void dropCaches();

    UserLibraryStore *m_store = nullptr;
    mutable std::shared_ptr<Document> m_previewDocument;
    mutable QHash<QString, QList<SymbolOutlineShape>> m_previewCache;
    // The listing sorted into folders, and the database revision it was made at.
    mutable QHash<QString, QList<LibraryItem>> m_itemsByFolder;
    mutable QString m_itemsRevision;
};

} // namespace Vorn
