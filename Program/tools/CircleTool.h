#pragma once

#include "tools/DrawingTool.h"

namespace Vorn {

class SceneObject2D;

// CircleTool: "Circle". Draws a circle or an ellipse through "Draw Circle" or
// "Draw Ellipse", by its insertion mode: from the centre and a point on the
// circle; from two corners of the bounding box (an ellipse, a circle with Shift
// held); or from the two ends of one axis and the half-width of the other.
class CircleTool : public DrawingTool
{
    Q_OBJECT

public:
    enum Mode { Centre = 0, Corner = 1, AxisEnds = 2 };

    explicit CircleTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    QList<ToolInsertionMode> insertionModes() const override;
    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;
    QLineF previewLine() const override;
    QPainterPath previewPath() const override;
    QString measurementText() const override;
    QList<ToolTypedField> typedFields() const override;
    QPointF pointFromTypedValues(QPointF reference) const override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;

    int phase() const { return m_phase; }

private:
    void finishShape(SceneObject2D *shape);
    // The distance of p from the first axis line ("Axis Ends", phase 2).
    double axisOffset(QPointF p) const;

    int m_phase = 0;
    bool m_shiftHeld = false;
    QPointF m_p1;
    QPointF m_axisCentre;
    double m_semiAxis = 0.0;
    double m_axisAngle = 0.0;
};

} // namespace Vorn
