#pragma once

#include "library/LibraryItem.h"
#include "render2d/SymbolOutline.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace Vorn {

class Document;

// LibrarySource: the interface of everything that offers library content to
// the document: the document's own assets, the user library, the cloud
// catalog, watched folders. A source presents a folder tree ('/'-separated
// paths, the root is the empty string) of items; a source whose items live
// outside the document copies an item in with importItem before it is used.
// Sources are GUI-thread objects owned by whoever made them.
//
// Conventions every source keeps: folder edits, item moves, renames and
// deletions announce success with structureChanged; colour and tag changes
// announce itemChanged(id); a failed edit emits nothing. An operation a source
// does not override answers the neutral value below and changes nothing.
class LibrarySource : public QObject
{
    Q_OBJECT

public:
    explicit LibrarySource(QObject *parent = nullptr);
    ~LibrarySource() override;

    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    virtual QIcon icon() const;
    // Every folder path except the root.
    virtual QStringList folders() const = 0;
    // The items directly in the folder.
    virtual QList<LibraryItem> items(const QString &folder) const = 0;
    // The folder's items sorted stably by name ignoring case, cut to `limit`
    // (a count the caller keeps at zero or above).
    virtual QList<LibraryItem> itemsSortedByName(const QString &folder, int limit) const;
    // Each kind of the source's items once.
    virtual QStringList availableKinds() const;
    // The item's picture at most `side` pixels; a null pixmap when there is none.
    virtual QPixmap thumbnail(const QString &itemId, int side) const;
    // Outlines for drag and placement ghosts.
    virtual QList<SymbolOutlineShape> previewPaths(const QString &itemId) const;
    // The stored JSON text of the item's content (a truss or speaker profile
    // for those kinds); empty when the source keeps none.
    virtual QString geometryJson(const QString &itemId) const;
    virtual bool isEditable() const;
    // Invalid when the folder has no colour.
    virtual QColor folderColour(const QString &folder) const;
    // An invalid colour removes the folder's colour.
    virtual bool setFolderColour(const QString &folder, const QColor &colour);
    virtual bool createFolder(const QString &folder);
    virtual bool renameFolder(const QString &oldPath, const QString &newPath);
    virtual bool deleteFolder(const QString &folder);
    virtual bool moveItem(const QString &itemId, const QString &folder);
    // An invalid colour removes the item's colour.
    virtual bool setItemColour(const QString &itemId, const QColor &colour);
    virtual bool setItemTags(const QString &itemId, const QStringList &tags);
    virtual bool canRename(const QString &itemId) const;
    virtual bool canDuplicate(const QString &itemId) const;
    virtual bool canDelete(const QString &itemId) const;
    virtual bool renameItem(const QString &itemId, const QString &name);
    // The copy's id, empty on failure.
    virtual QString duplicateItem(const QString &itemId);
    virtual bool deleteItem(const QString &itemId);
    // The file that holds the item; empty when there is none.
    virtual QString itemFilePath(const QString &itemId) const;
    // Whether an item must be copied into the document before use; false only
    // for the document's own source.
    virtual bool requiresImport() const;
    // Copies the item into the document (and places it where the source
    // places things); true when something was imported or placed.
    virtual bool importItem(const QString &itemId, Document *document);

Q_SIGNALS:
    // Folders or the items' membership, names or kinds may have changed.
    void structureChanged();
    // The colour or tags of one item changed.
    void itemChanged(const QString &id);
};

// PlacingLibrarySource: a source whose import also places what it makes (the
// user library and the cloud catalog): the caller sets the point in scene
// units before importItem, and the import puts the new objects there. (0, 0)
// means no point: the objects keep the positions they were made with.
class PlacingLibrarySource : public LibrarySource
{
    Q_OBJECT

public:
    using LibrarySource::LibrarySource;

    void setPlacementPoint(QPointF point) { m_placementPoint = point; }
    QPointF placementPoint() const { return m_placementPoint; }

private:
    QPointF m_placementPoint;
};

} // namespace Vorn
