#include "scene/data/SpeakerCabinet.h"

#include "scene/data/EquipmentObject.h"
#include "scene/data/ProceduralMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vorn {

glm::dvec3 CabinetPose::map(const glm::dvec3 &point) const
{
    const glm::dvec3 d = point - pivot;
    const double c = std::cos(angle), s = std::sin(angle);
    return glm::dvec3(c * d.x + s * d.z, d.y, c * d.z - s * d.x) + offset;
}

SpeakerProfile speakerCabinetSpec(const EquipmentObject *equipment)
{
    SpeakerProfile cabinet;
    if (!equipment)
        return cabinet;
    cabinet.cabinetKind = speakerCabinetKindFromLabel(equipment->stringParameter(QStringLiteral("cabinetKind")));
    cabinet.family = equipment->stringParameter(QStringLiteral("family"));
    cabinet.width = equipment->numberParameter(QStringLiteral("width"), 10000.0);
    cabinet.height = equipment->numberParameter(QStringLiteral("height"), 3500.0);
    cabinet.rearHeight = equipment->numberParameter(QStringLiteral("rearHeight"), cabinet.height);
    cabinet.depth = equipment->numberParameter(QStringLiteral("depth"), 5000.0);
    return cabinet;
}

void speakerCabinetMesh(const SpeakerProfile &cabinet, const CabinetPose &pose, std::vector<glm::dvec3> &triangles,
                        std::vector<glm::dvec3> &edges)
{
    const double h = cabinet.height;
    const double r = std::min(h, std::max(cabinet.rearHeight, 0.0));
    const double e = (h - r) / 2.0;
    const double x = cabinet.depth / 2.0;
    const double y = cabinet.width / 2.0;
    const std::array<glm::dvec3, 8> corners = {
        pose.map({-x, -y, e}), pose.map({x, -y, 0.0}), pose.map({x, y, 0.0}), pose.map({-x, y, e}),
        pose.map({-x, -y, e + r}), pose.map({x, -y, h}), pose.map({x, y, h}), pose.map({-x, y, e + r}),
    };
    appendBoxMesh(corners, triangles, edges);
}

} // namespace Vorn
