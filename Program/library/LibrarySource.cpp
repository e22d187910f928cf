#include "library/LibrarySource.h"

#include <algorithm>

namespace Vorn {

LibrarySource::LibrarySource(QObject *parent)
    : QObject(parent)
{
}

LibrarySource::~LibrarySource() = default;

QIcon LibrarySource::icon() const
{
    return QIcon();
}

QList<LibraryItem> LibrarySource::itemsSortedByName(const QString &folder, int limit) const
{
    QList<LibraryItem> list = items(folder);
    // Stable, with no second key: equal names keep the listing's order.
    std::stable_sort(list.begin(), list.end(), [](const LibraryItem &a, const LibraryItem &b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    if (limit < list.size())
        list.resize(std::max(limit, 0));
    return list;
}

QStringList LibrarySource::availableKinds() const
{
    return {};
}

QPixmap LibrarySource::thumbnail(const QString &, int) const
{
    return QPixmap();
}

QList<SymbolOutlineShape> LibrarySource::previewPaths(const QString &) const
{
    return {};
}

QString LibrarySource::geometryJson(const QString &) const
{
    return QString();
}

bool LibrarySource::isEditable() const
{
    return false;
}

QColor LibrarySource::folderColour(const QString &) const
{
    return QColor();
}

bool LibrarySource::setFolderColour(const QString &, const QColor &)
{
    return false;
}

bool LibrarySource::createFolder(const QString &)
{
    return false;
}

bool LibrarySource::renameFolder(const QString &, const QString &)
{
    return false;
}

bool LibrarySource::deleteFolder(const QString &)
{
    return false;
}

bool LibrarySource::moveItem(const QString &, const QString &)
{
    return false;
}

bool LibrarySource::setItemColour(const QString &, const QColor &)
{
    return false;
}

bool LibrarySource::setItemTags(const QString &, const QStringList &)
{
    return false;
}

bool LibrarySource::canRename(const QString &) const
{
    return false;
}

bool LibrarySource::canDuplicate(const QString &) const
{
    return false;
}

bool LibrarySource::canDelete(const QString &) const
{
    return false;
}

bool LibrarySource::renameItem(const QString &, const QString &)
{
    return false;
}

QString LibrarySource::duplicateItem(const QString &)
{
    return QString();
}

bool LibrarySource::deleteItem(const QString &)
{
    return false;
}

QString LibrarySource::itemFilePath(const QString &) const
{
    return QString();
}

bool LibrarySource::requiresImport() const
{
    return false;
}

bool LibrarySource::importItem(const QString &, Document *)
{
    return false;
}

} // namespace Vorn
