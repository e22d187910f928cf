#pragma once

#include "tools/PolylineWallOffset.h"
#include "tools/TransformTool.h"

#include <glm/vec3.hpp>

namespace Vorn {

class ComputedGeometryObject;
class PolylineObject;
class SceneObject2D;

// PushPullTool: "Push/Pull". Turns flat shapes into solids and reshapes solids
// by their faces in the 3D viewport, which picks the face under a press and
// drives the tool: a cap push sets the height (top) or moves the base while the
// top stays; a side push moves the pressed outline edge, or, inside a run of
// three or more nearly collinear straight polyline edges, offsets the whole run
// as one wall with mitred joins (the fixed neighbours stay on their lines). The
// change is made to the real attributes inside one "Push/Pull" step that
// release commits (wrapping a shape that got a height into a new solid) and
// cancel rolls back. Every drag recomputes from the state at the press.
class PushPullTool : public TransformTool
{
    Q_OBJECT

public:
    enum Mode { Idle = 0, TopCap = 1, Base = 2, Side = 3 };

    explicit PushPullTool(QObject *parent = nullptr);

    int surface() const override { return 1; }
    void deactivate() override;
    void objectAboutToBeRemoved(DocumentObject *object) override;
    QString stepOptionsLabel() const override;
    QList<double> stepValues() const override;
    QList<QString> stepLabels() const override;
    double defaultStep() const override { return 1000.0; }

    bool beginPush(SceneObject2D *object, int mode, Document *document, const glm::dvec3 &axis);
    bool facePress(SceneObject2D *object, int edgeIndex, QPointF edgeStart, QPointF edgeEnd, QPointF planDirection,
                   Document *document);
    void faceDrag(double distance);
    void faceRelease(Document *document);
    void faceCancel(Document *document);
    void resetPushState();

    // ---- The wall offset of a side push on a polyline run.
    void captureWall(PolylineObject *polyline, int pressedEdge, const QList<int> &run, QPointF planDirection);
    void applyWallOffset(double localOffset);
    bool computeWallOutline(double localOffset, WallOutline &out) const;
    static bool joinRunEnd(const QList<QPointF> &run, QPointF fixedNeighbour, QPointF initialEnd,
                           QPointF initialNext, double meanLength, double stepAngle, QList<QPointF> &added, int &trim);
    bool isValidOutline(const QList<QPointF> &points, const QList<bool> &moved, const QList<QPointF> &references) const;

    int mode() const { return m_mode; }
    ComputedGeometryObject *createdSolid() const { return m_createdSolid; }
    const QString &readoutLabel() const { return gizmoReadout; }
    const WallRecord &wall() const { return m_wall; }

private:
    int m_mode = Idle;
    SceneObject2D *m_object = nullptr;
    double m_startHeight = 0.0;
    glm::dvec3 m_startLocation{0.0};
    glm::dvec3 m_axis{0.0, 0.0, 1.0};
    int m_edgeIndex = -1;
    QPointF m_edgeStart;
    QPointF m_edgeEnd;
    QPointF m_planDirection;
    WallRecord m_wall;
    ComputedGeometryObject *m_createdSolid = nullptr;
};

// pushPullExtrude: gives a closed shape the height `distance` (set, not added;
// a negative one turns it over) and makes it a solid, or rebuilds the solid it
// already belongs to, in one "Push/Pull" step (or the caller's open one). None
// for a shape without a closed area, a zero distance on a shape that is not a
// solid yet, or a failed wrap.
ComputedGeometryObject *pushPullExtrude(Document *document, SceneObject2D *shape, double distance);

} // namespace Vorn
