#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <glm/vec3.hpp>

#include <optional>

namespace Vorn {

class Viewport;

// Where the model lands on a sheet seen through a plan viewport. The viewport's
// source attributes ("SourceScale", "SourceCenter", "Width", "Height",
// "SourceKind") are read by name with their documented defaults, so these
// functions keep working whatever attributes the viewport class registers.
// They never change the viewport.

// projectModelPointToSheet: the sheet point of a model point; none for a null
// viewport, and for a camera ("3d") viewport, whose camera projection is not
// available in the document model.
std::optional<QPointF> projectModelPointToSheet(const Viewport *viewport, const glm::dvec3 &modelPoint);

// projectAngleToSheet: the sheet angle (radians, sheet y down) of the plan
// direction `angle` at the model point; none when either end does not project or
// the step collapses.
std::optional<double> projectAngleToSheet(const Viewport *viewport, const glm::dvec3 &modelPoint, double angle);

// viewportFrameRect: the Width x Height rectangle centred on the viewport's origin,
// in its local coordinates.
QRectF viewportFrameRect(const Viewport *viewport);

// viewportCropPolygon: the crop shape as a local polygon; empty when the viewport
// has no crop shape (crop shapes are edited and stored by the sheet viewports).
QList<QPointF> viewportCropPolygon(const Viewport *viewport);

} // namespace Vorn
