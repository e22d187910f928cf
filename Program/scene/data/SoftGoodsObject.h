#pragma once

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/RigConnectable.h"

#include <QMetaObject>
#include <QPointer>

#include <array>
#include <optional>

namespace Vorn {

class Connection;

// SoftGoodsObject: one drape run, a pleated cloth that hangs between two ends.
// Its 2D member is an open spline "Drape Footprint" showing the wavy plan of the
// folds, its 3D member the pleated curtain; both follow "GoodsWidth" (end 0 to
// end 1 along local X), "Drop" (height of the cloth, local Z up from the origin)
// and "Fullness" (fold depth in percent).
//
// Each end may hang on a host through its own "hanging" connection; the sign of
// the connection's "FromPoint" x tells the ends apart. The run never takes an
// AttachParent: when a host changes it is stretched, turned and lifted so that
// its ends sit on the hosts' hang points again.
class SoftGoodsObject : public ComputedGeometryObject, public RigConnectable
{
    Q_OBJECT
    Q_INTERFACES(Vorn::RigConnectable)

public:
    SoftGoodsObject();
    ~SoftGoodsObject() override;

    QString typeName() const override;
    void recompute() override;
    QList<EditableAttribute> editableAttributes() const override;
    // followHosts, then the pleated curtain mesh.
    void rebuildGeometry() override;

    std::vector<RigConnectionPoint> connectionPoints() const override;
    void attachEnd(int end, const RigDropTarget &target, bool connect) override;
    bool followsHost() const override { return false; }

    // Hangs end `end` on the target's host, or frees it for a target without one.
    void setEndHost(int end, const RigDropTarget &target);
    // The two ends in plan (world x, y), end 0 first.
    QList<QPointF> pipeEnds() const;
    // Places the run between the plan points a and b at the given world height
    // (the current one without); ends closer than 1 scene unit change nothing.
    void reshapeTo(QPointF a, QPointF b, std::optional<double> height = std::nullopt);
    void reshapeDrag(QPointF a, QPointF b);
    // Regenerates the footprint's fit points, then the mesh. Ignores nested calls.
    void footprintOutline();
    // Makes the spline and mesh members of a new run; nothing when it has them.
    void createGeometryChildren(Document *document);
    // Bakes a stray AttachParent into the placement and (re)binds both hosts.
    void followHosts();
    // A host changed or an end was hung: puts the ends back on the hang points.
    void syncEndConnections();
    // The hanging connection of the end; null for an end >= 2 or without one.
    Connection *hangingConnection(int end) const;
    // The world hang point of the connection's host (a hoist's chain end);
    // nothing when the host cannot be found.
    std::optional<glm::dvec3> hostPoint(Connection *connection) const;

    AttributeFloat &goodsWidthAttribute() { return m_goodsWidth; }
    AttributeFloat &dropAttribute() { return m_drop; }
    AttributeFloat &fullnessAttribute() { return m_fullness; }
    const AttributeFloat &goodsWidthAttribute() const { return m_goodsWidth; }
    const AttributeFloat &dropAttribute() const { return m_drop; }
    const AttributeFloat &fullnessAttribute() const { return m_fullness; }

protected:
    void followOwnChange() override;

private:
    AttributeFloat m_goodsWidth;
    AttributeFloat m_drop;
    AttributeFloat m_fullness;
    bool m_outlining = false;
    bool m_syncing = false;
    std::array<QPointer<SceneObject>, 2> m_hosts;
    std::array<QMetaObject::Connection, 2> m_hostConnections;
};

} // namespace Vorn
