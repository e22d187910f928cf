#pragma once

#include "app/services/AcquiredPointList.h"

#include <QPointF>

namespace Vorn {

// SnapSettings: the snapping record of a canvas view: six switches, the
// strengths of the snap candidates in the snap engine, the view's acquired
// inference points and the reference point that the pointer handling sets
// before every move while a tool is active. The application settings persist
// the switches and strengths (all but axisExtensions, which starts on at every
// start); each canvas keeps its own copy.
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

    friend bool operator==(const SnapSettings &, const SnapSettings &) = default;
};

} // namespace Vorn
