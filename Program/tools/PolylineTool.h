#pragma once

#include "tools/GrowingPathTool.h"

namespace Vorn {

class PolylineObject;

// PolylineTool: "Polyline". The object goes into the document with its second
// point ("Draw Polyline") and grows in place: every further click is its own
// step "Extend Polyline", a click on the first point closes it ("Close
// Polyline"). Segments are straight in "Line" mode and arcs of bulge 0.5 in
// "Arc" mode (key A toggles). A double click, a right click, Escape or a tool
// switch stop extending and keep what was drawn; Delete takes the whole
// polyline away in one step "Cancel Polyline".
class PolylineTool : public GrowingPathTool
{
    Q_OBJECT

public:
    explicit PolylineTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    QList<ToolInsertionMode> insertionModes() const override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    QLineF previewLine() const override;
    QPainterPath previewPath() const override;
    QString measurementText() const override;

    // The arc of bulge 0.5 from a to b as drawn (empty for a chord below 1e-5).
    static QPainterPath bulgeArcPath(QPointF a, QPointF b);

    bool arcMode() const { return m_arcMode; }
    PolylineObject *currentPolyline() const;

Q_SIGNALS:
    void arcModeChanged(bool arcMode);

protected:
    SceneObject2D *createPath(Document *document) const override;
    std::vector<glm::dvec3> pathPoints(const SceneObject2D *path) const override;
    void setPathPoints(SceneObject2D *path, const std::vector<glm::dvec3> &points) const override;

private:
    bool m_arcMode = false;
};

} // namespace Vorn
