#include "scene/data/SpeakerArrayLayout.h"

#include "scene/data/EquipmentObject.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

constexpr double kSpeakerArrayLayoutDegree = std::numbers::pi / 180.0;

// The side profile of a body, as (X, Z) corners at Y 0.
std::array<glm::dvec3, 4> speakerArrayLayoutSideProfile(const SpeakerProfile &body)
{
    const double h = body.height;
    const double r = std::min(h, std::max(body.rearHeight, 0.0));
    const double e = (h - r) / 2.0;
    const double x = body.depth / 2.0;
    return {glm::dvec3(-x, 0.0, e), glm::dvec3(x, 0.0, 0.0), glm::dvec3(x, 0.0, h), glm::dvec3(-x, 0.0, e + r)};
}

} // namespace

QList<double> parseSplayAngles(const QString &text, int count)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QList<double> out;
    for (QString part : text.split(separators, Qt::SkipEmptyParts)) {
        part.remove(QChar(0x00B0));
        bool ok = false;
        const double value = part.toDouble(&ok);
        // "nan" and "inf" read as numbers here; neither is an angle.
        if (ok && std::isfinite(value))
            out.append(value);
    }
    const int wanted = std::max(count, 0);
    while (out.size() < wanted)
        out.append(out.isEmpty() ? 0.0 : out.last());
    out.resize(wanted);
    return out;
}

QString formatSplayAngles(const QList<double> &angles)
{
    QStringList parts;
    for (double angle : angles)
        parts.append(QString::number(angle, 'g', 4));
    return parts.join(QStringLiteral(", "));
}

SpeakerArraySpec speakerArrayLayout(const EquipmentObject *equipment)
{
    SpeakerArraySpec layout;
    if (!equipment)
        return layout;
    layout.cabinet = speakerCabinetSpec(equipment);
    if (const auto *count = dynamic_cast<const AttributeInt *>(equipment->attribute(QStringLiteral("cabinetCount"))))
        layout.cabinetCount = std::clamp(count->get(), 0, kSpeakerArrayMaxCabinets);
    if (const auto *angle = dynamic_cast<const AttributeFloat *>(equipment->attribute(QStringLiteral("topAngle"))))
        layout.topAngle = std::isfinite(angle->get()) ? angle->get() : 0.0;
    layout.splayAngles = parseSplayAngles(equipment->stringParameter(QStringLiteral("splayAngles")),
                                        std::max(0, layout.cabinetCount - 1));
    layout.hasFlybar = !equipment->stringParameter(QStringLiteral("flybarModel")).isEmpty();
    if (layout.hasFlybar) {
        layout.flybar.cabinetKind = SpeakerCabinetKind::Flybar;
        layout.flybar.width = equipment->numberParameter(QStringLiteral("flybarWidth"), layout.cabinet.width);
        layout.flybar.height = equipment->numberParameter(QStringLiteral("flybarHeight"), 800.0);
        layout.flybar.rearHeight = layout.flybar.height;
        layout.flybar.depth = equipment->numberParameter(QStringLiteral("flybarDepth"), layout.cabinet.depth);
    }
    return layout;
}

SpeakerArrayPoses speakerArrayPoses(const SpeakerArraySpec &layout)
{
    SpeakerArrayPoses poses;
    double angle = layout.topAngle;
    glm::dvec3 hangPoint(0.0);
    if (layout.hasFlybar) {
        const double fh = layout.flybar.height;
        poses.flybarPose = CabinetPose{angle, glm::dvec3(0.0, 0.0, fh), glm::dvec3(0.0)};
        hangPoint = poses.flybarPose.map(glm::dvec3(0.0));
    }
    if (layout.cabinetCount <= 0)
        return poses;
    const double h = layout.cabinet.height;
    const double frontX = layout.cabinet.depth / 2.0;
    poses.cabinetPoses.reserve(size_t(layout.cabinetCount));
    poses.cabinetPoses.push_back(CabinetPose{angle, glm::dvec3(0.0, 0.0, h), glm::dvec3(hangPoint.x, 0.0, hangPoint.z)});
    for (int i = 1; i < layout.cabinetCount; ++i) {
        angle += layout.splayAngles.value(i - 1, 0.0) * kSpeakerArrayLayoutDegree;
        const glm::dvec3 hinge = poses.cabinetPoses.back().map(glm::dvec3(frontX, 0.0, 0.0));
        poses.cabinetPoses.push_back(CabinetPose{angle, glm::dvec3(frontX, 0.0, h), hinge});
    }
    return poses;
}

void speakerArrayMesh(const SpeakerArraySpec &layout, std::vector<glm::dvec3> &triangles,
                      std::vector<glm::dvec3> &edges)
{
    const SpeakerArrayPoses poses = speakerArrayPoses(layout);
    triangles.reserve(triangles.size() + 36 * (poses.cabinetPoses.size() + 1));
    edges.reserve(edges.size() + 24 * (poses.cabinetPoses.size() + 1));
    if (layout.hasFlybar)
        speakerCabinetMesh(layout.flybar, poses.flybarPose, triangles, edges);
    for (const CabinetPose &pose : poses.cabinetPoses)
        speakerCabinetMesh(layout.cabinet, pose, triangles, edges);
}

QRectF speakerArrayBounds(const SpeakerArraySpec &layout)
{
    const SpeakerArrayPoses poses = speakerArrayPoses(layout);
    double lo = 0.0, hi = 0.0;
    bool measured = false;
    auto measure = [&](const SpeakerProfile &body, const CabinetPose &pose) {
        for (const glm::dvec3 &corner : speakerArrayLayoutSideProfile(body)) {
            const double x = pose.map(corner).x;
            lo = measured ? std::min(lo, x) : x;
            hi = measured ? std::max(hi, x) : x;
            measured = true;
        }
    };
    if (layout.hasFlybar)
        measure(layout.flybar, poses.flybarPose);
    for (const CabinetPose &pose : poses.cabinetPoses)
        measure(layout.cabinet, pose);
    if (!measured)
        return QRectF(-layout.cabinet.depth / 2.0, -layout.cabinet.width / 2.0, layout.cabinet.depth, layout.cabinet.width);
    const double width = std::max(layout.cabinet.width, layout.hasFlybar ? layout.flybar.width : 0.0);
    return QRectF(lo, -width / 2.0, hi - lo, width);
}

QList<double> speakerArrayOutline(const SpeakerArraySpec &layout)
{
    QList<double> out;
    for (const CabinetPose &pose : speakerArrayPoses(layout).cabinetPoses)
        out.append(pose.map(glm::dvec3(layout.cabinet.depth / 2.0, 0.0, 0.0)).x);
    return out;
}

} // namespace Vorn
