#pragma once

#include "tools/Tool.h"
#include "tools/ToolTypedField.h"

#include <QPoint>

namespace Vorn {

class SceneObject2D;

// DrawingTool: the base of the click-to-place tools. It turns presses,
// press-drags, releases, Escape and right clicks, and typed length and angle
// values, into a sequence of placed points that it hands to placePoint one by
// one; the subclass creates objects and ends the sequence with finishObject.
// The base keeps the last placed point (the anchor) and the cursor point,
// draws the rubber band between them and shows a length-and-angle readout.
//
// A click places one point at the press position; a press dragged more than 6
// pixels places the press point at once and, when the release comes 200 ms or
// more after the press, the release point too. The time between them is read
// from the events' own time stamps, so a busy machine that delivers them late
// never turns a flick into a drag. Angles are the plan's, as the
// rotate tool and the rotation readouts count them: degrees counter-clockwise
// from the +X axis (to the right on the screen), so a horizontal segment reads
// 0 and one straight up 90; the point at length L and angle a from A is
// A + (L cos a, -L sin a), scene y growing down the screen.
class DrawingTool : public Tool
{
    Q_OBJECT

public:
    enum DrawingAction : qint32 { PlacePointAction = 100, CancelAction = 101 };
    enum DrawingState : int { Idle = 0, Pressed = 1, Placing = 2 };

    explicit DrawingTool(QObject *parent = nullptr);
    ~DrawingTool() override;

    int drawingState = Idle;
    bool placedByDrag = false;
    QPointF anchorPoint; // the press point in state 1, the last placed point in state 2
    QPointF currentPoint; // the cursor, or the typed point while typing
    QPointF typedReference; // the cursor when typing began
    QPoint pressPixel;
    // The time stamp (milliseconds) of the press that started the sequence.
    quint64 pressTimestamp = 0;

    // ---- Operations the drawing tools add
    virtual void placePoint(QPointF point, Document *document) = 0;
    virtual QList<ToolTypedField> typedFields() const;
    virtual QPointF pointFromTypedValues(QPointF reference) const;
    virtual QString measurementText() const;
    virtual QString promptText() const;
    virtual void resetPoints();

    // ---- Tool operations
    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseDoubleClickEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    InputHints inputHints() const override;
    QLineF previewLine() const override;
    QString readoutText() const override;
    QPointF readoutPosition() const override;
    bool needsMouseTracking() const override;
    void cancel(Document *document) override;
    void applyTypedInput(Document *document) override;
    int typedFieldCount() const override;
    bool acceptsTypedCharacter(QChar character) const override;

    static const InputBindingMap &inputBindings();
    // Ends an object: typed value cleared, back to idle (the subclass clears its
    // own points first).
    void finishObject();
    // Drops the gesture under way, the subclass's points included.
    void resetDrawing();
    void applyDefaults(SceneObject2D *object, bool includeClosed) const;
    QString typedReadout() const;
    static QString formatLength(double length);
    // planAngleDegrees: the angle of (dx, dy) in [0, 360).
    static double planAngleDegrees(double dx, double dy);

protected:
    // Hands p to placePoint and, unless the subclass went back to idle, makes
    // it the anchor of state 2; a non-finite point only ends the gesture.
    void place(QPointF p, Document *document);
};

} // namespace Vorn
