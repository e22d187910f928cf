#pragma once

#include "scene/data/RigDropTarget.h"
#include "scene/data/UniqueId.h"

#include <QPointF>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Vorn {

// ReshapeGestureKind: what a pressed reshape grip edits.
enum class ReshapeGestureKind { None, Vertex, Edge, Height, SoftGoodsEnd, ConnectionPoint };

// ReshapeGesture: the state of one grip drag in the 3D view, from the press
// that arms it to the release or cancel that resets it. The undo step opens
// only at the first drag step that changes the document (stepOpen), so that
// a press without movement leaves no trace. World coordinates, Z up.
struct ReshapeGesture
{
    ReshapeGestureKind kind = ReshapeGestureKind::None;
    int grip = -1;
    bool stepOpen = false;
    glm::dvec3 planePoint{0.0};
    glm::dvec3 planeNormal{0.0, 0.0, 1.0};
    glm::dmat4 worldToLocal{1.0};
    QPointF pressPoint;
    QPointF pressVertex;
    QPointF pressEdgeStart;
    QPointF pressEdgeEnd;
    QPointF fixedEnd;
    RigDropTarget lastDropTarget;
    glm::dvec3 heightAxisPoint{0.0};
    glm::dvec3 heightAxisDirection{0.0, 0.0, 1.0};
    double pressHeight = 0.0;
    double pressAxisParameter = 0.0;
    UniqueId connectionOwner;
    int connectionEnd = -1;
    int attachMode = 1;
    glm::dvec3 lastRayOrigin{0.0};
    glm::dvec3 lastRayDirection{0.0, 0.0, -1.0};

    [[nodiscard]] bool armed() const { return kind != ReshapeGestureKind::None; }
    // reset: back to idle; the last drop target is kept unless asked.
    void reset(bool keepDropTarget)
    {
        const RigDropTarget kept = lastDropTarget;
        *this = ReshapeGesture();
        if (keepDropTarget)
            lastDropTarget = kept;
    }
};

} // namespace Vorn
