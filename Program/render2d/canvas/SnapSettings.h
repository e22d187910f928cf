#pragma once

#include "render2d/canvas/AcquiredPointList.h"

#include <QPointF>

namespace Vorn {

// SnapSettings: one canvas view's snapping switches and strengths (the user's
// preferences, copied in and out by the main window), its acquired inference
// points and the reference point that the pointer handling sets before every
// move while a tool is active.
struct SnapSettings
{
    bool enabled = false;
    bool endpoints = true;
    bool intersections = true;
    bool midpoints = true;
    bool onLine = true;
    bool axisExtensions = true;
    double endpointStrength = 100.0;
    double intersectionStrength = 80.0;
    double midpointStrength = 50.0;
    double onLineStrength = 2.0;
    AcquiredPointList acquired;
    bool hasReference = false;
    QPointF reference{0.0, 0.0};
    double referenceStrength = 0.0;
};

} // namespace Vorn
