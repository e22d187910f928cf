#include "tools/rigging/TrussTool.h"

#include "tools/rigging/RiggingPreviewPaths.h"

#include "ops/RigHanging.h"
#include "ops/TrussInsertion.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/RigMemberObject.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace Vorn {

TrussTool::TrussTool(QObject *parent)
    : LinearMemberPlacementTool(QStringLiteral("Straight Truss"), parent)
{
    setText(tr("Truss"));
    setIconPath(QStringLiteral(":/icons/tools/rigging/StraightTruss.svg"));
    updateShortcutAndToolTip();
    m_pickerReminder.setSingleShot(true);
    m_pickerReminder.setInterval(kPickerReminderMs);
    connect(&m_pickerReminder, &QTimer::timeout, this, &TrussTool::onPickerReminder);
    connect(this, &Tool::insertionModeChanged, this, &TrussTool::onInsertionModeChanged);
}

TrussTool::~TrussTool() = default;

void TrussTool::setProfile(const QString &sourceId, const QString &itemId, const TrussProfile &profile)
{
    m_profile = profile;
    m_profilePicked = true;
    m_sourceId = sourceId;
    m_itemId = itemId;
    m_pickerReminder.stop();
    Q_EMIT trussProfileChanged();
}

void TrussTool::setProfile(const TrussProfile &profile)
{
    setProfile(QString(), QString(), profile);
}

bool TrussTool::libraryMode() const
{
    return insertionMode == 0 && !payloadMode && !hasPayload();
}

QList<ToolInsertionMode> TrussTool::insertionModes() const
{
    return {ToolInsertionMode{tr("Library"), QStringLiteral(":/icons/tools/rigging/InsertTruss.svg")},
            ToolInsertionMode{tr("Straight"), QStringLiteral(":/icons/tools/rigging/StraightTruss.svg")}};
}

QList<ToolNumericOption> TrussTool::numericOptions() const
{
    QList<ToolNumericOption> options{ToolNumericOption{QStringLiteral("length"), tr("Length"), m_profile.length,
                                                       true,
                                                       tr("Library-mode piece length (overridden by the picked "
                                                          "profile).")}};
    options.append(LinearMemberPlacementTool::numericOptions());
    return options;
}

QList<ToolBoolOption> TrussTool::boolOptions() const
{
    return {ToolBoolOption{QStringLiteral("insertConnections"), tr("Insert Connections"), false,
                           tr("Automatically connect to overlapping truss.")}};
}

void TrussTool::activate(Document *document)
{
    Tool::activate(document);
    updatePickerReminder();
}

void TrussTool::deactivate()
{
    m_pickerReminder.stop();
    LinearMemberPlacementTool::deactivate();
}

std::optional<RigEndConnector> TrussTool::searchHoveredEnd(QPointF point, Document *document)
{
    const Ops::TrussEndHit hit = Ops::nearestTrussEnd(document, point, m_cache);
    if (!hit.found)
        return std::nullopt;
    return hit.connector;
}

bool TrussTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *document)
{
    if (!libraryMode())
        return LinearMemberPlacementTool::mousePressEvent(event, point, document);
    if (event->button() != Qt::LeftButton || !document)
        return false;
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return true; // a point the view could not map places nothing
    if (!m_profilePicked) {
        Q_EMIT trussPickerRequested();
        return true;
    }
    if (RigMemberObject *member = placeLibraryPiece(m_hoveredEnd, point, document))
        Q_EMIT objectInserted(member);
    m_hoveredEnd = searchHoveredEnd(point, document);
    Q_EMIT previewChanged();
    return true;
}

bool TrussTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document)
{
    if (!libraryMode())
        return LinearMemberPlacementTool::mouseMoveEvent(event, point, document);
    m_cursor = point;
    m_hoveredEnd = searchHoveredEnd(point, document);
    Q_EMIT previewChanged();
    return true;
}

bool TrussTool::keyPressEvent(QKeyEvent *event, Document *document)
{
    if (libraryMode() && event->key() == Qt::Key_Tab && drawingState != Placing) {
        Q_EMIT trussPickerRequested();
        return true;
    }
    return LinearMemberPlacementTool::keyPressEvent(event, document);
}

double TrussTool::pieceLength() const
{
    const double length = numericOption(QStringLiteral("length"));
    return length > 0.0 && std::isfinite(length) ? length : m_profile.length;
}

RigMemberObject *TrussTool::placeLibraryPiece(const std::optional<RigEndConnector> &hoveredEnd, QPointF point,
                                              Document *document)
{
    Ops::TrussEndHit face;
    if (hoveredEnd) {
        face.connector = *hoveredEnd;
        face.found = true;
    }
    return Ops::insertTruss(document, m_profile, pieceLength(), face, point, 0.0,
                            boolOption(QStringLiteral("insertConnections")), placementRotation());
}

QPainterPath TrussTool::libraryPreviewPath() const
{
    const double length = pieceLength();
    const double h = m_profile.width / 2.0;
    QPainterPath path;
    if (m_hoveredEnd) {
        const QPointF p(m_hoveredEnd->position.x, m_hoveredEnd->position.y);
        const QPointF d(m_hoveredEnd->outward.x, m_hoveredEnd->outward.y);
        path = planBandPath(p, p + length * d, h);
        path.addPath(endFaceMarkerPath(p, d, m_profile.width, viewScale));
        return path;
    }
    const QPointF corners[4] = {{-length / 2.0, -h}, {length / 2.0, -h}, {length / 2.0, h}, {-length / 2.0, h}};
    path.moveTo(m_cursor + rotateVector(corners[0]));
    for (int i = 1; i < 4; ++i)
        path.lineTo(m_cursor + rotateVector(corners[i]));
    path.closeSubpath();
    return path;
}

QPainterPath TrussTool::previewPath() const
{
    return libraryMode() ? libraryPreviewPath() : LinearMemberPlacementTool::previewPath();
}

bool TrussTool::needsMouseTracking() const
{
    return true;
}

void TrussTool::objectRemoved(const UniqueId &id)
{
    LinearMemberPlacementTool::objectRemoved(id);
    if (m_hoveredEnd && m_hoveredEnd->memberId == id) {
        m_hoveredEnd.reset();
        Q_EMIT previewChanged();
    }
}

bool TrussTool::canRotate() const
{
    return libraryMode();
}

double TrussTool::halfWidth() const
{
    return 1500.0;
}

void TrussTool::applyMemberGeometry(EquipmentObject *equipment)
{
    if (!equipment)
        return;
    equipment->setStringParameter(QStringLiteral("crossSectionShape"), QStringLiteral("Square"));
    equipment->setNumberParameter(QStringLiteral("width"), 3000.0);
    equipment->setNumberParameter(QStringLiteral("height"), 3000.0);
    equipment->setNumberParameter(QStringLiteral("chordDiameter"), 500.0);
}

void TrussTool::onInsertionModeChanged(int index)
{
    if (drawingState == Placing)
        resetDrawing();
    clearChordSnap();
    m_hoveredEnd.reset();
    updatePickerReminder();
    if (index == 0 && !m_profilePicked)
        Q_EMIT trussPickerRequested();
    Q_EMIT previewChanged();
}

void TrussTool::updatePickerReminder()
{
    if (insertionMode != 0 || m_profilePicked || hasPayload())
        m_pickerReminder.stop();
    else
        m_pickerReminder.start();
}

void TrussTool::onPickerReminder()
{
    if (insertionMode == 0 && !m_profilePicked)
        Q_EMIT trussPickerRequested();
}

} // namespace Vorn
