#pragma once

#include "tools/DimensionAttachment.h"

#include <QPointF>

#include <functional>
#include <optional>

namespace Vorn {

class Document;
class Viewport;

// ViewportPickServices: what the sheet viewports (paperwork, above the tools)
// know and the tools need to measure through them. Installed once at start-up;
// until then every viewport counts as showing nothing the tools can reach.
struct ViewportPickServices
{
    // The model point under a sheet point, by the inverse of the viewport's
    // placement, its scale and its model origin; defined outside the frame too.
    // None while the viewport cannot map (it keeps no active visible index).
    std::function<std::optional<QPointF>(const Viewport *, QPointF sheetPoint)> sheetToModel;
    // The viewport's scale value (50 for 1:50).
    std::function<double(const Viewport *)> scaleValue;
    // A viewport whose view kind is "3d" picks in its own 3D view instead.
    std::function<bool(const Viewport *)> shows3D;
    std::function<DimensionAttachment(Viewport *, QPointF sheetPoint, Document *)> pick3D;
};

void setViewportPickServices(ViewportPickServices services);
const ViewportPickServices &viewportPickServices();

// pickThroughViewport: the record for a sheet point in `viewport`. It always
// carries the viewport; nothing more is filled without one, without a document
// or while the viewport cannot map. A 3D viewport picks in its 3D view. A 2D
// one maps the point to the model and takes, among the scene objects of its
// visible-object index, the one whose bounds (grown by 2, or by twice the
// viewport's scale value when that exceeds 1) contain the model point and have
// the smallest area (at least 1; the earlier on a tie).
DimensionAttachment pickThroughViewport(Viewport *viewport, QPointF sheetPoint, Document *document);

// viewportSheetToModel: the model point under a sheet point; the sheet point
// itself when the viewport cannot map.
QPointF viewportSheetToModel(const Viewport *viewport, QPointF sheetPoint);

} // namespace Vorn
