#pragma once

#include "scene/data/StageParameters.h"

#include <QList>
#include <QPointF>
#include <QRectF>

namespace Vorn {

class EquipmentObject;

// The plan footprints of equipment and the build record of stage pieces, read
// from an equipment object's kind (the name of its object type, compared exactly)
// and parameters. A number parameter that is missing, of another kind, NaN or
// not above 1e-9 reads as the default.

// equipmentFootprint: the local footprint rectangle: the bounding box of an
// explicit "footprint" outline of three or more points, else the rectangle of
// the kind ("Straight Truss", "Lighting Position (Pipe)", "Stage Deck",
// "Speaker", "Speaker Array", "Lighting Device", "Hoist"); (0, 0, 0, 0) for any
// other kind and for null.
QRectF equipmentFootprint(const EquipmentObject *equipment);

// stageDeckFootprint: the plan outline of a stage deck: the explicit outline of
// three or more points, else for the kind "Stage Deck" the deck outline of its
// shape, width and depth; empty otherwise.
QList<QPointF> stageDeckFootprint(const EquipmentObject *equipment, int segments);

// stageParameters: the build record of a stage piece (outline with 64 segments,
// the deck parameters with their defaults, the fixed tube and panel sizes).
StageParameters stageParameters(const EquipmentObject *equipment);

} // namespace Vorn
