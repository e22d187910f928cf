#pragma once

#include <QByteArray>
#include <QListWidget>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <QMimeData>

#include <functional>
#include <memory>

class QDrag;

namespace Vorn {

// The item grid of the library panel. Drags start here rather than in the
// view, so that they carry the library's own payloads; the panel supplies
// what only it knows through the callbacks.
class LibraryGridWidget : public QListWidget
{
    Q_OBJECT

public:
    using QListWidget::QListWidget;

    std::function<void(const QString &sourceId)> onDragStarted;
    std::function<void(const QString &sourceId, const QStringList &itemIds)> onDragFinished;
    std::function<QString(const QString &sourceId, const QString &itemId)> symbolIdFor;
    std::function<QByteArray(const QString &sourceId, const QString &itemId)> previewFor;
    std::function<void(const QString &sourceId, const QStringList &itemIds)> onPrefetch;
    std::function<void(QDrag *drag, const QString &sourceId, const QString &itemId, const QPixmap &pixmap)> onCatalogDrag;
    // Whether the id is the catalog's, whose items may still be downloading.
    std::function<bool(const QString &sourceId)> isCatalogSource;

    // The payloads of a drag of these tiles (the pressed one first).
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    // Builds the payloads and runs the drag of the pressed tile.
    void beginAssetDrag(QListWidgetItem *pressed);
    // The picture of a drag of `count` tiles.
    QPixmap makeDragPixmap(QListWidgetItem *item, int count) const;

    // The drag last started, for checks: its payloads are copied here before
    // the drag runs.
    QMimeData *lastDragPayload() const { return m_lastPayload.get(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPoint m_pressPosition;
    QListWidgetItem *m_dragItem = nullptr;
    QListWidgetItem *m_deferredClickItem = nullptr;
    std::unique_ptr<QMimeData> m_lastPayload;
};

// The sources tree: it takes drops of library items, which the panel moves
// into the folder marked under the pointer when the drag ends.
class LibraryTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    using QTreeWidget::QTreeWidget;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// Reads "application/x-vorn-library-item": the source id, then one item id a
// line. False when the payload is missing or names no item.
bool parseLibraryItemPayload(const QMimeData *mime, QString *sourceId, QStringList *itemIds);

} // namespace Vorn
