#pragma once

#include "tools/DimensionAttachment.h"

#include <QPointF>

#include <glm/vec3.hpp>

namespace Vorn {

class Document;
class Viewport;

// ViewportViewRay: the line of sight through a sheet point of a 3D viewport,
// in model coordinates; not valid for a degenerate frame or camera.
struct ViewportViewRay
{
    glm::dvec3 origin{0.0};
    glm::dvec3 direction{0.0, 0.0, -1.0};
    bool valid = false;
};

// viewportViewRayAt: the ray of the viewport's own camera through the sheet
// point (the inverse of how its picture and line art are projected).
ViewportViewRay viewportViewRayAt(const Viewport *viewport, QPointF sheetPoint);

// pickThroughViewport3D: among the objects a 3D viewport's last render showed,
// the one whose projected bounds (grown by 8) hold the sheet point and cover
// the least area; the record carries the ray's origin as its model point.
DimensionAttachment pickThroughViewport3D(Viewport *viewport, QPointF sheetPoint, Document *document);

// installViewportPick3D: makes the tools' viewport picking reach into 3D
// viewports through pickThroughViewport3D.
void installViewportPick3D();

} // namespace Vorn
