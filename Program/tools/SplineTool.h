#pragma once

#include "tools/DrawingTool.h"

#include "scene/data/UniqueId.h"

namespace Vorn {

class SplineObject;

// SplineTool: "Spline". A smooth curve through the clicked fit points, put into
// the document with its second point ("Draw Spline") and grown in place
// ("Extend Spline"); a click on the first point closes it ("Close Spline").
// Enter, Return, a double click, Escape or a tool switch end it as drawn.
class SplineTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit SplineTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    void placePoint(QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    bool mouseDoubleClickEvent(QMouseEvent *event, QPointF point, Document *document) override;
    void objectRemoved(const UniqueId &id) override;
    void resetPoints() override;
    QLineF previewLine() const override;
    QPainterPath previewPath() const override;

    SplineObject *currentSpline() const { return m_current; }

private:
    void forget(bool finish);

    bool m_armed = false;
    SplineObject *m_current = nullptr;
    UniqueId m_currentId;
};

// splinePreviewPath: the curve the spline object will draw through `points`:
// points within 1e-6 of the previous kept one dropped (and, closed, a last one
// on the first), then the interpolating cubic spline with free ends.
QPainterPath splinePreviewPath(QList<QPointF> points, bool closed);

} // namespace Vorn
