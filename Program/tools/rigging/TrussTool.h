#pragma once

#include "tools/rigging/LinearMemberPlacementTool.h"

#include "scene/data/TrussProfile.h"

#include <QTimer>

namespace Vorn {

// TrussTool: "Truss". In the "Library" mode each click places one piece of the
// picked truss profile ("Insert Truss"): near an existing truss rig the piece
// continues the rig from its free end nearest to the cursor, in that end's
// direction and at its height, and is joined to it; elsewhere it is centred on
// the click and turned by the placement rotation. In the "Straight" mode it
// draws a square 300 mm member between two points like every linear member.
// Without a profile a click, Tab, a switch to Library and a two-minute
// reminder ask the host for the truss picker (trussPickerRequested); the host
// answers with setProfile.
class TrussTool : public LinearMemberPlacementTool
{
    Q_OBJECT

public:
    static constexpr int kPickerReminderMs = 120000;

    explicit TrussTool(QObject *parent = nullptr);
    ~TrussTool() override;

    void setProfile(const QString &sourceId, const QString &itemId, const TrussProfile &profile);
    void setProfile(const TrussProfile &profile);
    const TrussProfile &currentProfile() const { return m_profile; }
    bool hasProfile() const { return m_profilePicked; }
    const QString &profileSourceId() const { return m_sourceId; }
    const QString &profileItemId() const { return m_itemId; }
    const std::optional<RigEndConnector> &hoveredEnd() const { return m_hoveredEnd; }
    bool pickerReminderActive() const { return m_pickerReminder.isActive(); }
    // Insertion mode 0 while no duplicate preview is held.
    bool libraryMode() const;

    // ---- Tool operations
    QList<ToolInsertionMode> insertionModes() const override;
    QList<ToolNumericOption> numericOptions() const override;
    QList<ToolBoolOption> boolOptions() const override;
    void activate(Document *document) override;
    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    QPainterPath previewPath() const override;
    bool needsMouseTracking() const override;
    void objectRemoved(const UniqueId &id) override;
    bool canRotate() const override;
    double halfWidth() const override;
    void applyMemberGeometry(EquipmentObject *equipment) override;

    // One Library-mode piece at the hovered end or centred on the point.
    RigMemberObject *placeLibraryPiece(const std::optional<RigEndConnector> &hoveredEnd, QPointF point,
                                       Document *document);
    QPainterPath libraryPreviewPath() const;

Q_SIGNALS:
    void trussPickerRequested();
    void trussProfileChanged();

private:
    void onInsertionModeChanged(int index);
    void updatePickerReminder();
    void onPickerReminder();
    double pieceLength() const;
    std::optional<RigEndConnector> searchHoveredEnd(QPointF point, Document *document);

    TrussProfile m_profile;
    bool m_profilePicked = false;
    QString m_sourceId;
    QString m_itemId;
    std::optional<RigEndConnector> m_hoveredEnd;
    QPointF m_cursor;
    QTimer m_pickerReminder;
};

} // namespace Vorn
