#pragma once

#include "tools/TransformTool.h"

#include <QElapsedTimer>
#include <QPoint>

namespace Vorn {

// MoveNudgeTool: "Move". Moves the selection by a drag, by two clicks (base
// point, then target) or by typed distances (X, Y in plan, Z shown only),
// optionally leaving copies, with the delta snapped to the chosen step. A drag
// starts when the pointer leaves the press by more than 6 pixels or after
// 199 ms; a shorter click fixes the base point of a two-click move. Each move
// is one "Move" step (" Copy" when it copies).
class MoveNudgeTool : public TransformTool
{
    Q_OBJECT

public:
    enum MoveState { Idle, Pressed, Dragging, Placing };

    explicit MoveNudgeTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    int transformKind() const override { return 1; }
    bool needsMouseTracking() const override { return true; }
    int typedFieldCount() const override { return 3; }
    bool acceptsTypedCharacter(QChar character) const override;
    QString stepOptionsLabel() const override;
    QList<double> stepValues() const override;
    QList<QString> stepLabels() const override;
    double defaultStep() const override { return 1000.0; }

    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    bool keyReleaseEvent(QKeyEvent *event, Document *document) override;
    QLineF previewLine() const override;
    QPainterPath previewPathForScale(double viewScale) const override;
    QString readoutText() const override;
    QPointF readoutPosition() const override;
    void cancel(Document *document) override;
    void applyTypedInput(Document *document) override;
    void applyTypedTransform(Document *document) override;

    // The canvas calls this instead of a press when the left button goes down on
    // an object it has just made the whole selection: the object can be dragged
    // at once, and a click without a drag only selected it.
    void pressOnObject(QMouseEvent *event, QPointF point);

    MoveState moveState = Idle;
    QPointF startPoint;
    QPointF currentPoint;
    QPoint pressPixel;
    QElapsedTimer pressTimer;
    bool pickedOnPress = false;
    bool typedStart = false;

private:
    QPointF moveDelta() const;
    void updateTypedPreview(Document *document);
    void cancelMove(Document *document);
};

// The ten distance presets shared by the move, select, vertex edit and
// push/pull tools, in scene units, and their captions.
QList<double> distanceStepValues();
QList<QString> distanceStepLabels();

// pixelOf: a widget position rounded half away from zero, clamped to int.
QPoint pixelOf(QPointF position);

} // namespace Vorn
