#pragma once

#include "tools/TransformTool.h"

namespace Vorn {

// RotateTool: "Rotate". Click the pivot, click a point that fixes the
// reference direction, move to rotate and click to commit; or, idle, type an
// angle to rotate about the centre of the selection's bounds. Angles shown and
// typed are counter-clockwise in the plan (the negation of the scene angle).
// Each rotation is one "Rotate" step (" Copy" when it copies).
class RotateTool : public TransformTool
{
    Q_OBJECT

public:
    enum class State { Idle, PivotPlaced, Rotating };

    explicit RotateTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    int transformKind() const override { return 2; }
    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    bool keyReleaseEvent(QKeyEvent *event, Document *document) override;
    QPainterPath previewPathForScale(double viewScale) const override;
    QString readoutText() const override;
    QPointF readoutPosition() const override;
    bool needsMouseTracking() const override { return true; }
    void cancel(Document *document) override;
    void applyTypedInput(Document *document) override;
    QString stepOptionsLabel() const override;
    QList<double> stepValues() const override;
    QList<QString> stepLabels() const override;
    double defaultStep() const override { return 15.0; }
    void applyTypedTransform(Document *document) override;

    // The pivot while one is placed; the canvas locks its axes to it.
    bool pivotPoint(QPointF *out) const;
    // The rotation in scene degrees at a point, or the negated typed angle.
    double currentAngle(QPointF point, bool *typed) const;

    State state() const { return m_state; }
    double angle() const { return m_angle; }

private:
    void rotateTo(QPointF point, Document *document);
    void reset(Document *document);

    State m_state = State::Idle;
    QPointF m_pivot;
    QPointF m_cursorPoint;
    double m_referenceAngle = 0.0;
    double m_angle = 0.0;
    bool m_startedByKeyboard = false;
};

} // namespace Vorn
