#pragma once

#include "scene/data/SpeakerCabinet.h"
#include "scene/data/SpeakerProfile.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace Vorn {

class EquipmentObject;

// The geometry of a flown line array, in array coordinates: the origin is the
// pickup point (the top centre of the flybar, or of the top cabinet without
// one), X the aim direction, Y across, Z up; the array hangs downward. Every
// cabinet is tilted against the one above it by its splay angle, hinged at the
// front edges.

// SpeakerArrayRequest: what a placement asks for. Angles: top angle in radians
// (positive aims down), splay angles in degrees, one per gap.
struct SpeakerArrayRequest
{
    SpeakerProfile cabinet;
    std::optional<SpeakerProfile> flybar;
    qint32 cabinetCount = 1;
    double topAngle = 0.0;
    QList<double> splayAngles;
};

// SpeakerArraySpec: an array as read back from its equipment.
struct SpeakerArraySpec
{
    SpeakerProfile cabinet;
    SpeakerProfile flybar;
    bool hasFlybar = false;
    qint32 cabinetCount = 0;
    double topAngle = 0.0;
    QList<double> splayAngles; // exactly max(0, cabinetCount - 1) values
};

// SpeakerArrayPoses: the flybar's pose (all zero without a flybar) and one pose
// per cabinet, top cabinet first.
struct SpeakerArrayPoses
{
    CabinetPose flybarPose;
    std::vector<CabinetPose> cabinetPoses;
};

// The most cabinets an array is read with: a damaged count must not build a
// mesh that exhausts memory. Real arrays stay far below it.
inline constexpr qint32 kSpeakerArrayMaxCabinets = 1000;

// speakerArrayLayout: the array as read back from its equipment; all defaults (no flybar,
// no cabinets) for null.
SpeakerArraySpec speakerArrayLayout(const EquipmentObject *equipment);
SpeakerArrayPoses speakerArrayPoses(const SpeakerArraySpec &layout);
// speakerArrayMesh: appends the flybar body and every cabinet body, top down.
void speakerArrayMesh(const SpeakerArraySpec &layout, std::vector<glm::dvec3> &triangles,
                      std::vector<glm::dvec3> &edges);
// speakerArrayBounds: the plan extent of the array seen from above; the
// cabinet's own rectangle when there is neither flybar nor cabinet.
QRectF speakerArrayBounds(const SpeakerArraySpec &layout);
// speakerArrayOutline: per cabinet, top down, the X of the bottom edge of its
// front face: the joints drawn across the plan bounds.
QList<double> speakerArrayOutline(const SpeakerArraySpec &layout);

// parseSplayAngles: the numbers of the text (parts split at commas, semicolons
// and white space, degree signs removed, unreadable parts skipped), padded with
// the last value (0 without any) or cut to `count` values.
QList<double> parseSplayAngles(const QString &text, int count);
// formatSplayAngles: the values with at most four significant digits, joined by ", ".
QString formatSplayAngles(const QList<double> &angles);

} // namespace Vorn
