// LibraryPanel: filling the item grid (folder tiles, filtered and sorted
// items, collections), the count, thumbnails in batches through one cache,
// tooltips, the quick preview and what the grid's drags ask of the panel.

#include "libraryui/LibraryPanel.h"

#include "library/AssetKindRegistry.h"
#include "library/CloudCatalogSource.h"
#include "library/GlobalLibrarySource.h"
#include "library/LibraryItemDelegate.h"
#include "library/LibraryItemRoles.h"
#include "library/LibrarySearch.h"
#include "library/LibraryTypeFilter.h"
#include "libraryui/LibraryGridWidget.h"
#include "render2d/SymbolOutline.h"
#include "render2d/canvas/DragDropTrace.h"
#include "scene/data/Asset.h"
#include "ui/kit/ThemeManager.h"

#include <QComboBox>
#include <QDateTime>
#include <QDrag>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Vorn {

namespace {

const QChar kLibraryPanelGridSeparator(0x1f);

QString libraryPanelGridTooltip(const LibraryItem &item, const LibrarySource *source)
{
    const AssetKind *kind = AssetKindRegistry::instance().find(item.kind);
    QString text = item.name;
    text += QStringLiteral("\nType: %1    Source: %2").arg(kind ? kind->caption : item.kind, source->displayName());
    if (!item.folder.isEmpty())
        text += QStringLiteral("\nFolder: %1").arg(item.folder);
    if (!item.tags.isEmpty())
        text += QStringLiteral("\nTags: ") + item.tags.join(QStringLiteral(", "));
    text += QStringLiteral("\nIn document: %1").arg(quint32(item.useCount));
    if (item.modified != 0)
        text += QStringLiteral("\nModified: %1")
                    .arg(QDateTime::fromSecsSinceEpoch(qint64(item.modified)).toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    return text;
}

bool libraryPanelGridNameLess(const LibraryItem &a, const LibraryItem &b)
{
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
}

// What a tile shows, for finding it again among new tiles: the item of a
// source, or a folder.
QString libraryPanelGridTileKey(const QListWidgetItem *tile)
{
    const bool folder = tile->data(FolderTileRole).toBool();
    return tile->data(SourceIdRole).toString() + kLibraryPanelGridSeparator
           + (folder ? QStringLiteral("folder:") + tile->data(FolderRole).toString()
                     : QStringLiteral("item:") + tile->data(ItemIdRole).toString());
}

} // namespace

QList<LibraryItem> LibraryPanel::allItemsOf(LibrarySource *source) const
{
    QList<LibraryItem> all;
    if (!source)
        return all;
    QStringList paths = source->folders();
    paths.prepend(QString());
    for (const QString &path : std::as_const(paths))
        all.append(source->items(path));
    return all;
}

QList<LibraryItem> LibraryPanel::collectItems() const
{
    QList<LibraryItem> result;
    LibrarySource *source = currentSource();
    if (!source)
        return result;
    const QString text = m_searchField ? m_searchField->text().trimmed() : QString();
    const LibrarySearchQuery query = parseLibrarySearch(text);
    QList<LibraryItem> candidates;
    if (text.isEmpty()) {
        candidates = source->items(currentFolder());
    } else {
        const int scope = m_scopeBox ? m_scopeBox->currentData().toInt() : int(ThisSource);
        if (scope == ThisFolder) {
            candidates = source->items(currentFolder());
        } else if (scope == AllSources) {
            for (LibrarySource *each : m_sources)
                candidates.append(allItemsOf(each));
        } else {
            candidates = allItemsOf(source);
        }
    }
    const AssetKindRegistry &kinds = AssetKindRegistry::instance();
    for (const LibraryItem &item : std::as_const(candidates)) {
        if (!passesFilters(item))
            continue;
        const AssetKind *kind = kinds.find(item.kind);
        if (query.matches(item, kind ? kind->caption : QString()))
            result.append(item);
    }
    return result;
}

void LibraryPanel::populateGrid()
{
    if (!m_grid)
        return;
    // The tiles are made anew; the items the user had selected stay selected
    // where they are shown again (a source's change must not cost a
    // multi-selection the next action was meant for).
    QSet<QString> selectedKeys;
    QString currentKey;
    for (const QListWidgetItem *tile : m_grid->selectedItems())
        selectedKeys.insert(libraryPanelGridTileKey(tile));
    if (const QListWidgetItem *tile = m_grid->currentItem(); tile && tile->isSelected())
        currentKey = libraryPanelGridTileKey(tile);
    fillGrid();
    if (selectedKeys.isEmpty())
        return;
    QListWidgetItem *current = nullptr;
    for (int row = 0; row < m_grid->count(); ++row) {
        QListWidgetItem *tile = m_grid->item(row);
        if (!(tile->flags() & Qt::ItemIsSelectable))
            continue;
        const QString key = libraryPanelGridTileKey(tile);
        if (!selectedKeys.contains(key))
            continue;
        if (key == currentKey)
            current = tile;
        tile->setSelected(true);
    }
    if (current)
        m_grid->setCurrentItem(current, QItemSelectionModel::NoUpdate);
}

void LibraryPanel::fillGrid()
{
    m_thumbnailTimer->stop();
    ++m_populations;
    m_hoveredFolderTile = nullptr;
    m_grid->clear();
    if (m_quickPreview) {
        m_quickPreview->close();
        m_quickPreview = nullptr;
    }
    const QTreeWidgetItem *node = m_tree ? m_tree->currentItem() : nullptr;
    const QString collection = node ? node->data(0, TreeCollectionRole).toString() : QString();
    if (!collection.isEmpty()) {
        QHash<QString, QSet<QString>> groups;
        for (const QString &member : collectionMembers(collection)) {
            const qsizetype split = member.indexOf(kLibraryPanelGridSeparator);
            if (split >= 0)
                groups[member.left(split)].insert(member.mid(split + 1));
        }
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            LibrarySource *source = sourceById(it.key());
            if (!source)
                continue;
            for (const LibraryItem &item : allItemsOf(source)) {
                if (it.value().contains(item.id) && passesFilters(item))
                    addItemTile(item, source);
            }
        }
        updateCountLabel();
        if (!m_thumbnailTimer->isActive())
            m_thumbnailTimer->start();
        return;
    }
    LibrarySource *source = currentSource();
    if (!source) {
        updateCountLabel();
        return;
    }
    const QString folder = currentFolder();
    const QString text = m_searchField ? m_searchField->text().trimmed() : QString();
    const int tileSize = m_delegate ? m_delegate->tileSize() : 76;
    if (text.isEmpty())
        addFolderTiles(source, folder, tileSize);
    QList<LibraryItem> items = collectItems();
    switch (m_sortMode) {
    case ByName:
        std::stable_sort(items.begin(), items.end(), libraryPanelGridNameLess);
        break;
    case ByModified:
        std::stable_sort(items.begin(), items.end(), [](const LibraryItem &a, const LibraryItem &b) {
            if (a.modified != b.modified)
                return a.modified > b.modified;
            return libraryPanelGridNameLess(a, b);
        });
        break;
    case ByUseCount:
        std::stable_sort(items.begin(), items.end(), [](const LibraryItem &a, const LibraryItem &b) {
            if (quint32(a.useCount) != quint32(b.useCount))
                return quint32(a.useCount) > quint32(b.useCount);
            return libraryPanelGridNameLess(a, b);
        });
        break;
    }
    const QString currentId = source->id();
    int catalogMatches = 0;
    for (const LibraryItem &item : std::as_const(items)) {
        LibrarySource *owner = item.sourceId == currentId ? source : sourceById(item.sourceId);
        if (!owner)
            continue;
        addItemTile(item, owner);
        if (m_catalogSource && item.sourceId == m_catalogSource->id())
            ++catalogMatches;
    }
    if (m_catalogSource && !text.isEmpty() && catalogMatches <= 4
        && ((m_scopeBox && m_scopeBox->currentData().toInt() == AllSources) || source == m_catalogSource)) {
        auto *request = new QListWidgetItem(tr("Request \u201c%1\u201d").arg(text), m_grid);
        request->setToolTip(tr("Can't find it? Ask for \u201c%1\u201d to be added to the Vorn Library.\nClick to send a request.").arg(text));
        request->setData(RequestTileRole, true);
        request->setData(FolderRole, text);
        request->setFlags(Qt::ItemIsEnabled);
    }
    updateCountLabel();
    if (!m_thumbnailTimer->isActive())
        m_thumbnailTimer->start();
}

void LibraryPanel::addFolderTiles(LibrarySource *source, const QString &folder, int tileSize)
{
    for (const QString &path : childFolders(source, folder)) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString label = slash < 0 ? path : path.mid(slash + 1);
        auto *tile = new QListWidgetItem(label, m_grid);
        tile->setToolTip(label);
        tile->setData(FolderTileRole, true);
        tile->setData(SourceIdRole, source->id());
        tile->setData(FolderRole, path);
        const QColor colour = source->folderColour(path);
        if (colour.isValid())
            tile->setData(FolderColourRole, colour);
        QVariantList previews;
        for (const LibraryItem &item : source->itemsSortedByName(path, 3)) {
            const QPixmap pixmap = cachedThumbnail(source, source->id(), item.id, tileSize);
            if (!pixmap.isNull())
                previews.append(pixmap);
        }
        if (!previews.isEmpty())
            tile->setData(FolderPreviewsRole, previews);
    }
}

QListWidgetItem *LibraryPanel::addItemTile(const LibraryItem &item, LibrarySource *source)
{
    const AssetKindRegistry &kinds = AssetKindRegistry::instance();
    auto *tile = new QListWidgetItem(item.name, m_grid);
    tile->setData(ItemIdRole, item.id);
    tile->setData(SourceIdRole, source->id());
    tile->setData(KindRole, item.kind);
    tile->setData(FolderRole, item.folder);
    tile->setData(ColourRole, item.colour.isValid() ? item.colour : kinds.colour(item.kind));
    tile->setData(KindIconRole, kinds.icon(item.kind));
    tile->setData(TagsRole, item.tags);
    tile->setData(UseCountRole, quint32(item.useCount));
    tile->setToolTip(libraryPanelGridTooltip(item, source));
    return tile;
}

void LibraryPanel::updateCountLabel()
{
    if (!m_countLabel)
        return;
    int count = 0;
    int selected = 0;
    for (int i = 0; i < m_grid->count(); ++i) {
        const QListWidgetItem *tile = m_grid->item(i);
        if (tile->data(FolderTileRole).toBool() || tile->data(RequestTileRole).toBool())
            continue;
        ++count;
        if (tile->isSelected())
            ++selected;
    }
    m_countLabel->setText(selected > 0 ? tr("%1 items (%2 selected)").arg(count).arg(selected) : tr("%1 items").arg(count));
}

QPixmap LibraryPanel::cachedThumbnail(LibrarySource *source, const QString &sourceId, const QString &itemId, int size) const
{
    const QString key = QStringLiteral("vorn-lib|%1|%2|%3|%4").arg(m_thumbnailGeneration).arg(sourceId, itemId).arg(size);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    ++m_thumbnailRequests;
    pixmap = source->thumbnail(itemId, size);
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void LibraryPanel::loadThumbnailBatch()
{
    if (!m_grid || !m_delegate)
        return;
    const int size = m_delegate->tileSize();
    const int middle = (m_grid->viewport()->height() - 1) / 2;
    QList<QPair<int, QListWidgetItem *>> candidates;
    for (int i = 0; i < m_grid->count(); ++i) {
        QListWidgetItem *tile = m_grid->item(i);
        if (tile->data(FolderTileRole).toBool() || tile->data(RequestTileRole).toBool())
            continue;
        const QVariant decoration = tile->data(Qt::DecorationRole);
        if (decoration.canConvert<QPixmap>() && !decoration.value<QPixmap>().isNull())
            continue;
        const QRect rect = m_grid->visualItemRect(tile);
        candidates.append({std::abs((rect.top() + rect.bottom()) / 2 - middle), tile});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    const int batch = int(std::min<qsizetype>(candidates.size(), 20));
    const quint64 population = m_populations;
    for (int i = 0; i < batch && population == m_populations; ++i) {
        QListWidgetItem *tile = candidates.at(i).second;
        const QString sourceId = tile->data(SourceIdRole).toString();
        LibrarySource *source = sourceById(sourceId);
        if (!source)
            continue;
        const QPixmap pixmap = cachedThumbnail(source, sourceId, tile->data(ItemIdRole).toString(), size);
        if (!pixmap.isNull() && population == m_populations)
            tile->setData(Qt::DecorationRole, pixmap);
    }
    if (candidates.size() > 20 && population == m_populations)
        m_thumbnailTimer->start();
}

void LibraryPanel::toggleQuickPreview()
{
    if (m_quickPreview) {
        m_quickPreview->close();
        m_quickPreview = nullptr;
        return;
    }
    QListWidgetItem *tile = m_grid->currentItem();
    if (!tile || tile->data(FolderTileRole).toBool() || tile->data(RequestTileRole).toBool())
        return;
    LibrarySource *source = sourceById(tile->data(SourceIdRole).toString());
    if (!source)
        return;
    QPixmap picture = source->thumbnail(tile->data(ItemIdRole).toString(), 384);
    if (picture.isNull())
        picture = tile->data(Qt::DecorationRole).value<QPixmap>();
    auto *popup = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    popup->setAttribute(Qt::WA_ShowWithoutActivating);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("library-quick-preview"));
    const UiTheme::Palette &theme = ThemeManager::instance()->palette;
    popup->setStyleSheet(QStringLiteral("QWidget { background: %1; border: 1px solid %2; }QLabel { border: none; color: %3; }")
                             .arg(ThemeManager::cssRgba(theme.baseBackground), ThemeManager::cssRgba(theme.borderColor),
                                  ThemeManager::cssRgba(theme.panelText)));
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    auto *image = new QLabel(popup);
    image->setAlignment(Qt::AlignCenter);
    if (picture.isNull())
        image->setText(tr("(no preview)"));
    else
        image->setPixmap(picture.scaled(384, 384, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(image);
    auto *text = new QLabel(tile->toolTip(), popup);
    text->setObjectName(QStringLiteral("vorn-small-label"));
    layout->addWidget(text);
    popup->adjustSize();
    const QPoint centre = m_grid->viewport()->mapToGlobal(
        QPoint((m_grid->viewport()->width() - 1) / 2, (m_grid->viewport()->height() - 1) / 2));
    popup->move(centre - QPoint(popup->width() / 2, popup->height() / 2));
    popup->show();
    m_quickPreview = popup;
}

QByteArray LibraryPanel::draggedItemPreview(const QString &sourceId, const QString &itemId) const
{
    LibrarySource *source = sourceById(sourceId);
    if (!source) {
        dragdrop::traceNote(QStringLiteral("draggedItemPreview: no source matched id ") + sourceId);
        return QByteArray();
    }
    const QList<SymbolOutlineShape> shapes = source->previewPaths(itemId);
    return shapes.isEmpty() ? QByteArray() : writeSymbolOutlineShapes(shapes);
}

void LibraryPanel::bindGridCallbacks()
{
    m_grid->symbolIdFor = [this](const QString &sourceId, const QString &itemId) -> QString {
        if (!m_document)
            return QString();
        LibrarySource *source = sourceById(sourceId);
        if (source && source == m_userLibrarySource) {
            if (Asset *asset = m_userLibrarySource->ensureGdtfAsset(itemId, m_document))
                return asset->id().toString();
        }
        return QString();
    };
    m_grid->previewFor = [this](const QString &sourceId, const QString &itemId) {
        return draggedItemPreview(sourceId, itemId);
    };
    m_grid->onPrefetch = [this](const QString &sourceId, const QStringList &ids) {
        if (m_catalogSource && sourceId == m_catalogSource->id()) {
            for (const QString &id : ids)
                m_catalogSource->startDownload(id);
        }
    };
    m_grid->isCatalogSource = [this](const QString &sourceId) {
        return m_catalogSource && sourceId == m_catalogSource->id();
    };
    m_grid->onDragStarted = [this](const QString &sourceId) { beginDragHover(sourceId); };
    m_grid->onDragFinished = [this](const QString &sourceId, const QStringList &ids) {
        m_catalogDrag = nullptr;
        if (m_dragGhost)
            m_dragGhost->hide();
        dropOnHoverTarget(sourceId, ids);
    };
    m_grid->onCatalogDrag = [this](QDrag *drag, const QString &sourceId, const QString &itemId, const QPixmap &pixmap) {
        beginCatalogDrag(drag, sourceId, itemId, pixmap);
    };
}

} // namespace Vorn
