#pragma once

#include "scene/data/LeaderSettings.h"
#include "scene/data/UniqueId.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace Vorn {

class Scene2DRenderer;

// LeaderPathInput: what a leader is drawn between: the point on the object,
// the tag's rectangle and centre, and the marker size to use when the style
// gives none (0: the marker's own default).
struct LeaderPathInput
{
    QPointF objectEnd;
    QRectF tagRect;
    QPointF tagCentre;
    double fallbackMarkerSize = 0.0;
};

// LeaderPathGeometry: a leader as drawn: the stroked line (with open markers)
// and the filled markers; `empty` when there is nothing to draw.
struct LeaderPathGeometry
{
    QPainterPath line;
    QPainterPath marker;
    bool empty = true;
};

// buildLeaderPath: the leader from the object end to the tag: it starts
// "ObjectGap" away from the object, ends on the tag's edge (or at its centre
// for tag attachment 1), runs straight, with an elbow level with the tag, or
// as a curve, and carries the style's end markers. Automatic hiding hides a
// leader whose object end lies inside the tag. Never fails: degenerate input
// gives an empty geometry.
LeaderPathGeometry buildLeaderPath(const LeaderSettings &style, const LeaderPathInput &input);

// LeaderGeometryCache: the leaders last drawn, by the id of the object they
// belong to (process-wide, GUI thread only); hit tests and exports read them.
class LeaderGeometryCache
{
public:
    static void store(const UniqueId &id, const LeaderPathGeometry &geometry);
    static void remove(const UniqueId &id);
    static const LeaderPathGeometry *find(const UniqueId &id);
};

// publishLeaderRenderables: makes the line renderable (the owner's id XOR
// 0x1ead5701: stroked, opaque style colour, width at least 0.5, the style's
// dash) and the marker renderable (XOR 0x1ead5702: filled opaque) of a
// leader, both neither picked nor snapped nor outlined when selected and
// left out of the 3D view's mirror of the canvas; every id of `ids` not made
// again is removed, and `ids` becomes the ids made. Without a renderer `ids`
// only becomes empty.
void publishLeaderRenderables(Scene2DRenderer *renderer, const UniqueId &ownerId, const LeaderPathGeometry &geometry,
                              const LeaderSettings &style, QList<UniqueId> &ids);

} // namespace Vorn
