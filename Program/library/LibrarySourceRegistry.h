#pragma once

#include "library/LibraryItem.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

namespace Vorn {

class Document;
class LibrarySource;

// LibrarySourceRegistry: the ordered library sources the main window offers
// its pickers and placements, and the road from a library item to document
// content (placeItemAt). Sources are borrowed: one destroyed elsewhere drops
// out of the list by itself.
class LibrarySourceRegistry : public QObject
{
    Q_OBJECT

public:
    explicit LibrarySourceRegistry(QObject *parent = nullptr);
    ~LibrarySourceRegistry() override;

    // Appends the source (a source already listed is not added twice).
    void addSource(LibrarySource *source);
    void removeSource(LibrarySource *source);
    // The live sources, in the order they were added.
    QList<LibrarySource *> sources() const;
    LibrarySource *sourceById(const QString &id) const;

    // Imports the item from the first importing source with that id into the
    // document and places it at the point; everything is added within the
    // call. False, with placementFailed, when no source took it or its import
    // failed.
    bool placeItemAt(const QString &sourceId, const QString &itemId, QPointF point, Document *document);

Q_SIGNALS:
    void placementFailed(const QString &message);

private:
    QList<QPointer<LibrarySource>> m_sources;
};

// One item found by importableItemsOfKind, with the source that lists it.
struct SourcedLibraryItem
{
    LibrarySource *source = nullptr;
    LibraryItem item;
};

// The items of exactly that kind of every source whose items live outside the
// document (the document's own source never counts), in the order a picker
// lists them: sources in order, the root folder first, then each folder.
QList<SourcedLibraryItem> importableItemsOfKind(const QList<LibrarySource *> &sources, const QString &kind);

} // namespace Vorn
