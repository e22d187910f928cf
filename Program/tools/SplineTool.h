#pragma once

#include "tools/GrowingPathTool.h"

namespace Vorn {

class SplineObject;

// SplineTool: "Spline". A smooth curve through the clicked fit points, put into
// the document with its second point ("Draw Spline") and grown in place
// ("Extend Spline"); a click on the first point closes it ("Close Spline").
// Enter, Return, a double click, Escape or a tool switch end it as drawn.
class SplineTool : public GrowingPathTool
{
    Q_OBJECT

public:
    explicit SplineTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    QLineF previewLine() const override;
    QPainterPath previewPath() const override;

    SplineObject *currentSpline() const;

protected:
    SceneObject2D *createPath(Document *document) const override;
    std::vector<glm::dvec3> pathPoints(const SceneObject2D *path) const override;
    void setPathPoints(SceneObject2D *path, const std::vector<glm::dvec3> &points) const override;
};

// splinePreviewPath: the curve the spline object will draw through `points`:
// points within 1e-6 of the previous kept one dropped (and, closed, a last one
// on the first), then the interpolating cubic spline with free ends.
QPainterPath splinePreviewPath(QList<QPointF> points, bool closed);

} // namespace Vorn
