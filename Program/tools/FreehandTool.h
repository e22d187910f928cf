#pragma once

#include "tools/Tool.h"

namespace Vorn {

// FreehandTool: "Freehand". Draws a path that follows the mouse while the left
// button is held. In "Points" every sample (at least 10 scene units from the
// last) becomes a polyline vertex ("Draw Freehand"); in "Fit to Curve" the
// samples are reduced on the fly to key points (6 screen pixels of tolerance)
// that become a spline's fit points ("Draw Freehand Spline"). The object is
// made on release; a click, a right press or Escape leaves nothing.
class FreehandTool : public Tool
{
    Q_OBJECT

public:
    enum Mode { Points = 0, FitToCurve = 1 };

    explicit FreehandTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    QList<ToolInsertionMode> insertionModes() const override;
    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    QPainterPath previewPath() const override;
    bool isInteractionActive() const override { return m_drawing; }

    // The key points of the stroke so far ("Fit to Curve").
    QList<QPointF> strokeKeyPoints() const;
    const QList<QPointF> &samples() const { return m_samples; }

private:
    void clearStroke();
    void feed(QPointF point);

    QList<QPointF> m_samples;
    QList<QPointF> m_keyPoints;
    QList<QPointF> m_run;
    bool m_drawing = false;
};

} // namespace Vorn
