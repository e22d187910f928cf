#pragma once

#include "tools/TransformTool.h"

namespace Vorn {

class DimensionObject;

// RescaleTool: "Rescale". Corrects the scale of a drawing: applyRescale moves
// every top-level model object (or every object of the transform set) away
// from or towards a pivot by a factor and multiplies its size by it, as one
// step "Rescale Document" or "Rescale Selection"; text keeps its size unless
// asked, dimensions keep measuring what they measured. On the 2D canvas it
// also picks two points and announces their distance (referenceDistancePicked,
// delivered through the event loop) as a reference for the factor.
class RescaleTool : public TransformTool
{
    Q_OBJECT

public:
    explicit RescaleTool(QObject *parent = nullptr);
    ~RescaleTool() override;

    // scope 1: the whole model; any other value: the transform set. Nothing
    // happens (and no step is made) for a factor of 1, 0 or less, not finite,
    // without a document or without objects; the pick is reset in every case.
    void applyRescale(double factor, int scope, bool scaleText, Document *document, QPointF pivot);
    double pickedDistance() const;
    void resetPick();
    int pickState() const { return m_pickState; }

    // ---- Transform tool steps
    QString stepOptionsLabel() const override;
    QList<double> stepValues() const override;
    QList<QString> stepLabels() const override;
    double defaultStep() const override;

    // ---- Tool operations
    int surface() const override;
    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    QPainterPath previewPathForScale(double viewScale) const override;
    QString readoutText() const override;
    QPointF readoutPosition() const override;
    bool needsMouseTracking() const override;

Q_SIGNALS:
    void referenceDistancePicked(double oldDistanceSu);

private:
    static void rescaleDimension(DimensionObject *dimension, double factor, QPointF pivot, bool scaleText);
    QPointF pickEnd() const;

    int m_pickState = 0;
    QPointF m_first;
    QPointF m_second;
    QPointF m_hover;
    bool m_hoverKnown = false;
};

} // namespace Vorn
