#pragma once

#include "scene/data/TitleBlockSlot.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace Vorn {

// PartExtent: a title-block part's size for the slot solver, in millimetres:
// its natural content box, the offset from the box's top-left corner to the
// part's origin (the point an anchor pins), its minimum size when stretched and
// whether it may stretch across or down.
struct PartExtent
{
    double width = -1.0;
    double height = -1.0;
    double originX = 0.0;
    double originY = 0.0;
    double minWidth = -1.0;
    double minHeight = -1.0;
    bool stretchX = false;
    bool stretchY = false;
};

// SlotWarning: one problem the solver met: the slot's id, a code (0 later
// slot, 1 itself, 2 unknown or unplaced slot, 3 no part, 4 below minimum,
// 5 not stretchable, 6 empty fill span) and the message shown.
struct SlotWarning
{
    QString slotId;
    int code = 0;
    QString message;
};

struct SolvedSlot
{
    QString id;
    QRectF rect{0.0, 0.0, 0.0, 0.0};
    bool placed = false;
};

struct LayoutSolution
{
    QList<SolvedSlot> solvedSlots; // "slots" is a Qt keyword
    QList<SlotWarning> warnings;
};

// solveTitleBlockLayout: one rectangle per slot (millimetres, x right, y down)
// in the printable frame of a sheet: slots are solved in list order, each
// pinned by its anchor (the frame or an earlier slot) or, in fill mode,
// stretched between two edges. Pure: reads and changes nothing else; never fails.
LayoutSolution solveTitleBlockLayout(const QRectF &frame, const QList<TitleBlockSlot> &slotList,
                                     const QList<PartExtent> &extents);

} // namespace Vorn
