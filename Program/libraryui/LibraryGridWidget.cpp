#include "libraryui/LibraryGridWidget.h"

#include "library/LibraryItemRoles.h"
#include "render2d/canvas/DragDropTrace.h"
#include "ui/kit/ThemeManager.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace Vorn {

namespace {

const QString kLibraryGridItemMime = QStringLiteral("application/x-vorn-library-item");
const QString kLibraryGridAssetMime = QStringLiteral("application/x-vorn-asset-id");
const QString kLibraryGridTitleBlockMime = QStringLiteral("application/x-vorn-title-block-layout");
const QString kLibraryGridSymbolMime = QStringLiteral("application/x-vorn-symbol-id");
const QString kLibraryGridPlaceMime = QStringLiteral("application/x-vorn-library-place");
const QString kLibraryGridPreviewMime = QStringLiteral("application/x-vorn-library-preview");

bool libraryGridIsItemTile(const QListWidgetItem *item)
{
    return item && !item->data(FolderTileRole).toBool() && !item->data(RequestTileRole).toBool();
}

std::unique_ptr<QMimeData> libraryGridCopy(const QMimeData *mime)
{
    auto copy = std::make_unique<QMimeData>();
    for (const QString &format : mime->formats())
        copy->setData(format, mime->data(format));
    return copy;
}

bool libraryGridHasItems(const QMimeData *mime)
{
    QString sourceId;
    QStringList ids;
    return parseLibraryItemPayload(mime, &sourceId, &ids);
}

// Items of the library may be dropped on the tree and the grid.
void libraryGridAcceptItems(QDropEvent *event)
{
    if (libraryGridHasItems(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The drop itself changes nothing: the panel moves the items when the drag
// has returned, to the folder marked under the pointer.
void libraryGridTakeDrop(QDropEvent *event)
{
    if (libraryGridHasItems(event->mimeData())) {
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace

bool parseLibraryItemPayload(const QMimeData *mime, QString *sourceId, QStringList *itemIds)
{
    if (!mime || !mime->hasFormat(kLibraryGridItemMime))
        return false;
    QStringList lines = QString::fromUtf8(mime->data(kLibraryGridItemMime)).split(QLatin1Char('\n'));
    if (lines.size() < 2 || lines.first().isEmpty())
        return false;
    *sourceId = lines.takeFirst();
    lines.removeAll(QString());
    *itemIds = lines;
    return !itemIds->isEmpty();
}

QMimeData *LibraryGridWidget::mimeData(const QList<QListWidgetItem *> &items) const
{
    auto *mime = new QMimeData;
    QString sourceId;
    QStringList ids;
    for (const QListWidgetItem *item : items) {
        if (!item || item->data(FolderTileRole).toBool())
            continue;
        const QString id = item->data(ItemIdRole).toString();
        if (id.isEmpty())
            continue;
        ids.append(id);
        if (sourceId.isEmpty())
            sourceId = item->data(SourceIdRole).toString();
    }
    if (ids.isEmpty())
        return mime;
    mime->setData(kLibraryGridItemMime, (sourceId + QLatin1Char('\n') + ids.join(QLatin1Char('\n'))).toUtf8());
    const QListWidgetItem *first = items.first();
    const QString kind = first->data(KindRole).toString();
    const QString itemId = first->data(ItemIdRole).toString();
    if (kind == QLatin1String("texture"))
        mime->setData(kLibraryGridAssetMime, itemId.toUtf8());
    else if (kind == QLatin1String("title-block"))
        mime->setData(kLibraryGridTitleBlockMime, (sourceId + QLatin1Char('\n') + itemId).toUtf8());
    else if (sourceId == QLatin1String("document"))
        mime->setData(kLibraryGridSymbolMime, itemId.toUtf8());
    else
        mime->setData(kLibraryGridPlaceMime, (sourceId + QLatin1Char('\n') + itemId).toUtf8());
    return mime;
}

void LibraryGridWidget::beginAssetDrag(QListWidgetItem *pressed)
{
    if (!pressed)
        return;
    const QString sourceId = pressed->data(SourceIdRole).toString();
    QList<QListWidgetItem *> dragged;
    if (pressed->isSelected()) {
        dragged.append(pressed);
        for (QListWidgetItem *item : selectedItems()) {
            if (item != pressed && !item->data(FolderTileRole).toBool())
                dragged.append(item);
        }
    } else {
        dragged.append(pressed);
    }
    QStringList ids;
    for (const QListWidgetItem *item : dragged) {
        const QString id = item->data(ItemIdRole).toString();
        if (!id.isEmpty())
            ids.append(id);
    }
    if (!ids.isEmpty() && onPrefetch)
        onPrefetch(sourceId, ids);
    QMimeData *mime = mimeData(dragged);
    if (!mime->hasFormat(kLibraryGridItemMime)) {
        dragdrop::traceNote(QStringLiteral("beginAssetDrag: no canvas MIME built (no draggable items) \u2014 drag aborted"));
        delete mime;
        return;
    }
    if (mime->hasFormat(kLibraryGridPlaceMime) && symbolIdFor) {
        const QString place = QString::fromUtf8(mime->data(kLibraryGridPlaceMime));
        const qsizetype split = place.indexOf(QLatin1Char('\n'));
        if (split > 0) {
            const QString symbol = symbolIdFor(place.left(split), place.mid(split + 1));
            if (!symbol.isEmpty()) {
                mime->removeFormat(kLibraryGridPlaceMime);
                mime->setData(kLibraryGridSymbolMime, symbol.toUtf8());
            }
        }
    }
    if (mime->hasFormat(kLibraryGridPlaceMime) && previewFor && dragged.size() == 1 && !ids.isEmpty()) {
        const QByteArray preview = previewFor(sourceId, ids.first());
        if (!preview.isEmpty())
            mime->setData(kLibraryGridPreviewMime, preview);
    }
    m_lastPayload = libraryGridCopy(mime);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const bool drawsOwnPreview = mime->hasFormat(kLibraryGridSymbolMime) || mime->hasFormat(kLibraryGridPreviewMime);
    // A catalog item still downloading has no outline yet: a picture of its
    // tile follows the pointer until the outline arrives.
    const bool useGhost = isCatalogSource && isCatalogSource(sourceId) && onCatalogDrag && dragged.size() == 1
                          && !ids.isEmpty() && mime->hasFormat(kLibraryGridPlaceMime)
                          && !mime->hasFormat(kLibraryGridPreviewMime);
    if (dragged.size() > 1 || (!drawsOwnPreview && !useGhost)) {
        const QPixmap pixmap = makeDragPixmap(pressed, int(dragged.size()));
        drag->setPixmap(pixmap);
        const QSizeF size = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
        drag->setHotSpot(QPoint(qRound(size.width()) / 2, qRound(size.height()) / 2));
    }
    QPixmap invisible(1, 1);
    invisible.fill(Qt::transparent);
    drag->setDragCursor(invisible, Qt::IgnoreAction);
    drag->setDragCursor(invisible, Qt::MoveAction);
    drag->setDragCursor(invisible, Qt::CopyAction);
    if (useGhost)
        onCatalogDrag(drag, sourceId, ids.first(), makeDragPixmap(pressed, 1));
    if (onDragStarted)
        onDragStarted(sourceId);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    if (!ids.isEmpty() && onDragFinished)
        onDragFinished(sourceId, ids);
}

QPixmap LibraryGridWidget::makeDragPixmap(QListWidgetItem *item, int count) const
{
    const QRect visual = visualItemRect(item);
    const int w = std::max(48, visual.width());
    const int h = std::max(24, visual.height());
    const QSize size = count < 2 ? QSize(w, h) : QSize(w + 6, h + 6);
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap((QSizeF(size) * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(0, 0, w, h);
    option.state |= QStyle::State_Enabled;
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
    const QModelIndex index = indexFromItem(item);
    if (count >= 2) {
        painter.setOpacity(0.5);
        option.rect = QRect(6, 6, w, h);
        itemDelegate()->paint(&painter, option, index);
        painter.setOpacity(1.0);
        option.rect = QRect(0, 0, w, h);
    }
    itemDelegate()->paint(&painter, option, index);
    if (count >= 2) {
        const QColor badge = ThemeManager::instance()->palette.accent;
        const int width = size.width();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(badge);
        const QRect circle(QPoint(width - 19, 1), QPoint(width - 2, 18));
        painter.drawEllipse(circle);
        QFont font = this->font();
        font.setPixelSize(11);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(badge.lightness() < 128 ? Qt::white : Qt::black);
        painter.drawText(circle, Qt::AlignCenter, count >= 100 ? QStringLiteral("99+") : QString::number(count));
    }
    return pixmap;
}

void LibraryGridWidget::mousePressEvent(QMouseEvent *event)
{
    m_deferredClickItem = nullptr;
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->position().toPoint();
        QListWidgetItem *item = itemAt(m_pressPosition);
        m_dragItem = libraryGridIsItemTile(item) ? item : nullptr;
        if (m_dragItem && m_dragItem->isSelected() && selectedItems().size() > 1 && event->modifiers() == Qt::NoModifier) {
            m_deferredClickItem = m_dragItem;
            return;
        }
    }
    QListWidget::mousePressEvent(event);
}

void LibraryGridWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragItem || !(event->buttons() & Qt::LeftButton)) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if ((at - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        QListWidgetItem *pressed = m_dragItem;
        m_dragItem = nullptr;
        m_deferredClickItem = nullptr;
        beginAssetDrag(pressed);
    }
}

void LibraryGridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_deferredClickItem) {
        QListWidgetItem *item = m_deferredClickItem;
        m_deferredClickItem = nullptr;
        m_dragItem = nullptr;
        clearSelection();
        setCurrentItem(item);
        item->setSelected(true);
        return;
    }
    m_dragItem = nullptr;
    QListWidget::mouseReleaseEvent(event);
}

void LibraryGridWidget::dragEnterEvent(QDragEnterEvent *event)
{
    libraryGridAcceptItems(event);
}

void LibraryGridWidget::dragMoveEvent(QDragMoveEvent *event)
{
    libraryGridAcceptItems(event);
}

void LibraryGridWidget::dropEvent(QDropEvent *event)
{
    libraryGridTakeDrop(event);
}

void LibraryTreeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    libraryGridAcceptItems(event);
}

void LibraryTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    libraryGridAcceptItems(event);
}

void LibraryTreeWidget::dropEvent(QDropEvent *event)
{
    libraryGridTakeDrop(event);
}

} // namespace Vorn
