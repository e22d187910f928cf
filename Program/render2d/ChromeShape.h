#pragma once

#include "render2d/Tessellation.h"

#include <QColor>
#include <QList>
#include <QMatrix4x4>
#include <QPainterPath>
#include <QSize>

class QRhiResourceUpdateBatch;

namespace Vorn {

// ChromeShape: one free shape the canvas view hands the renderer for a single
// frame: the grid underneath everything, or interaction chrome on top. Not a
// renderable: no id, no tile, no sorting, no culling.
struct ChromeShape
{
    QPainterPath path;         // world units
    QColor colour;             // stroke colour; fill colour before fillOpacity
    double width = 0.0;        // stroke width in logical pixels; no stroke unless > 0
    bool filled = false;
    double fillOpacity = 1.0;  // multiplies colour's alpha for the fill
    qint32 dash = 0;           // Renderable2D::StrokeDash; only the Qt Quick item draws dashes
};

// ChromeShapeList: one chrome list, in drawing order.
using ChromeShapeList = QList<ChromeShape>;

// ChromeMesh: the CPU geometry of one shape for one frame; shape is borrowed
// from the caller's list for the duration of the frame.
struct ChromeMesh
{
    StencilFillGeometry fill;
    StrokeGeometry stroke;
    const ChromeShape *shape = nullptr;
};

// buildChromeMeshes: tessellates every shape in list order (a stencil fill
// when filled, a stroke when width > 0) and adds the number of meshes with
// fill and with stroke indices to the counters, which size the frame's
// uniform buffer.
[[nodiscard]] QList<ChromeMesh> buildChromeMeshes(const QList<ChromeShape> &shapes, int *fillMeshes,
                                                  int *strokeMeshes);

// ChromeUploadContext: what uploadChrome shares with the frame: the batch,
// the camera matrix, the frame's uniform slot counter (advanced per slot),
// the target size in device pixels and the pixel ratios.
struct ChromeUploadContext
{
    QRhiResourceUpdateBatch *batch = nullptr;
    QMatrix4x4 cameraMatrix;
    qint32 nextSlot = 0;
    QSize targetSize;
    double devicePixelRatio = 1.0;
    double pixelZoom = 1.0; // devicePixelRatio x camera zoom
};

} // namespace Vorn
