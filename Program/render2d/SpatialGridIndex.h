#pragma once

#include "scene/data/UniqueId.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>

namespace Vorn {

// SpatialGridIndex: finds renderables by world rectangle and by world point.
// Each entry is an id with the rectangle last given for it, filed under every
// square cell its rectangle touches; an entry that would touch more than 1024
// cells is kept in a separate oversized set that every query scans. Queries
// return candidates whose rectangle overlaps (edges included); callers filter
// further (visibility, exact outline, order). Single-threaded, no locking.
class SpatialGridIndex
{
public:
    // CellRange: inclusive cell columns and rows of a rectangle. Far edges are
    // floored like near ones, so an edge on a cell border reaches into the
    // next cell and a zero-size rectangle occupies one cell. maxX < minX (or
    // maxY < minY) only for coordinates that do not fit: no cell at all.
    struct CellRange
    {
        qint32 minX = 0;
        qint32 minY = 0;
        qint32 maxX = -1;
        qint32 maxY = -1;

        bool isDegenerate() const { return maxX < minX || maxY < minY; }
        qint64 cellCount() const { return (qint64(maxX) - minX + 1) * (qint64(maxY) - minY + 1); }
        friend bool operator==(const CellRange &, const CellRange &) = default;
    };

    struct Stats
    {
        qint64 cellRefs = 0;
        qint32 distinctCells = 0;
        qint32 oversized = 0;
        qint32 densestCell = 0;
    };

    // The most cells an entry may occupy before it is kept as oversized.
    static constexpr qint64 kMaxCellsPerEntry = 1024;

    // setCellSize: ignored for sizes <= 0 or equal to the current one;
    // otherwise the index is emptied (nothing is re-filed).
    void setCellSize(double size);
    double cellSize() const { return m_cellSize; }

    void insert(const UniqueId &id, const QRectF &rect);
    void update(const UniqueId &id, const QRectF &rect);
    void remove(const UniqueId &id);
    void clear();
    void reserve(int idCount, int cellCount);

    [[nodiscard]] QList<UniqueId> queryRect(const QRectF &rect) const;
    [[nodiscard]] QList<UniqueId> queryPoint(const QPointF &point) const;
    // densestCells: centres of up to n fullest cells, fullest first.
    [[nodiscard]] QList<QPointF> densestCells(int n) const;
    [[nodiscard]] Stats stats() const;

    bool isEmpty() const { return m_entryRects.isEmpty(); }
    int size() const { return int(m_entryRects.size()); }
    bool contains(const UniqueId &id) const { return m_entryRects.contains(id); }

    [[nodiscard]] CellRange cellRange(const QRectF &rect) const;
    void addToCells(const UniqueId &id, const CellRange &range);
    void removeFromCells(const UniqueId &id, const CellRange &range);

private:
    // Where an entry is filed: in the cells of its range, in the oversized
    // set, or nowhere (a rectangle with a coordinate that is not a number).
    enum class Placement { Cells, Oversized, Nowhere };
    [[nodiscard]] Placement placementOf(const QRectF &rect, const CellRange &range) const;
    // rangeIsExact: every edge of the (normalised) rectangle has a cell number
    // inside the 32-bit range, so its cell range really covers it.
    [[nodiscard]] bool rangeIsExact(const QRectF &normalized) const;
    // appendHits: appends every id of ids whose stored (normalised) rectangle
    // passes hit.
    template <typename Hit>
    void appendHits(const QSet<UniqueId> &ids, const Hit &hit, QList<UniqueId> &result) const;

    double m_cellSize = 1000.0;
    QHash<qint64, QSet<UniqueId>> m_cells;
    QHash<UniqueId, QRectF> m_entryRects;
    QSet<UniqueId> m_oversizedIds;
};

} // namespace Vorn
