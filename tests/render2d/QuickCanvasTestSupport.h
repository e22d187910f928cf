#pragma once

// Helpers of the Qt Quick canvas tests: an item whose protected scene-graph
// and input entry points are callable, and renderables made by hand.

#include "render2d/QuickCanvasItem.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"

#include <QPainterPath>
#include <QSGNode>

namespace QuickCanvasTest {

class Item : public Vorn::QuickCanvasItem
{
public:
    using QuickCanvasItem::hoverMoveEvent;
    using QuickCanvasItem::mouseMoveEvent;
    using QuickCanvasItem::mousePressEvent;
    using QuickCanvasItem::mouseReleaseEvent;
    using QuickCanvasItem::updatePaintNode;
    using QuickCanvasItem::wheelEvent;

    // frame: one synchronisation as the render thread would run it.
    QSGNode *frame() { return root = updatePaintNode(root, nullptr); }
    ~Item() override { delete root; }

    QSGNode *root = nullptr;
};

// addShape: a rectangle with a solid fill of fillColour (none when invalid)
// and, when strokeColour is valid, a stroke.
inline Vorn::Renderable2D *addShape(Vorn::Scene2DRenderer &renderer, const QRectF &rect, double z,
                                    const QColor &fillColour, const QColor &strokeColour = QColor())
{
    const Vorn::UniqueId id = Vorn::UniqueId::create();
    Vorn::Renderable2D *r = renderer.getRenderable(id, true);
    QPainterPath path;
    path.addRect(rect);
    r->setPath(path);
    r->fillMode = fillColour.isValid() ? 1 : 0;
    r->fillColor = fillColour;
    r->strokeEnabled = strokeColour.isValid();
    r->strokeColor = strokeColour;
    r->z = z;
    renderer.renderableChanged(id);
    return r;
}

} // namespace QuickCanvasTest
