#pragma once

#include "tools/ChordSnapProvider.h"
#include "tools/rigging/EquipmentPlacementTool.h"

#include "scene/data/RigEndConnector.h"
#include "scene/data/RigMemberCache.h"
#include "scene/data/SceneTransform.h"

#include <QPointer>

namespace Vorn {

class RigMemberObject;

// LinearMemberPlacementTool: draws one straight rig member (a truss or a pipe)
// between two committed points as one undo step "Place <type>". Both points
// snap onto the free ends of existing truss rigs and onto member chords; the
// new member is joined to the truss ends it snapped to and, with "Insert
// Connections", clamped to truss it crosses in plan. The same tool carries the
// duplicate preview: a copy of a member that follows the cursor, lines itself
// up with truss ends and is placed ("Duplicate") or thrown away with a click.
// The truss and lighting pipe tools supply the type, band width and section.
class LinearMemberPlacementTool : public EquipmentPlacementTool, public ChordSnapProvider
{
    Q_OBJECT
    Q_INTERFACES(Vorn::ChordSnapProvider)

public:
    // MemberTarget: a rig member's end that a new member is joined to.
    struct MemberTarget
    {
        UniqueId memberId;
        int end = -1; // -1: none
    };

    LinearMemberPlacementTool(const QString &typeName, QObject *parent = nullptr);
    ~LinearMemberPlacementTool() override;

    // ---- Tool operations
    QList<ToolNumericOption> numericOptions() const override;
    QList<ToolBoolOption> boolOptions() const override;
    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    QPainterPath previewPath() const override;
    bool needsMouseTracking() const override;
    void objectRemoved(const UniqueId &id) override;
    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;
    bool canRotate() const override;

    // ---- Operations the member tools add
    std::optional<RigChordHit> &chordSnapState() override;
    virtual double halfWidth() const;
    // Writes the member's section parameters into its new equipment object.
    virtual void applyMemberGeometry(EquipmentObject *equipment);

    // The member from s to e at the "elevation" option, joined at the targets;
    // one undo step. Null without the object type.
    RigMemberObject *placeMember(QPointF s, QPointF e, Document *document, const MemberTarget &start,
                                 const MemberTarget &end);
    // The free truss end nearest to the point of the truss rig under it; the
    // payload member never counts.
    std::optional<RigEndConnector> findEndSnap(QPointF point, Document *document);

    // ---- Duplicate preview
    void setPayload(RigMemberObject *member, const QList<UniqueId> &createdIds, Document *document);
    void movePayload(QPointF point, Document *document);
    void placePayload(QPointF point, Document *document);
    void cancelPayload();
    void clearChordSnap();
    bool hasPayload() const { return !m_payloadIds.isEmpty() || !m_payloadId.isNull(); }
    RigMemberObject *payloadMember() const;

    bool payloadMode = false;
    const std::optional<RigEndConnector> &endSnap() const { return m_endSnap; }
    const MemberTarget &startTarget() const { return m_startTarget; }

Q_SIGNALS:
    void payloadFinished();

protected:
    // The diamond on a connector's plan position and the line across its face,
    // 2 * `size` long.
    QPainterPath endMarker(const RigEndConnector &connector, double size) const;
    RigMemberCache m_cache;

private:
    void clearPayloadState();

    QPointer<RigMemberObject> m_payloadMember;
    UniqueId m_payloadId;
    QList<UniqueId> m_payloadIds;
    QPointer<Document> m_payloadDocument;
    SceneTransform m_payloadSnapshot;
    std::optional<RigEndConnector> m_payloadSnap;
    bool m_firstPointPlaced = false;
    std::optional<RigEndConnector> m_endSnap;
    std::optional<RigChordHit> m_chordHit;
    MemberTarget m_startTarget;
};

} // namespace Vorn
