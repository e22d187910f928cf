#include "tools/CircleTool.h"

#include "tools/CreationCommands.h"

#include "scene/data/CircleObject.h"
#include "scene/data/EllipseObject.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTransform>

#include <cmath>

namespace Vorn {

namespace {

double circleToolLength(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

} // namespace

CircleTool::CircleTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(QStringLiteral("Circle"));
    setIconPath(QStringLiteral(":/icons/tools/design/Circle.svg"));
    updateShortcutAndToolTip();
}

QList<ToolInsertionMode> CircleTool::insertionModes() const
{
    return {{QStringLiteral("Centre"), QStringLiteral(":/icons/tools/design/Circle.svg")},
            {QStringLiteral("Corner"), QStringLiteral(":/icons/tools/design/circle_modes/CircleCorner.svg")},
            {QStringLiteral("Axis Ends"), QStringLiteral(":/icons/tools/design/circle_modes/CircleAxisEnds.svg")}};
}

double CircleTool::axisOffset(QPointF p) const
{
    return (p.y() - m_axisCentre.y()) * std::cos(m_axisAngle) - (p.x() - m_axisCentre.x()) * std::sin(m_axisAngle);
}

void CircleTool::finishShape(SceneObject2D *shape)
{
    if (!shape)
        return;
    Q_EMIT objectInserted(shape);
    m_phase = 0;
    finishObject();
}

void CircleTool::placePoint(QPointF p, Document *document)
{
    if (m_phase == 0) {
        m_p1 = p;
        m_phase = 1;
        return;
    }
    switch (insertionMode) {
    case Corner: {
        const double dx = p.x() - m_p1.x();
        const double dy = p.y() - m_p1.y();
        const double sx = dx >= 0 ? 1.0 : -1.0;
        const double sy = dy >= 0 ? 1.0 : -1.0;
        if (m_shiftHeld) {
            const double side = std::max(std::abs(dx), std::abs(dy));
            if (side < 1e-6)
                return;
            finishShape(drawCircle(document, m_p1 + QPointF(sx * side, sy * side) / 2.0, side / 2.0));
            return;
        }
        const double hw = std::abs(dx) / 2.0;
        const double hh = std::abs(dy) / 2.0;
        if (hw < 1e-6 || hh < 1e-6)
            return;
        const QPointF centre = (m_p1 + p) / 2.0;
        if (hh > hw)
            finishShape(drawEllipse(document, centre, hh, hw, M_PI / 2.0));
        else
            finishShape(drawEllipse(document, centre, hw, hh, 0.0));
        return;
    }
    case AxisEnds:
        if (m_phase == 1) {
            const double m = circleToolLength(p - m_p1);
            if (m < 1e-6)
                return;
            m_semiAxis = m / 2.0;
            m_axisCentre = (m_p1 + p) / 2.0;
            m_axisAngle = std::atan2(p.y() - m_p1.y(), p.x() - m_p1.x());
            m_phase = 2;
            return;
        }
        {
            const double b = std::abs(axisOffset(p));
            if (b < 1e-6)
                return;
            finishShape(drawEllipse(document, m_axisCentre, m_semiAxis, b, m_axisAngle));
        }
        return;
    default: {
        const double r = circleToolLength(p - m_p1);
        if (r < 1e-6)
            return;
        finishShape(drawCircle(document, m_p1, r));
        return;
    }
    }
}

void CircleTool::resetPoints()
{
    m_phase = 0;
}

QLineF CircleTool::previewLine() const
{
    return insertionMode == Corner && m_phase == 1 ? QLineF() : DrawingTool::previewLine();
}

QPainterPath CircleTool::previewPath() const
{
    QPainterPath path;
    if (m_phase == 0)
        return path;
    const QPointF d = currentPoint - m_p1;
    switch (insertionMode) {
    case Corner:
        if (m_phase != 1)
            break;
        if (m_shiftHeld) {
            const double side = std::max(std::abs(d.x()), std::abs(d.y()));
            if (side >= 1e-6) {
                const QPointF far = m_p1 + QPointF(d.x() >= 0 ? side : -side, d.y() >= 0 ? side : -side);
                path.addEllipse(QRectF(m_p1, far).normalized());
            }
        } else if (std::abs(d.x()) / 2.0 >= 1e-6 && std::abs(d.y()) / 2.0 >= 1e-6) {
            path.addEllipse(QRectF(m_p1, currentPoint).normalized());
        }
        break;
    case AxisEnds:
        if (m_phase == 2) {
            const double b = std::abs(axisOffset(currentPoint));
            if (b >= 1e-6 && m_semiAxis >= 1e-6) {
                QPainterPath ellipse;
                ellipse.addEllipse(QPointF(0, 0), m_semiAxis, b);
                QTransform t;
                t.translate(m_axisCentre.x(), m_axisCentre.y());
                t.rotateRadians(m_axisAngle);
                path = t.map(ellipse);
            }
        }
        break;
    default: {
        const double r = circleToolLength(d);
        if (m_phase == 1 && r >= 1e-6)
            path.addEllipse(m_p1, r, r);
        break;
    }
    }
    return path;
}

QString CircleTool::measurementText() const
{
    if (m_phase == 0)
        return QString();
    const QPointF d = currentPoint - m_p1;
    switch (insertionMode) {
    case Corner:
        if (m_phase != 1)
            return QString();
        if (m_shiftHeld) {
            const double side = std::max(std::abs(d.x()), std::abs(d.y()));
            return side >= 1e-6 ? QStringLiteral("R ") + formatLength(side / 2.0) : QString();
        }
        if (std::abs(d.x()) >= 1e-6 && std::abs(d.y()) >= 1e-6)
            return formatLength(std::abs(d.x())) + QStringLiteral(" \u00d7 ") + formatLength(std::abs(d.y()));
        return QString();
    case AxisEnds:
        if (m_phase == 1) {
            const double m = circleToolLength(d);
            return m < 1e-6 ? QString() : formatLength(m);
        }
        {
            const double b = std::abs(axisOffset(currentPoint));
            if (b >= 1e-6 && m_semiAxis >= 1e-6)
                return formatLength(2 * m_semiAxis) + QStringLiteral(" \u00d7 ") + formatLength(2 * b);
        }
        return QString();
    default: {
        const double r = circleToolLength(d);
        return m_phase == 1 && r >= 1e-6 ? QStringLiteral("R ") + formatLength(r) : QString();
    }
    }
}

QList<ToolTypedField> CircleTool::typedFields() const
{
    const ToolTypedField radius{QStringLiteral("R"), true, QString()};
    if (insertionMode == Centre && m_phase == 1)
        return {radius};
    if (insertionMode == Corner && m_phase == 1) {
        if (m_shiftHeld)
            return {radius};
        return {ToolTypedField{QStringLiteral("W"), true, QString()},
                ToolTypedField{QStringLiteral("H"), true, QString()}};
    }
    if (insertionMode == AxisEnds && m_phase == 2)
        return {ToolTypedField{QStringLiteral("H"), true, QString()}};
    return DrawingTool::typedFields();
}

QPointF CircleTool::pointFromTypedValues(QPointF reference) const
{
    const QPointF d = reference - m_p1;
    if (insertionMode == Centre && m_phase == 1) {
        double r = circleToolLength(d);
        typedFieldValue(0, &r, true);
        if (std::abs(r) < 1e-6)
            return reference;
        const double length = circleToolLength(d);
        const QPointF u = length < 1e-6 ? QPointF(1, 0) : d / length;
        return m_p1 + std::abs(r) * u;
    }
    if (insertionMode == Corner && m_phase == 1) {
        const double sx = d.x() >= 0 ? 1.0 : -1.0;
        const double sy = d.y() >= 0 ? 1.0 : -1.0;
        if (m_shiftHeld) {
            const double side = std::max(std::abs(d.x()), std::abs(d.y()));
            double r = side < 1e-6 ? 0.0 : side / 2.0;
            typedFieldValue(0, &r, true);
            return m_p1 + 2.0 * std::abs(r) * QPointF(sx, sy);
        }
        double w = std::abs(d.x());
        double h = std::abs(d.y());
        typedFieldValue(0, &w, true);
        typedFieldValue(1, &h, true);
        return m_p1 + QPointF(sx * w, sy * h);
    }
    if (insertionMode == AxisEnds && m_phase == 2) {
        double h = 2.0 * std::abs(axisOffset(reference));
        typedFieldValue(0, &h, true);
        const double c = std::abs(h) / 2.0;
        const double w = axisOffset(reference);
        const QPointF side = w < 0 ? QPointF(std::sin(m_axisAngle), -std::cos(m_axisAngle))
                                   : QPointF(-std::sin(m_axisAngle), std::cos(m_axisAngle));
        return m_axisCentre + c * side;
    }
    return DrawingTool::pointFromTypedValues(reference);
}

bool CircleTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *document)
{
    m_shiftHeld = event->modifiers().testFlag(Qt::ShiftModifier);
    return DrawingTool::mousePressEvent(event, point, document);
}

bool CircleTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document)
{
    m_shiftHeld = event->modifiers().testFlag(Qt::ShiftModifier);
    return DrawingTool::mouseMoveEvent(event, point, document);
}

bool CircleTool::mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document)
{
    m_shiftHeld = event->modifiers().testFlag(Qt::ShiftModifier);
    return DrawingTool::mouseReleaseEvent(event, point, document);
}

bool CircleTool::keyPressEvent(QKeyEvent *event, Document *document)
{
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    if (shift != m_shiftHeld) {
        m_shiftHeld = shift;
        if (m_phase > 0)
            Q_EMIT previewChanged();
    }
    return DrawingTool::keyPressEvent(event, document);
}

} // namespace Vorn
