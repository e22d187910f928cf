#pragma once

namespace Vorn {

// SnapSettings: the snapping record of a canvas view: six switches, then the
// weights of the snap candidates in the snap engine. The application settings
// persist it (all but axisExtensions, which starts on at every start); each
// canvas keeps its own copy.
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

    friend bool operator==(const SnapSettings &, const SnapSettings &) = default;
};

} // namespace Vorn
