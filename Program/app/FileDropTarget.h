#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace Vorn {

// FileDropTarget: where files from the operating system were dropped: the
// widget under the point and, when that is a drafting canvas (or inside one),
// the point in document coordinates.
struct FileDropTarget
{
    QPointer<QWidget> widget;
    QPointF world;
    bool hasWorld = false;
};

} // namespace Vorn
