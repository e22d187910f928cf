#pragma once

#include <QStyledItemDelegate>

namespace Vorn {

// LibraryItemDelegate: paints library list entries from their data roles
// (LibraryItemRoles.h): items, folders with preview cards and the request
// entry, as tiles (a picture square above a coloured name band) or as
// one-line rows. A pure painter; colours not given by the data follow the
// current theme at every paint.
class LibraryItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum ViewMode : int { Grid = 0, List = 1 };

    explicit LibraryItemDelegate(QObject *parent = nullptr);

    // Clamped to 32..256.
    void setTileSize(int size);
    int tileSize() const { return m_tileSize; }
    void setViewMode(ViewMode mode) { m_viewMode = mode; }
    ViewMode viewMode() const { return m_viewMode; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintTile(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    ViewMode m_viewMode = Grid;
    int m_tileSize = 76;
};

} // namespace Vorn
