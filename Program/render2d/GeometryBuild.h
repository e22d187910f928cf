#pragma once

class QRectF;

namespace Vorn {

class Renderable2D;
class Scene2DRenderer;

// buildCpuGeometry: brings every record of the renderer up to date before a
// frame. First the zoom callbacks of the records whose bounds meet the visible
// world rectangle (touching counts; a rectangle without positive width and
// height limits nothing) run with the device zoom on this thread; then every
// record whose geometryDirty is set is tessellated, on the global thread pool
// for 64 or more of them, and this call blocks until all are done. Returns
// whether anything was tessellated. Runs on the thread that owns the renderer.
bool buildCpuGeometry(Scene2DRenderer &renderer, double zoom, const QRectF &visibleWorld);

// traceTessellation: tessellates one dirty record on this (GUI) thread,
// counted and timed in the renderer's frame statistics and, when the trace
// file is open, bracketed by BEGIN and END lines there. A clean record is left
// alone.
void traceTessellation(Scene2DRenderer &renderer, Renderable2D *r);

} // namespace Vorn
