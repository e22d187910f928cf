#include "tools/RotateTool.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace Vorn {

RotateTool::RotateTool(QObject *parent)
    : TransformTool(parent)
{
    setText(QStringLiteral("Rotate"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/Rotate.svg"));
    updateShortcutAndToolTip();
}

QString RotateTool::stepOptionsLabel() const
{
    return tr("Snapping");
}

QList<double> RotateTool::stepValues() const
{
    return {1, 2, 5, 10, 15, 30, 45, 90};
}

QList<QString> RotateTool::stepLabels() const
{
    QList<QString> labels;
    for (double v : stepValues())
        labels.append(QString::number(v) + QChar(0x00b0));
    return labels;
}

bool RotateTool::pivotPoint(QPointF *out) const
{
    if (m_state == State::Idle || !out)
        return false;
    *out = m_pivot;
    return true;
}

double RotateTool::currentAngle(QPointF point, bool *typed) const
{
    if (typedEntryOn()) {
        if (typed)
            *typed = true;
        bool ok = false;
        const double value = typedText.toDouble(&ok);
        return ok ? -value : 0.0;
    }
    if (typed)
        *typed = false;
    double a = (std::atan2(point.y() - m_pivot.y(), point.x() - m_pivot.x()) - m_referenceAngle) * 180.0 / M_PI;
    while (a > 180.0)
        a -= 360.0;
    while (a < -180.0)
        a += 360.0;
    return a;
}

void RotateTool::rotateTo(QPointF point, Document *doc)
{
    bool typed = false;
    m_angle = currentAngle(point, &typed);
    rotateSelection(m_angle, m_pivot, doc, !typed);
}

void RotateTool::reset(Document *doc)
{
    cancelTransform(doc);
    m_startedByKeyboard = false;
    m_state = State::Idle;
    clearTypedValue();
}

bool RotateTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    setActiveModifiers(int(event->modifiers()));
    m_startedByKeyboard = false;
    if (event->button() == Qt::RightButton) {
        cancelTransform(doc);
        m_state = State::Idle;
        clearTypedValue();
        Q_EMIT previewChanged();
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    switch (m_state) {
    case State::Idle:
        if (selectedObjects.isEmpty())
            return false;
        clearTypedValue();
        m_pivot = m_cursorPoint = point;
        pressModifiers = int(event->modifiers());
        m_state = State::PivotPlaced;
        break;
    case State::PivotPlaced: {
        const QPointF d = point - m_pivot;
        if (d.x() * d.x() + d.y() * d.y() < 1e-6)
            return true;
        m_referenceAngle = std::atan2(d.y(), d.x());
        m_angle = 0.0;
        beginTransform(QStringLiteral("Rotate"), int(event->modifiers()) | pressModifiers, doc);
        m_state = State::Rotating;
        break;
    }
    case State::Rotating:
        updateCopyMode(int(event->modifiers()), doc);
        rotateTo(point, doc);
        commitTransform(doc);
        m_state = State::Idle;
        clearTypedValue();
        break;
    }
    Q_EMIT previewChanged();
    return true;
}

bool RotateTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    setActiveModifiers(int(event->modifiers()));
    if (m_state == State::Idle)
        return false;
    m_cursorPoint = point;
    if (m_state == State::Rotating) {
        updateCopyMode(int(event->modifiers()), doc);
        rotateTo(point, doc);
    }
    Q_EMIT previewChanged();
    return true;
}

bool RotateTool::mouseReleaseEvent(QMouseEvent *event, QPointF, Document *)
{
    return event->button() == Qt::LeftButton && m_state != State::Idle;
}

bool RotateTool::keyPressEvent(QKeyEvent *event, Document *doc)
{
    if (altKeyPressed(event, doc))
        return true;
    setActiveModifiers(int(event->modifiers()));
    if (event->key() == Qt::Key_Escape) {
        if (m_state == State::Idle)
            return false;
        reset(doc);
        Q_EMIT previewChanged();
        return true;
    }
    if (m_state == State::Idle) {
        if (selectedObjects.isEmpty() || !acceptsTypedKey(event))
            return false;
        clearTypedValue();
        m_pivot = m_cursorPoint = selectionBoundsCenter();
        pressModifiers = activeModifiers;
        m_referenceAngle = m_angle = 0.0;
        beginTransform(QStringLiteral("Rotate"), activeModifiers, doc);
        if (!transformActive)
            return false;
        m_state = State::Rotating;
        m_startedByKeyboard = true;
    } else if (m_state == State::PivotPlaced) {
        return false;
    }
    if (!handleTypedKey(event, doc))
        return false;
    if (m_startedByKeyboard && !typedEntryOn()) {
        reset(doc);
    } else if (transformActive) {
        rotateTo(m_cursorPoint, doc);
    }
    Q_EMIT previewChanged();
    return true;
}

bool RotateTool::keyReleaseEvent(QKeyEvent *event, Document *)
{
    const bool used = altKeyReleased(event);
    if (!used)
        setActiveModifiers(int(event->modifiers()));
    return used;
}

void RotateTool::applyTypedInput(Document *doc)
{
    if (!doc)
        return;
    bool ok = false;
    const double x = typedText.toDouble(&ok);
    if (!typedText.isEmpty() && ok) {
        if (m_state == State::Idle && selectedObjects.isEmpty()) {
            clearTypedValue();
            return;
        }
        const QPointF centre = m_state != State::Idle ? m_pivot : selectionBoundsCenter();
        if (!transformActive)
            beginTransform(QStringLiteral("Rotate"), activeModifiers | pressModifiers, doc);
        if (!transformActive)
            return;
        m_pivot = centre;
        m_angle = -x;
        rotateSelection(-x, centre, doc, false);
        commitTransform(doc);
    } else if (m_state == State::Rotating && transformActive) {
        rotateSelection(m_angle, m_pivot, doc, true);
        commitTransform(doc);
    }
    m_startedByKeyboard = false;
    m_state = State::Idle;
    clearTypedValue();
    Q_EMIT previewChanged();
}

void RotateTool::applyTypedTransform(Document *doc)
{
    if (m_state == State::Rotating)
        rotateSelection(m_angle, m_pivot, doc, typedText.isEmpty());
}

void RotateTool::cancel(Document *doc)
{
    reset(doc);
    Q_EMIT previewChanged();
}

void RotateTool::deactivate()
{
    reset(document);
    TransformTool::deactivate();
}

QPainterPath RotateTool::previewPathForScale(double scale) const
{
    QPainterPath path;
    if (m_state == State::Idle)
        return path;
    const double s = scale > 0.0 ? scale : 1.0;
    const double arm = 10.0 / s;
    path.moveTo(m_pivot - QPointF(arm, 0));
    path.lineTo(m_pivot + QPointF(arm, 0));
    path.moveTo(m_pivot - QPointF(0, arm));
    path.lineTo(m_pivot + QPointF(0, arm));
    if (m_state == State::PivotPlaced) {
        path.moveTo(m_pivot);
        path.lineTo(m_cursorPoint);
    } else {
        const double r = 60.0 / s;
        const double turned = m_referenceAngle + m_angle * M_PI / 180.0;
        path.moveTo(m_pivot);
        path.lineTo(m_pivot + r * QPointF(std::cos(m_referenceAngle), std::sin(m_referenceAngle)));
        path.moveTo(m_pivot);
        path.lineTo(m_pivot + r * QPointF(std::cos(turned), std::sin(turned)));
        const QRectF square(m_pivot.x() - r, m_pivot.y() - r, 2 * r, 2 * r);
        const double start = -m_referenceAngle * 180.0 / M_PI;
        path.arcMoveTo(square, start);
        path.arcTo(square, start, -m_angle);
    }
    return path;
}

QString RotateTool::readoutText() const
{
    if (m_state != State::Rotating)
        return QString();
    if (typedEntryOn())
        return QStringLiteral("\u2192 ") + (typedText.isEmpty() ? QStringLiteral("_") : typedText) + QChar(0x00b0);
    double v = std::round(-snapValue(m_angle) * 10.0) / 10.0;
    if (v == 0.0)
        v = 0.0;
    QString text = QString::number(v, 'f', 1);
    if (!text.startsWith(u'-'))
        text.prepend(u'+');
    return text + QChar(0x00b0);
}

QPointF RotateTool::readoutPosition() const
{
    return readoutAnchor(m_cursorPoint);
}

} // namespace Vorn
