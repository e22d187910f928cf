#include "tools/DrawingTool.h"

#include "scene/data/SceneUnits.h"
#include "scene/data/ToolDefaults.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QtMath>

#include <cmath>

namespace Vorn {

namespace {

// drawingToolPixel: the pixel of a pointer position. Positions come from
// events that scripts and tests can make too; one that is no number (or far
// beyond any screen) is no pixel, and rounding it to int is undefined.
QPoint drawingToolPixel(const QPointF &position)
{
    constexpr double limit = 1 << 30;
    if (!(std::fabs(position.x()) < limit && std::fabs(position.y()) < limit))
        return QPoint();
    return position.toPoint();
}

} // namespace

DrawingTool::DrawingTool(QObject *parent)
    : Tool(parent)
{
}

DrawingTool::~DrawingTool() = default;

QList<ToolTypedField> DrawingTool::typedFields() const
{
    return {ToolTypedField{QStringLiteral("L"), true, QString()},
            ToolTypedField{QString(QChar(0x2220)), false, QString(QChar(0x00b0))}};
}

QPointF DrawingTool::pointFromTypedValues(QPointF reference) const
{
    const QPointF d = reference - anchorPoint;
    double length = std::hypot(d.x(), d.y());
    double angle = length > 1e-12 ? planAngleDegrees(d.x(), d.y()) : 0.0;
    typedFieldValue(0, &length, true);
    typedFieldValue(1, &angle, false);
    const double a = qDegreesToRadians(angle);
    return anchorPoint + QPointF(length * std::cos(a), -length * std::sin(a));
}

QString DrawingTool::measurementText() const
{
    if (drawingState != Placing)
        return QString();
    const QLineF line = previewLine();
    if (line.p1() == line.p2())
        return QString();
    const double length = line.length();
    if (length < 1e-9)
        return QString();
    double angle = std::round(planAngleDegrees(line.dx(), line.dy()) * 10.0) / 10.0;
    if (angle >= 360.0)
        angle -= 360.0;
    if (angle == 0.0)
        angle = 0.0; // no negative zero
    return formatLength(length) + QStringLiteral("  ") + QChar(0x2220) + QLatin1Char(' ')
        + QString::number(angle, 'f', 1) + QChar(0x00b0);
}

QString DrawingTool::promptText() const
{
    return drawingState == Placing ? tr("Next point") : tr("Place point");
}

void DrawingTool::resetPoints()
{
}

void DrawingTool::deactivate()
{
    resetDrawing();
    Tool::deactivate();
}

void DrawingTool::place(QPointF p, Document *doc)
{
    // A view that could not map the cursor (a ray parallel to the working
    // plane, say) hands a non-finite point: nothing is placed from it.
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
        resetDrawing();
        return;
    }
    placePoint(p, doc);
    if (drawingState == Idle)
        return;
    drawingState = Placing;
    anchorPoint = p;
    Q_EMIT previewChanged();
}

bool DrawingTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    const InputBindingMap &bindings = inputBindings();
    if (bindings.matchesMouse(CancelAction, event)) {
        clearTypedValue();
        if (drawingState == Idle)
            return true;
        drawingState = Idle;
        placedByDrag = false;
        resetPoints();
        Q_EMIT previewChanged();
        return true;
    }
    if (!bindings.matchesMouse(PlacePointAction, event))
        return false;
    switch (drawingState) {
    case Idle:
        clearTypedValue();
        anchorPoint = currentPoint = point;
        pressPixel = drawingToolPixel(event->position());
        placedByDrag = false;
        pressTimestamp = event->timestamp();
        drawingState = Pressed;
        Q_EMIT previewChanged();
        return true;
    case Pressed:
        return false;
    default: {
        QPointF p = point;
        if (typedEntryOn()) {
            p = currentPoint;
            clearTypedValue();
        }
        place(p, doc);
        return true;
    }
    }
}

bool DrawingTool::mouseDoubleClickEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    return mousePressEvent(event, point, doc);
}

bool DrawingTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    switch (drawingState) {
    case Idle:
        if (point == currentPoint) // QPointF compares fuzzily, as the tools do
            return false;
        currentPoint = point;
        Q_EMIT previewChanged();
        return false;
    case Pressed: {
        currentPoint = point;
        const QPoint moved = event ? drawingToolPixel(event->position()) - pressPixel : QPoint();
        if (std::hypot(double(moved.x()), double(moved.y())) > 6.0) {
            place(anchorPoint, doc);
            placedByDrag = drawingState == Placing;
        }
        Q_EMIT previewChanged();
        return true;
    }
    default:
        if (typedEntryOn())
            return true;
        currentPoint = point;
        Q_EMIT previewChanged();
        return true;
    }
}

bool DrawingTool::mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    if (!inputBindings().matchesMouse(PlacePointAction, event))
        return false;
    switch (drawingState) {
    case Pressed:
        place(anchorPoint, doc);
        return true;
    case Placing:
        if (!placedByDrag)
            return false;
        placedByDrag = false;
        if (typedEntryOn())
            return true;
        currentPoint = point;
        // Stamps come from one clock per device; one that runs backwards
        // counts as a quick release.
        if (event->timestamp() < pressTimestamp + 200)
            return true;
        place(point, doc);
        return true;
    default:
        return false;
    }
}

bool DrawingTool::keyPressEvent(QKeyEvent *event, Document *doc)
{
    if (inputBindings().matchesKey(CancelAction, event)) {
        if (drawingState == Idle)
            return false;
        clearTypedValue();
        drawingState = Idle;
        placedByDrag = false;
        resetPoints();
        Q_EMIT previewChanged();
        return true;
    }
    if (drawingState != Placing)
        return false;
    const bool wasOn = typedEntryOn();
    if (!handleTypedKey(event, doc))
        return false;
    if (!wasOn && typedEntryOn())
        typedReference = currentPoint;
    if (drawingState == Placing && typedEntryOn())
        currentPoint = pointFromTypedValues(typedReference);
    Q_EMIT previewChanged();
    return true;
}

void DrawingTool::applyTypedInput(Document *doc)
{
    if (drawingState != Placing)
        return;
    const QPointF p = pointFromTypedValues(typedReference);
    clearTypedValue();
    placedByDrag = false;
    currentPoint = p;
    place(p, doc);
}

InputHints DrawingTool::inputHints() const
{
    const InputBindingMap &bindings = inputBindings();
    InputHints hints;
    InputHint place = bindings.hintFor(PlacePointAction, false, promptText());
    if (drawingState == Placing && place.bindings.size() > 1)
        place.bindings = place.bindings.mid(0, 1);
    if (!place.bindings.isEmpty())
        hints.append(place);
    if (drawingState != Idle)
        bindings.appendHint(hints, CancelAction, false);
    if (drawingState == Placing)
        appendTypedValueHints(hints);
    return hints;
}

QLineF DrawingTool::previewLine() const
{
    return drawingState == Idle ? QLineF() : QLineF(anchorPoint, currentPoint);
}

QString DrawingTool::readoutText() const
{
    if (drawingState == Placing && typedEntryOn())
        return typedReadout();
    return measurementText();
}

QPointF DrawingTool::readoutPosition() const
{
    return readoutAnchor(currentPoint);
}

bool DrawingTool::needsMouseTracking() const
{
    return drawingState == Placing;
}

void DrawingTool::cancel(Document *)
{
    resetDrawing();
}

int DrawingTool::typedFieldCount() const
{
    return std::max(1, int(typedFields().size()));
}

bool DrawingTool::acceptsTypedCharacter(QChar character) const
{
    return character == u' ' || character == u'"' || character == u'\'';
}

const InputBindingMap &DrawingTool::inputBindings()
{
    static const InputBindingMap bindings = [] {
        InputBindingMap map;
        map.setAction(PlacePointAction, DrawingTool::tr("Place point"),
                      {InputBinding::mouseAnyModifiers(Qt::LeftButton, InputBinding::Gesture::Click),
                       InputBinding::mouseAnyModifiers(Qt::LeftButton, InputBinding::Gesture::Drag)});
        map.setAction(CancelAction, DrawingTool::tr("Cancel"),
                      {InputBinding::mouseAnyModifiers(Qt::RightButton, InputBinding::Gesture::Click),
                       InputBinding::keyAnyModifiers(Qt::Key_Escape)});
        return map;
    }();
    return bindings;
}

void DrawingTool::finishObject()
{
    clearTypedValue();
    placedByDrag = false;
    drawingState = Idle;
    Q_EMIT previewChanged();
}

void DrawingTool::resetDrawing()
{
    clearTypedValue();
    if (drawingState == Idle)
        return;
    drawingState = Idle;
    placedByDrag = false;
    resetPoints();
    Q_EMIT previewChanged();
}

void DrawingTool::applyDefaults(SceneObject2D *object, bool includeClosed) const
{
    ToolDefaults::instance().applyTo(object, includeClosed);
}

QString DrawingTool::typedReadout() const
{
    const QList<ToolTypedField> fields = typedFields();
    if (fields.isEmpty())
        return QString();
    const QStringList parts = typedText.split(u',');
    const int n = std::max(1, std::min(int(fields.size()), int(parts.size())));
    QStringList lines;
    for (int i = 0; i < n; ++i) {
        const ToolTypedField &field = fields.at(i);
        const QString part = i < parts.size() ? parts.at(i).trimmed() : QString();
        QString line = (i == 0 ? QString(QChar(0x2192)) + QLatin1Char(' ') : QStringLiteral("  ")) + field.label
            + QLatin1Char(' ') + (part.isEmpty() ? QStringLiteral("_") : part);
        const QString suffix = !field.suffix.isEmpty() ? field.suffix
                               : field.isLength    ? SceneUnits::unitAbbreviation(SceneUnits::instance().unit())
                                                   : QString();
        if (!suffix.isEmpty())
            line += QLatin1Char(' ') + suffix;
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString DrawingTool::formatLength(double length)
{
    return SceneUnits::instance().format(length);
}

double DrawingTool::planAngleDegrees(double dx, double dy)
{
    // Scene y grows down the screen, so up on the plan is -y.
    double a = qRadiansToDegrees(std::atan2(-dy, dx));
    if (a < 0.0)
        a += 360.0;
    if (a >= 360.0)
        a -= 360.0;
    return a;
}

} // namespace Vorn
