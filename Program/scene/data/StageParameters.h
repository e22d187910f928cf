#pragma once

#include <QList>
#include <QPointF>

namespace Vorn {

// StageParameters: what the deck builders need to build one stage piece. Lengths
// in scene units; the outline is closed, centred on the piece's origin, without
// the first point repeated.
struct StageParameters
{
    QList<QPointF> outline;
    double height = 6000.0;          // top of the deck above the floor
    double deckThickness = 500.0;
    bool legs = true;
    double legSpacing = 12000.0;     // largest distance between legs
    double legDiameter = 483.0;
    bool railingFront = false;
    bool railingBack = false;
    bool railingLeft = false;
    bool railingRight = false;
    double railingHeight = 11000.0;  // above the deck top
    double railingTubeDiameter = 420.0;
    double railingPostSpacing = 15000.0;
    double railingInset = 500.0;     // railing line inside the deck edge
    bool facade = false;
    double facadeThickness = 180.0;
};

} // namespace Vorn
