#include "library/LibrarySourceRegistry.h"

#include "library/LibrarySource.h"

namespace Vorn {

LibrarySourceRegistry::LibrarySourceRegistry(QObject *parent)
    : QObject(parent)
{
}

LibrarySourceRegistry::~LibrarySourceRegistry() = default;

void LibrarySourceRegistry::addSource(LibrarySource *source)
{
    if (!source || sources().contains(source))
        return;
    m_sources.append(source);
}

void LibrarySourceRegistry::removeSource(LibrarySource *source)
{
    m_sources.removeIf([source](const QPointer<LibrarySource> &s) { return !s || s == source; });
}

QList<LibrarySource *> LibrarySourceRegistry::sources() const
{
    QList<LibrarySource *> live;
    for (const QPointer<LibrarySource> &source : m_sources) {
        if (source)
            live.append(source.data());
    }
    return live;
}

LibrarySource *LibrarySourceRegistry::sourceById(const QString &id) const
{
    for (LibrarySource *source : sources()) {
        if (source->id() == id)
            return source;
    }
    return nullptr;
}

bool LibrarySourceRegistry::placeItemAt(const QString &sourceId, const QString &itemId, QPointF point,
                                        Document *document)
{
    if (!document)
        return false;
    for (LibrarySource *source : sources()) {
        if (source->id() != sourceId || !source->requiresImport())
            continue;
        if (auto *placing = qobject_cast<PlacingLibrarySource *>(source))
            placing->setPlacementPoint(point);
        if (source->importItem(itemId, document))
            return true;
        Q_EMIT placementFailed(tr("Couldn't add the library item to the scene \u2014 its source data could not be "
                                  "rebuilt (it may be missing or empty). Try re-importing it into the Library."));
        return false;
    }
    Q_EMIT placementFailed(
        tr("Couldn't add the library item to the scene \u2014 it could not be found in any importable library source."));
    return false;
}

QList<SourcedLibraryItem> importableItemsOfKind(const QList<LibrarySource *> &sources, const QString &kind)
{
    QList<SourcedLibraryItem> found;
    for (LibrarySource *source : sources) {
        if (!source || !source->requiresImport())
            continue;
        QStringList folders = source->folders();
        folders.prepend(QString());
        for (const QString &folder : std::as_const(folders)) {
            for (const LibraryItem &item : source->items(folder)) {
                if (item.kind == kind)
                    found.append({source, item});
            }
        }
    }
    return found;
}

} // namespace Vorn
