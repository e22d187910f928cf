#include "tools/rigging/LightingDeviceTool.h"

#include "scene/data/SceneObject.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace Vorn {

LightingDeviceTool::LightingDeviceTool(QObject *parent)
    : EquipmentPlacementTool(QStringLiteral("Lighting Device"), parent)
{
    setText(tr("Lighting Device"));
    setIconPath(QStringLiteral(":/icons/tools/lighting/LightingDevice.svg"));
    updateShortcutAndToolTip();
    m_pickerReminder.setSingleShot(true);
    m_pickerReminder.setInterval(kPickerReminderMs);
    connect(&m_pickerReminder, &QTimer::timeout, this, [this] {
        if (!hasFixture())
            Q_EMIT fixturePickerRequested();
    });
}

LightingDeviceTool::~LightingDeviceTool() = default;

void LightingDeviceTool::setFixture(const QString &sourceId, const QString &itemId, const QString &displayName)
{
    m_sourceId = sourceId;
    m_itemId = itemId;
    m_displayName = displayName;
    m_pickerReminder.stop();
    Q_EMIT fixtureChanged();
    Q_EMIT ghostDiscardRequested();
    Q_EMIT ghostRequested();
}

void LightingDeviceTool::setGhost(SceneObject *ghost, QPointF anchor)
{
    m_ghost = ghost;
    if (m_ghost) {
        m_ghostSnapshot = m_ghost->transformSnapshot();
        m_anchor = anchor;
        m_cursor = anchor;
        if (placementRotation() != 0.0)
            placeGhost(m_cursor);
    }
    Q_EMIT previewChanged();
}

void LightingDeviceTool::clearGhost()
{
    m_ghost.clear();
    Q_EMIT previewChanged();
}

void LightingDeviceTool::refreshGhost(QPointF point)
{
    if (m_ghost)
        placeGhost(point);
}

void LightingDeviceTool::placeGhost(QPointF p)
{
    if (!m_ghost)
        return;
    m_ghost->setLocalTransform(m_ghostSnapshot);
    m_ghost->rotateFrom(m_ghostSnapshot, placementRotation(), m_anchor.x(), m_anchor.y());
    const SceneTransform turned = m_ghost->transformSnapshot();
    m_ghost->translateFrom(turned, p.x() - m_anchor.x(), p.y() - m_anchor.y());
}

void LightingDeviceTool::updateSnapTarget(QPointF q, Document *document)
{
    const std::optional<RigChordHit> hit = m_cache.nearestChord(q, document, 0);
    if (isSnapped()) {
        m_snap = hit;
    } else if (!hit) {
        m_cursor = q;
        placeGhost(q);
        Q_EMIT previewChanged();
        return;
    } else {
        m_snap = hit;
    }
    if (m_snap)
        m_snap->valid = true;
    m_cursor = isSnapped() ? QPointF(m_snap->worldPoint.x, m_snap->worldPoint.y) : q;
    placeGhost(m_cursor);
    Q_EMIT previewChanged();
}

void LightingDeviceTool::activate(Document *document)
{
    EquipmentPlacementTool::activate(document);
    m_pickerReminder.stop();
    if (duplicateMode)
        return;
    if (!hasFixture())
        m_pickerReminder.start();
    else if (!m_ghost)
        Q_EMIT ghostRequested();
}

void LightingDeviceTool::deactivate()
{
    m_pickerReminder.stop();
    Q_EMIT ghostDiscardRequested();
    duplicateMode = false;
    EquipmentPlacementTool::deactivate();
}

bool LightingDeviceTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *document)
{
    if (duplicateMode && event->button() == Qt::RightButton) {
        Q_EMIT ghostDiscardRequested();
        return true;
    }
    const QPointF p = isSnapped() ? QPointF(m_snap->worldPoint.x, m_snap->worldPoint.y) : point;
    return EquipmentPlacementTool::mousePressEvent(event, p, document);
}

bool LightingDeviceTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document)
{
    if (hasFixture() && !m_ghost && !duplicateMode)
        Q_EMIT ghostRequested();
    updateSnapTarget(point, document);
    if (EquipmentPlacementTool::mouseMoveEvent(event, point, document))
        return true;
    Q_EMIT previewChanged();
    return hasFixture() || isSnapped() || duplicateMode;
}

bool LightingDeviceTool::keyPressEvent(QKeyEvent *event, Document *document)
{
    if (event->key() == Qt::Key_Tab && drawingState != Placing && !duplicateMode) {
        Q_EMIT fixturePickerRequested();
        return true;
    }
    return EquipmentPlacementTool::keyPressEvent(event, document);
}

bool LightingDeviceTool::needsMouseTracking() const
{
    return hasFixture() || duplicateMode || EquipmentPlacementTool::needsMouseTracking();
}

void LightingDeviceTool::resetPoints()
{
    Q_EMIT ghostDiscardRequested();
}

void LightingDeviceTool::rotationChanged()
{
    if (m_ghost)
        placeGhost(m_cursor);
}

void LightingDeviceTool::placePoint(QPointF point, Document *)
{
    if (duplicateMode) {
        if (m_ghost) {
            m_cursor = point;
            placeGhost(point);
            Q_EMIT fixturePlacementRequested(point, QString(), QString());
        }
    } else {
        if (hasFixture())
            m_pickerReminder.stop();
        else
            m_pickerReminder.start();
        if (hasFixture()) {
            m_cursor = point;
            placeGhost(point);
            Q_EMIT fixturePlacementRequested(point, m_sourceId, m_itemId);
        } else {
            Q_EMIT fixturePickerRequested();
        }
    }
    finishObject();
}

std::optional<RigChordHit> &LightingDeviceTool::chordSnapState()
{
    return m_snap;
}

} // namespace Vorn
