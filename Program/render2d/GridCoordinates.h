#pragma once

#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Vorn {

// gridIndexFits: the cell number of the coordinate lies in the signed 32-bit
// range (false for anything that is not a number).
inline bool gridIndexFits(double coordinate, double cellEdge)
{
    const double q = std::floor(coordinate / cellEdge);
    return q >= double(std::numeric_limits<qint32>::min()) && q <= double(std::numeric_limits<qint32>::max());
}

// gridIndex: the signed 32-bit column (or row) of a world coordinate in a grid
// of square cells of the given edge. Shared by the spatial grid's cells and
// the renderer's screen tiles so both round the same way: floor, never
// truncation, and anything that does not fit 32 bits (or is not a number)
// collapses into the lowest index instead of overflowing.
inline qint32 gridIndex(double coordinate, double cellEdge)
{
    if (!gridIndexFits(coordinate, cellEdge))
        return std::numeric_limits<qint32>::min();
    return qint32(std::floor(coordinate / cellEdge));
}

// packGridKey: column in the high 32 bits, the row's bit pattern in the low 32.
inline qint64 packGridKey(qint32 column, qint32 row)
{
    return qint64((quint64(quint32(column)) << 32) | quint64(quint32(row)));
}

inline qint32 gridKeyColumn(qint64 key) { return qint32(key >> 32); }
inline qint32 gridKeyRow(qint64 key) { return qint32(quint32(quint64(key) & 0xffffffffu)); }

} // namespace Vorn
