#include "tools/MoveNudgeTool.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace Vorn {

QList<double> distanceStepValues()
{
    return {10, 50, 100, 500, 1000, 2500, 5000, 10000, 20000, 50000};
}

QList<QString> distanceStepLabels()
{
    return {QStringLiteral("1 mm"),  QStringLiteral("5 mm"),  QStringLiteral("10 mm"), QStringLiteral("5 cm"),
            QStringLiteral("10 cm"), QStringLiteral("25 cm"), QStringLiteral("50 cm"), QStringLiteral("1 m"),
            QStringLiteral("2 m"),   QStringLiteral("5 m")};
}

QPoint pixelOf(QPointF position)
{
    const auto clampRound = [](double v) {
        const double r = std::round(v); // halves away from zero
        return int(std::clamp(r, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    };
    return QPoint(clampRound(position.x()), clampRound(position.y()));
}

MoveNudgeTool::MoveNudgeTool(QObject *parent)
    : TransformTool(parent)
{
    setText(QStringLiteral("Move"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/MoveNudge.svg"));
    updateShortcutAndToolTip();
}

bool MoveNudgeTool::acceptsTypedCharacter(QChar character) const
{
    return character == u' ' || character == u'"' || character == u'\'';
}

QString MoveNudgeTool::stepOptionsLabel() const
{
    return tr("Snapping");
}

QList<double> MoveNudgeTool::stepValues() const
{
    return distanceStepValues();
}

QList<QString> MoveNudgeTool::stepLabels() const
{
    return distanceStepLabels();
}

QPointF MoveNudgeTool::moveDelta() const
{
    if (typedEntryOn()) {
        QPointF delta;
        typedDelta(&delta);
        return delta;
    }
    return QPointF(snapValue(currentPoint.x() - startPoint.x()), snapValue(currentPoint.y() - startPoint.y()));
}

void MoveNudgeTool::deactivate()
{
    cancelTransform(document);
    moveState = Idle;
    pickedOnPress = false;
    clearTypedValue();
    setActiveModifiers(0);
    TransformTool::deactivate();
}

bool MoveNudgeTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    setActiveModifiers(int(event->modifiers()));
    typedStart = false;
    if (event->button() == Qt::RightButton) {
        cancelTransform(doc);
        moveState = Idle;
        pickedOnPress = false;
    } else if (event->button() != Qt::LeftButton || selectedObjects.isEmpty()) {
        return false;
    } else if (moveState == Placing) {
        currentPoint = point;
        const QPointF delta = moveDelta();
        if (!transformActive)
            beginTransform(QStringLiteral("Move"), int(event->modifiers()) | pressModifiers, doc);
        moveSelection(delta, doc, false);
        commitTransform(doc);
        moveState = Idle;
    } else {
        startPoint = currentPoint = point;
        pressPixel = pixelOf(event->position());
        pressTimer.restart();
        pickedOnPress = false;
        moveState = Pressed;
        pressModifiers = int(event->modifiers());
    }
    clearTypedValue();
    Q_EMIT previewChanged();
    return true;
}

void MoveNudgeTool::pressOnObject(QMouseEvent *event, QPointF point)
{
    startPoint = currentPoint = point;
    pressPixel = event ? pixelOf(event->position()) : QPoint();
    pressTimer.restart();
    moveState = Pressed;
    pickedOnPress = true;
    pressModifiers = event ? int(event->modifiers()) : 0;
    Q_EMIT previewChanged();
}

bool MoveNudgeTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    currentPoint = point;
    const int modifiers = int(event->modifiers());
    setActiveModifiers(modifiers);
    updateCopyMode(modifiers, doc);
    switch (moveState) {
    case Idle:
        return false;
    case Placing:
        if (transformActive)
            moveSelection(moveDelta(), doc, false);
        break;
    case Pressed: {
        const QPoint moved = pixelOf(event->position()) - pressPixel;
        if (std::hypot(double(moved.x()), double(moved.y())) <= 6.0 && pressTimer.elapsed() <= 199)
            break;
        moveState = Dragging;
        [[fallthrough]];
    }
    case Dragging:
        if (!transformActive)
            beginTransform(QStringLiteral("Move"), pressModifiers | modifiers, doc);
        if (transformActive)
            moveSelection(moveDelta(), doc, false);
        break;
    }
    Q_EMIT previewChanged();
    return true;
}

bool MoveNudgeTool::mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    setActiveModifiers(int(event->modifiers()));
    updateCopyMode(int(event->modifiers()), doc);
    if (event->button() != Qt::LeftButton)
        return false;
    switch (moveState) {
    case Dragging:
        if (typedEntryOn()) {
            moveState = Placing;
            currentPoint = point;
            break;
        }
        if (transformActive) {
            currentPoint = point;
            moveSelection(moveDelta(), doc, false);
            commitTransform(doc);
        }
        moveState = Idle;
        pickedOnPress = false;
        clearTypedValue();
        break;
    case Pressed:
        if (pickedOnPress) {
            moveState = Idle;
            pickedOnPress = false;
        } else {
            moveState = Placing;
        }
        break;
    default:
        return false;
    }
    Q_EMIT previewChanged();
    return true;
}

void MoveNudgeTool::cancelMove(Document *doc)
{
    cancelTransform(doc);
    moveState = Idle;
    pickedOnPress = false;
    clearTypedValue();
    Q_EMIT previewChanged();
}

bool MoveNudgeTool::keyPressEvent(QKeyEvent *event, Document *doc)
{
    if (selectedObjects.isEmpty())
        return false;
    if (altKeyPressed(event, doc))
        return true;
    setActiveModifiers(int(event->modifiers()));
    if (event->key() == Qt::Key_Escape) {
        if (moveState == Idle)
            return false;
        cancelMove(doc);
        return true;
    }
    if (moveState == Idle) {
        if (!acceptsTypedKey(event))
            return false;
        startPoint = currentPoint = selectionBoundsCenter();
        moveState = Placing;
        typedStart = true;
    } else if (moveState == Pressed) {
        return false;
    }
    if (!handleTypedKey(event, doc)) {
        if (typedStart && moveState == Placing && !typedEntryOn() && !transformActive)
            moveState = Idle; // a key that could not start typing after all
        return false;
    }
    if (!typedStart || typedEntryOn()) {
        updateTypedPreview(doc);
        return true;
    }
    cancelMove(doc);
    return true;
}

bool MoveNudgeTool::keyReleaseEvent(QKeyEvent *event, Document *)
{
    const bool used = altKeyReleased(event);
    if (!used)
        setActiveModifiers(int(event->modifiers()));
    return used;
}

void MoveNudgeTool::updateTypedPreview(Document *doc)
{
    if (moveState != Dragging && moveState != Placing)
        return;
    if (!transformActive && typedFieldsEntered() > 0)
        beginTransform(QStringLiteral("Move"), activeModifiers | pressModifiers, doc);
    if (transformActive)
        moveSelection(moveDelta(), doc, false);
    Q_EMIT previewChanged();
}

void MoveNudgeTool::applyTypedInput(Document *doc)
{
    if (!doc || (moveState != Dragging && moveState != Placing)) {
        clearTypedValue();
        return;
    }
    QPointF typed;
    if (!typedDelta(&typed) && !transformActive) {
        if (typedStart) {
            moveState = Idle;
            typedStart = false;
        }
        clearTypedValue();
        return;
    }
    if (!transformActive)
        beginTransform(QStringLiteral("Move"), activeModifiers | pressModifiers, doc);
    if (!transformActive)
        return;
    moveSelection(moveDelta(), doc, false);
    commitTransform(doc);
    moveState = Idle;
    pickedOnPress = false;
    clearTypedValue();
    Q_EMIT previewChanged();
}

void MoveNudgeTool::applyTypedTransform(Document *doc)
{
    if (transformActive)
        moveSelection(moveDelta(), doc, false);
}

void MoveNudgeTool::cancel(Document *doc)
{
    cancelMove(doc);
}

QLineF MoveNudgeTool::previewLine() const
{
    return moveState == Placing ? QLineF(startPoint, currentPoint) : QLineF();
}

QPainterPath MoveNudgeTool::previewPathForScale(double scale) const
{
    QPainterPath path;
    QPointF delta;
    if ((moveState == Dragging || moveState == Placing) && typedDelta(&delta)) {
        const QPointF target = startPoint + delta;
        path.moveTo(startPoint);
        path.lineTo(target);
        const double r = scale > 0.0 ? 5.0 / scale : 50.0;
        path.addEllipse(target, r, r);
    }
    return path;
}

QString MoveNudgeTool::readoutText() const
{
    if (moveState != Dragging && moveState != Placing)
        return QString();
    if (typedEntryOn())
        return typedReadout();
    return deltaReadout(snapValue(currentPoint.x() - startPoint.x()), snapValue(currentPoint.y() - startPoint.y()));
}

QPointF MoveNudgeTool::readoutPosition() const
{
    return readoutAnchor(currentPoint);
}

} // namespace Vorn
