// LibraryPanel: what a drag of items out of the grid does inside the panel.
// While it runs, the folder of the tree or the folder tile under the pointer
// is marked as the place the items would move to; when it ends there, they
// move. A catalog item that is still downloading is followed by a picture of
// its tile until its outline can travel with the drag.

#include "libraryui/LibraryPanel.h"

#include "library/CloudCatalogSource.h"
#include "library/LibraryItemRoles.h"
#include "library/LibrarySource.h"
#include "libraryui/LibraryGridWidget.h"
#include "ui/kit/ThemeManager.h"

#include <QCursor>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

namespace Vorn {

namespace {

// How often the pointer is looked at while a drag runs.
constexpr int kLibraryPanelDragHoverInterval = 30;

const QString kLibraryPanelDragHoverPreviewMime = QStringLiteral("application/x-vorn-library-preview");

} // namespace

void LibraryPanel::ensureDragHoverTimer()
{
    if (m_hoverTimer)
        return;
    m_hoverTimer = new QTimer(this);
    m_hoverTimer->setInterval(kLibraryPanelDragHoverInterval);
    connect(m_hoverTimer, &QTimer::timeout, this, &LibraryPanel::updateDragHover);
}

void LibraryPanel::beginDragHover(const QString &sourceId)
{
    ensureDragHoverTimer();
    m_draggedSourceId = sourceId;
    updateDragHover();
    m_hoverTimer->start();
}

void LibraryPanel::clearHoveredFolderTile()
{
    if (!m_hoveredFolderTile)
        return;
    m_hoveredFolderTile->setData(DropHighlightRole, false);
    m_hoveredFolderTile = nullptr;
    m_grid->viewport()->update();
}

void LibraryPanel::clearHoveredTreeNode()
{
    if (!m_hoveredTreeNode)
        return;
    m_hoveredTreeNode->setData(0, Qt::BackgroundRole, QVariant());
    m_hoveredTreeNode = nullptr;
}

void LibraryPanel::updateDragHover()
{
    const QPoint cursor = QCursor::pos();
    QTreeWidgetItem *treeTarget = nullptr;
    if (m_tree && m_tree->viewport()) {
        const QPoint at = m_tree->viewport()->mapFromGlobal(cursor);
        if (m_tree->viewport()->rect().contains(at)) {
            QTreeWidgetItem *node = m_tree->itemAt(at);
            // Items move only within their own source; any item can join a
            // collection.
            if (node
                && (node->data(0, TreeSourceIdRole).toString() == m_draggedSourceId
                    || !node->data(0, TreeCollectionRole).toString().isEmpty()))
                treeTarget = node;
        }
    }
    if (treeTarget) {
        clearHoveredFolderTile();
        if (treeTarget != m_hoveredTreeNode) {
            clearHoveredTreeNode();
            m_hoveredTreeNode = treeTarget;
            QColor mark = ThemeManager::instance()->palette.accent;
            mark.setAlpha(60);
            m_hoveredTreeNode->setData(0, Qt::BackgroundRole, QBrush(mark));
        }
    } else {
        QListWidgetItem *tile = nullptr;
        if (m_grid && m_grid->viewport()) {
            const QPoint at = m_grid->viewport()->mapFromGlobal(cursor);
            if (m_grid->viewport()->rect().contains(at)) {
                tile = m_grid->itemAt(at);
                if (tile && !tile->data(FolderTileRole).toBool())
                    tile = nullptr;
            }
        }
        if (!tile) {
            clearHoveredFolderTile();
        } else if (tile != m_hoveredFolderTile) {
            clearHoveredFolderTile();
            m_hoveredFolderTile = tile;
            tile->setData(DropHighlightRole, true);
            m_grid->viewport()->update();
        }
        clearHoveredTreeNode();
    }
    if (m_dragGhost && m_dragGhost->isVisible())
        m_dragGhost->move(cursor - QPoint(m_dragGhost->width() / 2, m_dragGhost->height() / 2));
}

void LibraryPanel::endDragHover()
{
    if (m_dragGhost)
        m_dragGhost->hide();
    if (m_hoverTimer)
        m_hoverTimer->stop();
    clearHoveredFolderTile();
    clearHoveredTreeNode();
    m_draggedSourceId.clear();
}

void LibraryPanel::dropOnHoverTarget(const QString &sourceId, const QStringList &itemIds)
{
    // The target is where the drag ended, not where the last tick saw it.
    updateDragHover();
    if (m_hoveredTreeNode) {
        const QString collection = m_hoveredTreeNode->data(0, TreeCollectionRole).toString();
        const QString folder = m_hoveredTreeNode->data(0, TreeFolderPathRole).toString();
        endDragHover();
        if (!collection.isEmpty())
            addToCollection(collection, sourceId, itemIds);
        else
            moveItemsToFolder(sourceId, itemIds, folder);
    } else if (m_hoveredFolderTile) {
        const QString folder = m_hoveredFolderTile->data(FolderRole).toString();
        endDragHover();
        moveItemsToFolder(sourceId, itemIds, folder);
    } else {
        endDragHover();
    }
}

bool LibraryPanel::moveItemsToFolder(const QString &sourceId, const QStringList &itemIds, const QString &folder)
{
    LibrarySource *source = sourceById(sourceId);
    if (!source || !source->isEditable())
        return false;
    // After the drag has returned: moving rebuilds the tree and the grid the
    // drag started from.
    QTimer::singleShot(0, this, [panel = QPointer<LibraryPanel>(this), sourceId, itemIds, folder] {
        if (!panel)
            return;
        if (LibrarySource *owner = panel->sourceById(sourceId)) {
            for (const QString &id : itemIds)
                owner->moveItem(id, folder);
        }
    });
    return true;
}

void LibraryPanel::showDragGhost(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return;
    if (!m_dragGhost) {
        m_dragGhost = new QLabel;
        m_dragGhost->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        m_dragGhost->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_dragGhost->setAttribute(Qt::WA_ShowWithoutActivating);
        m_dragGhost->setAttribute(Qt::WA_TranslucentBackground);
        m_dragGhost->setStyleSheet(QStringLiteral("background: transparent;"));
    }
    m_dragGhost->setPixmap(pixmap);
    const QSizeF size = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    m_dragGhost->resize(size.toSize());
    if (m_dragGhost->isVisible())
        m_dragGhost->move(QCursor::pos() - QPoint(m_dragGhost->width() / 2, m_dragGhost->height() / 2));
    m_dragGhost->show();
    m_dragGhost->raise();
}

void LibraryPanel::beginCatalogDrag(QDrag *drag, const QString &sourceId, const QString &itemId, const QPixmap &pixmap)
{
    if (!m_catalogSource || sourceId != m_catalogSource->id())
        return;
    m_catalogDrag = drag;
    m_catalogDragSourceId = sourceId;
    m_catalogDragItemId = itemId;
    showDragGhost(pixmap);
}

void LibraryPanel::completeCatalogDrag(const QString &itemId, bool ok)
{
    if (!ok || !m_catalogDrag || itemId != m_catalogDragItemId || !m_catalogDrag->mimeData())
        return;
    const QByteArray preview = draggedItemPreview(m_catalogDragSourceId, itemId);
    if (preview.isEmpty())
        return;
    m_catalogDrag->mimeData()->setData(kLibraryPanelDragHoverPreviewMime, preview);
    if (m_dragGhost)
        m_dragGhost->hide();
}

} // namespace Vorn
