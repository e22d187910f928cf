#pragma once

#include "library/LibraryItem.h"

#include <QList>
#include <QObject>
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
class LibrarySource : public QObject
{
    Q_OBJECT

public:
    explicit LibrarySource(QObject *parent = nullptr);
    ~LibrarySource() override;

    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    // Every folder path except the root.
    virtual QStringList folders() const = 0;
    // The items directly in the folder.
    virtual QList<LibraryItem> items(const QString &folder) const = 0;
    // The stored JSON text of the item's content (a truss or speaker profile
    // for those kinds); empty when the source keeps none.
    virtual QString geometryJson(const QString &itemId) const;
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
// units before importItem, and the import puts the new objects there.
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
