#include "tools/rigging/SpeakerTool.h"

#include "ops/SpeakerPlacement.h"
#include "scene/data/SpeakerObject.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace Vorn {

SpeakerTool::SpeakerTool(QObject *parent)
    : EquipmentPlacementTool(QStringLiteral("Speaker"), parent)
{
    setText(tr("Speaker"));
    setIconPath(QStringLiteral(":/icons/tools/audio/Speaker.svg"));
    updateShortcutAndToolTip();
}

SpeakerTool::SpeakerTool(const QString &typeName, QObject *parent)
    : EquipmentPlacementTool(typeName, parent)
{
}

SpeakerTool::~SpeakerTool() = default;

void SpeakerTool::setProfile(const SpeakerProfile &profile)
{
    m_profile = profile;
    Q_EMIT cabinetChanged();
    Q_EMIT previewChanged();
}

bool SpeakerTool::acceptsProfile(const SpeakerProfile &) const
{
    return true;
}

bool SpeakerTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *document)
{
    if (!m_profile && event->button() == Qt::LeftButton) {
        Q_EMIT speakerPickerRequested();
        return true;
    }
    return EquipmentPlacementTool::mousePressEvent(event, point, document);
}

bool SpeakerTool::keyPressEvent(QKeyEvent *event, Document *document)
{
    if (event->key() == Qt::Key_Tab && drawingState != Placing) {
        Q_EMIT speakerPickerRequested();
        return true;
    }
    return EquipmentPlacementTool::keyPressEvent(event, document);
}

QPointF SpeakerTool::toCursor(double x, double y) const
{
    return currentPoint + rotateVector(QPointF(x, y));
}

QPainterPath SpeakerTool::previewPath() const
{
    if (!m_profile)
        return EquipmentPlacementTool::previewPath();
    const double d = m_profile->depth;
    const double w = m_profile->width;
    QPainterPath path;
    path.moveTo(toCursor(-d / 2.0, -w / 2.0));
    path.lineTo(toCursor(d / 2.0, -w / 2.0));
    path.lineTo(toCursor(d / 2.0, w / 2.0));
    path.lineTo(toCursor(-d / 2.0, w / 2.0));
    path.closeSubpath();
    const double grille = d / 2.0 - 0.12 * d;
    path.moveTo(toCursor(grille, -w / 2.0));
    path.lineTo(toCursor(grille, w / 2.0));
    const double tip = d / 2.0 - 0.24 * d;
    const double g = std::min(0.3 * d, 0.25 * w);
    path.moveTo(toCursor(tip - g, -g));
    path.lineTo(toCursor(tip, 0.0));
    path.lineTo(toCursor(tip - g, g));
    return path;
}

void SpeakerTool::placePoint(QPointF point, Document *document)
{
    if (document && m_profile) {
        if (SpeakerObject *speaker = Ops::placeSpeaker(document, *m_profile, point, 0.0, placementRotation()))
            Q_EMIT objectInserted(speaker);
    }
    finishObject();
}

QString SpeakerTool::promptText() const
{
    return m_profile ? tr("Place %1").arg(m_profile->name) : tr("Choose a speaker");
}

} // namespace Vorn
