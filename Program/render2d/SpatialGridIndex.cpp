#include "render2d/SpatialGridIndex.h"

#include "render2d/GridCoordinates.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

// Closed-interval overlap of two normalised rectangles; any NaN fails.
bool gridRectsOverlap(const QRectF &r, const QRectF &q)
{
    return r.left() <= q.left() + q.width() && q.left() <= r.left() + r.width()
        && r.top() <= q.top() + q.height() && q.top() <= r.top() + r.height();
}

bool gridRectContains(const QRectF &r, const QPointF &p)
{
    return r.left() <= p.x() && p.x() <= r.left() + r.width() && r.top() <= p.y() && p.y() <= r.top() + r.height();
}

bool gridRectHasNaN(const QRectF &r)
{
    return std::isnan(r.x()) || std::isnan(r.y()) || std::isnan(r.width()) || std::isnan(r.height());
}

} // namespace

template <typename Hit>
void SpatialGridIndex::appendHits(const QSet<UniqueId> &ids, const Hit &hit, QList<UniqueId> &result) const
{
    for (const UniqueId &id : ids) {
        const auto stored = m_entryRects.constFind(id);
        if (stored != m_entryRects.constEnd() && hit(stored->normalized()))
            result.append(id);
    }
}

void SpatialGridIndex::setCellSize(double size)
{
    if (!(size > 0.0) || size == m_cellSize)
        return;
    m_cellSize = size;
    m_cells.clear();
    m_entryRects.clear();
    m_oversizedIds.clear();
}

SpatialGridIndex::CellRange SpatialGridIndex::cellRange(const QRectF &rect) const
{
    const QRectF r = rect.normalized();
    CellRange range;
    range.minX = gridIndex(r.left(), m_cellSize);
    range.minY = gridIndex(r.top(), m_cellSize);
    range.maxX = gridIndex(r.left() + r.width(), m_cellSize);
    range.maxY = gridIndex(r.top() + r.height(), m_cellSize);
    return range;
}

bool SpatialGridIndex::rangeIsExact(const QRectF &r) const
{
    return gridIndexFits(r.left(), m_cellSize) && gridIndexFits(r.top(), m_cellSize)
        && gridIndexFits(r.left() + r.width(), m_cellSize)
        && gridIndexFits(r.top() + r.height(), m_cellSize);
}

SpatialGridIndex::Placement SpatialGridIndex::placementOf(const QRectF &rect, const CellRange &range) const
{
    const QRectF r = rect.normalized();
    if (gridRectHasNaN(r))
        return Placement::Nowhere;
    // A finite-looking rectangle whose far cells lie beyond the 32-bit range
    // would collapse into a wrong cell; keep it with the oversized entries,
    // which every query tests exactly.
    if (!rangeIsExact(r))
        return Placement::Oversized;
    return range.cellCount() <= kMaxCellsPerEntry ? Placement::Cells : Placement::Oversized;
}

void SpatialGridIndex::addToCells(const UniqueId &id, const CellRange &range)
{
    if (range.isDegenerate())
        return;
    for (qint64 row = range.minY; row <= range.maxY; ++row) {
        for (qint64 column = range.minX; column <= range.maxX; ++column)
            m_cells[packGridKey(qint32(column), qint32(row))].insert(id);
    }
}

void SpatialGridIndex::removeFromCells(const UniqueId &id, const CellRange &range)
{
    if (range.isDegenerate())
        return;
    for (qint64 row = range.minY; row <= range.maxY; ++row) {
        for (qint64 column = range.minX; column <= range.maxX; ++column) {
            const auto cell = m_cells.find(packGridKey(qint32(column), qint32(row)));
            if (cell == m_cells.end())
                continue;
            cell->remove(id);
            if (cell->isEmpty())
                m_cells.erase(cell);
        }
    }
}

void SpatialGridIndex::insert(const UniqueId &id, const QRectF &rect)
{
    if (m_entryRects.contains(id)) {
        update(id, rect);
        return;
    }
    m_entryRects.insert(id, rect);
    const CellRange range = cellRange(rect);
    switch (placementOf(rect, range)) {
    case Placement::Cells:
        addToCells(id, range);
        break;
    case Placement::Oversized:
        m_oversizedIds.insert(id);
        break;
    case Placement::Nowhere:
        break;
    }
}

void SpatialGridIndex::update(const UniqueId &id, const QRectF &rect)
{
    const auto stored = m_entryRects.find(id);
    if (stored == m_entryRects.end()) {
        insert(id, rect);
        return;
    }
    const bool wasOversized = m_oversizedIds.contains(id);
    const CellRange newRange = cellRange(rect);
    const Placement newPlace = placementOf(rect, newRange);
    if (newPlace == Placement::Oversized && wasOversized) {
        *stored = rect;
        return;
    }

    const CellRange oldRange = cellRange(*stored);
    const bool wasInCells = !wasOversized && placementOf(*stored, oldRange) == Placement::Cells;
    if (wasOversized) {
        m_oversizedIds.remove(id);
        if (newPlace == Placement::Cells)
            addToCells(id, newRange);
    } else if (newPlace != Placement::Oversized) {
        const bool sameCells = wasInCells && newPlace == Placement::Cells && newRange == oldRange;
        if (!sameCells) {
            if (wasInCells)
                removeFromCells(id, oldRange);
            if (newPlace == Placement::Cells)
                addToCells(id, newRange);
        }
    } else {
        if (wasInCells)
            removeFromCells(id, oldRange);
        m_oversizedIds.insert(id);
    }
    *stored = rect;
}

void SpatialGridIndex::remove(const UniqueId &id)
{
    const auto stored = m_entryRects.find(id);
    if (stored == m_entryRects.end())
        return;
    if (!m_oversizedIds.remove(id)) {
        const CellRange range = cellRange(*stored);
        if (placementOf(*stored, range) == Placement::Cells)
            removeFromCells(id, range);
    }
    m_entryRects.erase(stored);
}

void SpatialGridIndex::clear()
{
    m_cells.clear();
    m_entryRects.clear();
    m_oversizedIds.clear();
}

void SpatialGridIndex::reserve(int idCount, int cellCount)
{
    if (idCount > 0 && m_entryRects.size() < idCount && m_entryRects.capacity() < idCount)
        m_entryRects.reserve(idCount);
    if (cellCount > 0 && m_cells.size() < cellCount && m_cells.capacity() < cellCount)
        m_cells.reserve(cellCount);
}

QList<UniqueId> SpatialGridIndex::queryRect(const QRectF &rect) const
{
    QList<UniqueId> result;
    const QRectF q = rect.normalized();
    if (m_entryRects.isEmpty())
        return result;

    const CellRange range = cellRange(q);
    const bool walkCells = rangeIsExact(q) && !range.isDegenerate() && range.cellCount() > 0
        && range.cellCount() <= qint64(m_entryRects.size());
    if (walkCells) {
        QSet<UniqueId> reported;
        for (qint64 row = range.minY; row <= range.maxY; ++row) {
            for (qint64 column = range.minX; column <= range.maxX; ++column) {
                const auto cell = m_cells.constFind(packGridKey(qint32(column), qint32(row)));
                if (cell == m_cells.constEnd())
                    continue;
                for (const UniqueId &id : *cell) {
                    if (reported.contains(id))
                        continue;
                    const auto stored = m_entryRects.constFind(id);
                    if (stored != m_entryRects.constEnd() && gridRectsOverlap(stored->normalized(), q)) {
                        reported.insert(id);
                        result.append(id);
                    }
                }
            }
        }
        // Oversized entries are in no cell, so they need no reported set.
        appendHits(m_oversizedIds, [&q](const QRectF &r) { return gridRectsOverlap(r, q); }, result);
        return result;
    }

    // A query wider than the index is cheaper as one pass over the entries.
    result.reserve(m_entryRects.size());
    for (auto it = m_entryRects.constBegin(); it != m_entryRects.constEnd(); ++it) {
        if (gridRectsOverlap(it.value().normalized(), q))
            result.append(it.key());
    }
    return result;
}

QList<UniqueId> SpatialGridIndex::queryPoint(const QPointF &point) const
{
    QList<UniqueId> result;
    const auto contains = [&point](const QRectF &r) { return gridRectContains(r, point); };
    if (!m_cells.isEmpty()) {
        const auto cell = m_cells.constFind(packGridKey(gridIndex(point.x(), m_cellSize), gridIndex(point.y(), m_cellSize)));
        if (cell != m_cells.constEnd())
            appendHits(*cell, contains, result);
    }
    appendHits(m_oversizedIds, contains, result);
    return result;
}

QList<QPointF> SpatialGridIndex::densestCells(int n) const
{
    QList<QPointF> result;
    if (n <= 0 || m_cells.isEmpty())
        return result;
    std::vector<std::pair<qsizetype, qint64>> counts;
    counts.reserve(size_t(m_cells.size()));
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it)
        counts.emplace_back(it.value().size(), it.key());
    const size_t kept = std::min(size_t(n), counts.size());
    std::partial_sort(counts.begin(), counts.begin() + std::ptrdiff_t(kept), counts.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
    result.reserve(qsizetype(kept));
    for (size_t i = 0; i < kept; ++i) {
        const qint64 key = counts[i].second;
        result.append(QPointF((gridKeyColumn(key) + 0.5) * m_cellSize, (gridKeyRow(key) + 0.5) * m_cellSize));
    }
    return result;
}

SpatialGridIndex::Stats SpatialGridIndex::stats() const
{
    Stats s;
    for (const QSet<UniqueId> &cell : m_cells) {
        const qint32 count = qint32(cell.size());
        s.cellRefs += count;
        s.densestCell = std::max(s.densestCell, count);
    }
    s.distinctCells = qint32(m_cells.size());
    s.oversized = qint32(m_oversizedIds.size());
    return s;
}

} // namespace Vorn
