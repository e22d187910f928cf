#pragma once

#include <QPointF>

namespace Vorn {

class DimensionObject;

// dimensionLabelPosition: where a dimension's text label sits on the plan (scene
// x and y), the grab point of the label for the select tool and the measuring
// point of the DWG import. The label's world position, through all its parents;
// the dimension's own when it has no text label. Only reads.
QPointF dimensionLabelPosition(const DimensionObject &dimension);

} // namespace Vorn
