#pragma once

#include "tools/TransformTool.h"

#include <QPoint>

namespace Vorn {

// ScaleTool: "Scale". Scales the selection uniformly about the centre of its
// bounds by a drag, by click-move-click or by a typed factor. The pointer
// factor is its distance from the centre over the press distance (never below
// 0.01), snapped to the step; a typed factor is taken exactly. One "Scale"
// step per gesture; Escape or a right click rolls it back.
class ScaleTool : public TransformTool
{
    Q_OBJECT

public:
    explicit ScaleTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    int transformKind() const override { return 3; }
    bool needsMouseTracking() const override { return true; }
    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    bool keyReleaseEvent(QKeyEvent *event, Document *document) override;
    QPainterPath previewPathForScale(double viewScale) const override;
    QString readoutText() const override;
    QPointF readoutPosition() const override;
    void cancel(Document *document) override;
    void applyTypedInput(Document *document) override;
    QString stepOptionsLabel() const override;
    QList<double> stepValues() const override;
    QList<QString> stepLabels() const override;
    double defaultStep() const override { return 0.25; }
    void applyTypedTransform(Document *document) override;

    // The factor for a point, and whether it was typed.
    double factorAt(QPointF point, bool *typed) const;

    bool isScaling() const { return m_scaling; }
    QPointF centre() const { return m_centre; }
    double referenceDistance() const { return m_referenceDistance; }

private:
    void abandon(Document *document);
    void applyAt(QPointF point, Document *document);

    bool m_scaling = false;
    QPointF m_centre;
    QPointF m_cursorPoint;
    double m_referenceDistance = 1.0;
    double m_factor = 1.0;
    QPoint m_pressPixel;
    bool m_moved = false;
    bool m_awaitingSecondClick = false;
    bool m_startedByTyping = false;
};

} // namespace Vorn
