#pragma once

#include "library/LibrarySource.h"
#include "scene/data/DocumentObject.h"

#include <QHash>
#include <QList>
#include <QPointer>

namespace Vorn {

class Asset;
class Document;
class DocumentAssetStore;
class LibraryOrganisation;
struct AssetRecord;

// DocumentSource: the library source "This Document": the document's asset
// definitions, title block layouts and raw assets (images, models, GDTF
// archives), filed by the document's library organisation, with how often
// each is used. It edits items through the undoable asset operations and
// watches the document, so a view hears of additions, removals, undo and
// redo and of changes to definitions; an undo that brings back mesh objects
// whose raw assets were set aside also brings those assets back.
//
// Document, asset store and organisation are borrowed and may be null; the
// source then answers empty. The use counts live in an index rebuilt lazily by
// the first reader after a change. GUI thread only.
class DocumentSource : public LibrarySource
{
    Q_OBJECT

public:
    explicit DocumentSource(QObject *parent = nullptr);
    ~DocumentSource() override;

    void setDocument(Document *document);
    void setAssetStore(DocumentAssetStore *store);
    void setOrganisation(LibraryOrganisation *organisation);
    Document *document() const { return m_document; }
    // Marks the index stale and announces a structure change, for edits the
    // document watch cannot see (imports into the store, symbol replacement).
    void refresh();

    Asset *findAsset(const QString &itemId) const;
    int useCount(const QString &itemId) const;
    bool hasMeshUses(const QString &itemId) const;
    // The mesh ids with uses go in one "Delete 3D Mesh Asset" step; the others
    // leave the store at once. The number of owners that lost a mesh.
    int deleteMeshItems(const QStringList &itemIds);
    bool setItemObjectType(const QString &itemId, const QString &typeName);

    QString id() const override;
    QString displayName() const override;
    QStringList folders() const override;
    QList<LibraryItem> items(const QString &folder) const override;
    QStringList availableKinds() const override;
    QPixmap thumbnail(const QString &itemId, int side) const override;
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

    // Whether adding or removing the object can change the listing.
    static bool isLibraryRelevant(const DocumentObject *object);

public Q_SLOTS:
    void invalidateAndEmit();

private Q_SLOTS:
    void onObjectAdded(Vorn::DocumentObject *object);
    void onBulkObjectsAdded(const QList<Vorn::DocumentObject *> &objects);
    void onObjectAboutToBeRemoved(Vorn::DocumentObject *object);
    void onDocumentUndoneRedone();
    void evaluatePendingAdds();

private:
    void ensureIndex() const;
    void connectAssetSignals();
    void connectAsset(DocumentObject *object);
    bool restoreMeshAsset(DocumentObject *object);
    void queuePendingAdd(DocumentObject *object);
    void markStaleAndEmit();
    LibraryItem itemFor(const QString &id, const QString &kind, const QString &name, const QString &folder) const;

    Document *m_document = nullptr;
    DocumentAssetStore *m_assetStore = nullptr;
    LibraryOrganisation *m_organisation = nullptr;
    mutable bool m_indexValid = false;
    mutable QHash<QString, Asset *> m_assetsById;
    mutable QHash<QString, int> m_symbolUses;
    mutable QHash<QString, int> m_rawAssetUses;
    mutable QHash<QString, int> m_meshUses;
    bool m_meshObjectsAdded = false;
    QList<QPointer<QObject>> m_pendingAdds;
    bool m_evaluationScheduled = false;
};

// The kind an asset lists as (its flags, its equipment type, or what its drawn
// objects hold: "2d-object", "3d-object", "2d3d-object").
QString assetContentKind(const Asset *asset);
// The kind of a raw asset from its MIME type.
QString rawAssetKind(const AssetRecord &record);

} // namespace Vorn
