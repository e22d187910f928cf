#pragma once

#include "tools/ChordSnapProvider.h"
#include "tools/rigging/EquipmentPlacementTool.h"

#include "scene/data/RigMemberCache.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneTransform.h"

#include <QPointer>
#include <QTimer>

namespace Vorn {

// LightingDeviceTool: "Lighting Device". Places fixtures from the equipment
// library: the host's fixture picker chooses a fixture (setFixture), the host
// builds a live preview of it (the ghost, handed over with setGhost) that
// follows the cursor and snaps onto the chords of pipes and truss, and each
// click asks the host to place one fixture there (fixturePlacementRequested).
// The tool holds the choice, the ghost's placement and the snap; the host owns
// the picker, the ghost objects and the placement step. In duplicate mode the
// ghost is a copy of existing objects instead of a library fixture.
class LightingDeviceTool : public EquipmentPlacementTool, public ChordSnapProvider
{
    Q_OBJECT
    Q_INTERFACES(Vorn::ChordSnapProvider)

public:
    static constexpr int kPickerReminderMs = 120000;

    explicit LightingDeviceTool(QObject *parent = nullptr);
    ~LightingDeviceTool() override;

    void setFixture(const QString &sourceId, const QString &itemId, const QString &displayName);
    bool hasFixture() const { return !m_itemId.isEmpty(); }
    const QString &fixtureSourceId() const { return m_sourceId; }
    const QString &fixtureItemId() const { return m_itemId; }
    const QString &fixtureName() const { return m_displayName; }
    // Takes the ghost (null clears it) created at `anchor`; a turned tool turns
    // it at once.
    void setGhost(SceneObject *ghost, QPointF anchor);
    void clearGhost();
    SceneObject *ghost() const { return m_ghost.data(); }
    void refreshGhost(QPointF point);
    // The chord snap at q: the ghost goes to the snap point while snapped.
    void updateSnapTarget(QPointF q, Document *document);
    QPointF ghostCursor() const { return m_cursor; }
    bool isSnapped() const { return m_snap.has_value() && m_snap->valid; }
    bool pickerReminderActive() const { return m_pickerReminder.isActive(); }

    bool duplicateMode = false;

    // ---- Tool operations
    void activate(Document *document) override;
    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    bool needsMouseTracking() const override;
    void resetPoints() override;
    void rotationChanged() override;
    void placePoint(QPointF point, Document *document) override;
    std::optional<RigChordHit> &chordSnapState() override;

Q_SIGNALS:
    void fixturePickerRequested();
    void fixtureChanged();
    void ghostRequested();
    void ghostDiscardRequested();
    void fixturePlacementRequested(QPointF worldPos, const QString &sourceId, const QString &itemId);

private:
    // Places the ghost at p from its snapshot: turned about the anchor, then
    // moved by p - anchor; never accumulates.
    void placeGhost(QPointF p);

    QString m_sourceId;
    QString m_itemId;
    QString m_displayName;
    QPointer<SceneObject> m_ghost;
    SceneTransform m_ghostSnapshot;
    QPointF m_anchor;
    QPointF m_cursor;
    RigMemberCache m_cache;
    std::optional<RigChordHit> m_snap;
    QTimer m_pickerReminder;
};

} // namespace Vorn
