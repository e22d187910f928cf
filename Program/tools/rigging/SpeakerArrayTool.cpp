#include "tools/rigging/SpeakerArrayTool.h"

#include "ops/SpeakerPlacement.h"
#include "scene/data/SpeakerArrayLayout.h"
#include "scene/data/SpeakerArrayObject.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Vorn {

SpeakerArrayTool::SpeakerArrayTool(QObject *parent)
    : SpeakerTool(QStringLiteral("Speaker Array"), parent)
{
    setText(tr("Speaker Array"));
    setIconPath(QStringLiteral(":/icons/tools/audio/SpeakerArray.svg"));
    updateShortcutAndToolTip();
}

SpeakerArrayTool::~SpeakerArrayTool() = default;

void SpeakerArrayTool::setFlybarProfile(const std::optional<SpeakerProfile> &flybar)
{
    m_flybar = flybar;
    Q_EMIT previewChanged();
}

QList<ToolNumericOption> SpeakerArrayTool::numericOptions() const
{
    return {ToolNumericOption{QStringLiteral("count"), tr("Cabinets"), 8.0, false, tr("Number of cabinets in the array.")},
            ToolNumericOption{QStringLiteral("splay"), tr("Splay °"), 2.0, false,
                              tr("Splay between every pair of cabinets (snapped to the cabinet's rigging angles). "
                                 "Edit individual gaps afterwards in the Attributes panel.")},
            ToolNumericOption{QStringLiteral("topAngle"), tr("Top Angle °"), 0.0, false,
                              tr("Site angle of the flybar and top cabinet; positive aims down.")},
            ToolNumericOption{QStringLiteral("trim"), tr("Trim Height"), 80000.0, true,
                              tr("Height of the pickup point (flybar top) above the floor.")}};
}

bool SpeakerArrayTool::acceptsProfile(const SpeakerProfile &profile) const
{
    switch (profile.cabinetKind) {
    case SpeakerCabinetKind::LineArray:
        return true;
    case SpeakerCabinetKind::Subwoofer:
        return profile.flyable;
    default:
        return false;
    }
}

double SpeakerArrayTool::snappedSplay() const
{
    const double splay = numericOption(QStringLiteral("splay"));
    if (!profile() || profile()->splayAngles.isEmpty())
        return splay;
    const QList<double> &angles = profile()->splayAngles;
    double best = angles.first();
    for (double angle : angles) {
        if (std::abs(angle - splay) < std::abs(best - splay))
            best = angle;
    }
    return best;
}

SpeakerArrayRequest SpeakerArrayTool::arrayRequest() const
{
    SpeakerArrayRequest request;
    request.cabinet = profile().value_or(SpeakerProfile());
    request.flybar = m_flybar;
    const double count = numericOption(QStringLiteral("count"));
    const double rounded = count < 0.0 ? -std::floor(-count + 0.5) : std::floor(count + 0.5);
    // A damaged or absurd count gives an array the model can still build.
    request.cabinetCount = std::isfinite(rounded) ? qint32(std::clamp(rounded, 1.0, double(kSpeakerArrayMaxCabinets))) : 1;
    const double top = numericOption(QStringLiteral("topAngle"));
    request.topAngle = std::isfinite(top) ? qDegreesToRadians(top) : 0.0;
    const double splay = snappedSplay();
    for (int i = 1; i < request.cabinetCount; ++i)
        request.splayAngles.append(splay);
    return request;
}

QPainterPath SpeakerArrayTool::previewPath() const
{
    if (!profile())
        return SpeakerTool::previewPath();
    const SpeakerArrayRequest request = arrayRequest();
    SpeakerArraySpec spec;
    spec.cabinet = request.cabinet;
    spec.hasFlybar = request.flybar.has_value();
    if (request.flybar)
        spec.flybar = *request.flybar;
    spec.cabinetCount = request.cabinetCount;
    spec.topAngle = request.topAngle;
    spec.splayAngles = request.splayAngles;
    const QRectF bounds = speakerArrayBounds(spec);
    const double x = bounds.x();
    const double y = bounds.y();
    const double w = bounds.width();
    const double h = bounds.height();
    QPainterPath path;
    path.moveTo(toCursor(x, y));
    path.lineTo(toCursor(x + w, y));
    path.lineTo(toCursor(x + w, y + h));
    path.lineTo(toCursor(x, y + h));
    path.closeSubpath();
    for (double outline : speakerArrayOutline(spec)) {
        path.moveTo(toCursor(outline, y));
        path.lineTo(toCursor(outline, y + h));
    }
    const double u = x + w - 0.05 * w;
    const double a = std::min(0.3 * w, 0.25 * h);
    path.moveTo(toCursor(u - a, -a));
    path.lineTo(toCursor(u, 0.0));
    path.lineTo(toCursor(u - a, a));
    return path;
}

void SpeakerArrayTool::placePoint(QPointF point, Document *document)
{
    if (document && profile()) {
        double trim = numericOption(QStringLiteral("trim"));
        if (!std::isfinite(trim))
            trim = 80000.0;
        if (SpeakerArrayObject *array =
                Ops::placeSpeakerArray(document, arrayRequest(), point, trim, placementRotation()))
            Q_EMIT objectInserted(array);
    }
    finishObject();
}

} // namespace Vorn
