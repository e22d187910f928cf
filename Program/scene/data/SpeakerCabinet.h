#pragma once

#include "scene/data/SpeakerProfile.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

class EquipmentObject;

// CabinetPose: places one cabinet body. A body point p goes to
// (c*dx + s*dz, dy, c*dz - s*dx) + offset with d = p - pivot, c = cos(angle),
// s = sin(angle): a turn about an axis parallel to Y through the pivot (a
// positive angle tips the front, +X, down), then the pivot put on the offset.
struct CabinetPose
{
    double angle = 0.0;
    glm::dvec3 pivot{0.0, 0.0, 0.0};
    glm::dvec3 offset{0.0, 0.0, 0.0};

    glm::dvec3 map(const glm::dvec3 &point) const;
};

// speakerCabinetSpec: the cabinet read back from a speaker equipment: kind,
// family and the four sizes (width 10000, height 3500, rear height = height,
// depth 5000 where missing or not above 1e-9); the profile defaults otherwise.
// A null equipment gives the defaults.
SpeakerProfile speakerCabinetSpec(const EquipmentObject *equipment);

// speakerCabinetMesh: appends the body (36 triangle points, 24 edge points) in
// body coordinates (X -depth/2 rear .. +depth/2 front, Y across, Z up from the
// bottom of the front face; the rear face min(h, max(rearHeight, 0)) high and
// centred on the front face) mapped through the pose.
void speakerCabinetMesh(const SpeakerProfile &cabinet, const CabinetPose &pose, std::vector<glm::dvec3> &triangles,
                        std::vector<glm::dvec3> &edges);

} // namespace Vorn
