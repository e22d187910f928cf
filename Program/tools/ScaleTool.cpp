#include "tools/ScaleTool.h"

#include "tools/MoveNudgeTool.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace Vorn {

ScaleTool::ScaleTool(QObject *parent)
    : TransformTool(parent)
{
    setText(QStringLiteral("Scale"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/Scale.svg"));
    updateShortcutAndToolTip();
}

QString ScaleTool::stepOptionsLabel() const
{
    return tr("Snapping");
}

QList<double> ScaleTool::stepValues() const
{
    return {0.1, 0.2, 0.25, 0.5, 1.0};
}

QList<QString> ScaleTool::stepLabels() const
{
    return {QStringLiteral("0.10"), QStringLiteral("0.20"), QStringLiteral("0.25"), QStringLiteral("0.50"),
            QStringLiteral("1.00")};
}

double ScaleTool::factorAt(QPointF point, bool *typed) const
{
    if (typedEntryOn()) {
        if (typed)
            *typed = true;
        bool ok = false;
        const double value = typedText.toDouble(&ok);
        return !typedText.isEmpty() && ok && value > 0.0 ? value : 1.0;
    }
    if (typed)
        *typed = false;
    const QPointF d = point - m_centre;
    return std::max(0.01, std::hypot(d.x(), d.y()) / m_referenceDistance);
}

void ScaleTool::applyAt(QPointF point, Document *doc)
{
    bool typed = false;
    m_factor = factorAt(point, &typed);
    scaleSelection(m_factor, m_centre, doc, !typed);
}

void ScaleTool::abandon(Document *doc)
{
    cancelTransform(doc);
    m_scaling = false;
    m_awaitingSecondClick = false;
    m_startedByTyping = false;
    clearTypedValue();
    Q_EMIT previewChanged();
}

bool ScaleTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    setActiveModifiers(int(event->modifiers()));
    m_startedByTyping = false;
    if (event->button() == Qt::RightButton) {
        abandon(doc);
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    if (m_scaling && m_awaitingSecondClick) {
        updateCopyMode(int(event->modifiers()), doc);
        applyAt(point, doc);
        commitTransform(doc);
        m_scaling = false;
        m_awaitingSecondClick = false;
        clearTypedValue();
        Q_EMIT previewChanged();
        return true;
    }
    if (selectedObjects.isEmpty())
        return false;
    clearTypedValue();
    m_centre = selectionBoundsCenter();
    m_factor = 1.0;
    m_cursorPoint = point;
    m_pressPixel = pixelOf(event->position());
    m_moved = false;
    m_awaitingSecondClick = false;
    const QPointF d = point - m_centre;
    m_referenceDistance = std::max(10.0, std::hypot(d.x(), d.y()));
    beginTransform(QStringLiteral("Scale"), int(event->modifiers()), doc);
    m_scaling = true;
    Q_EMIT previewChanged();
    return true;
}

bool ScaleTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    setActiveModifiers(int(event->modifiers()));
    m_cursorPoint = point;
    updateCopyMode(int(event->modifiers()), doc);
    if (!m_scaling)
        return false;
    if (!m_awaitingSecondClick) {
        const QPoint d = pixelOf(event->position()) - m_pressPixel;
        if (std::hypot(double(d.x()), double(d.y())) > 6.0)
            m_moved = true;
    }
    applyAt(point, doc);
    Q_EMIT previewChanged();
    return true;
}

bool ScaleTool::mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    if (event->button() != Qt::LeftButton || !m_scaling)
        return false;
    updateCopyMode(int(event->modifiers()), doc);
    if (m_awaitingSecondClick)
        return true;
    if (!m_moved || typedEntryOn()) {
        m_awaitingSecondClick = true;
    } else {
        applyAt(point, doc);
        commitTransform(doc);
        m_scaling = false;
        clearTypedValue();
    }
    Q_EMIT previewChanged();
    return true;
}

bool ScaleTool::keyPressEvent(QKeyEvent *event, Document *doc)
{
    if (altKeyPressed(event, doc))
        return true;
    setActiveModifiers(int(event->modifiers()));
    if (event->key() == Qt::Key_Escape) {
        if (!m_scaling)
            return false;
        abandon(doc);
        return true;
    }
    if (!m_scaling) {
        if (selectedObjects.isEmpty() || !acceptsTypedKey(event))
            return false;
        clearTypedValue();
        m_centre = m_cursorPoint = selectionBoundsCenter();
        m_moved = false;
        m_referenceDistance = 10.0;
        m_factor = 1.0;
        beginTransform(QStringLiteral("Scale"), pressModifiers | activeModifiers, doc);
        if (!transformActive)
            return false;
        m_scaling = true;
        m_awaitingSecondClick = true;
        m_startedByTyping = true;
    }
    if (!handleTypedKey(event, doc))
        return false;
    if (m_startedByTyping && !typedEntryOn()) {
        abandon(doc);
    } else if (m_scaling && transformActive) {
        applyAt(m_cursorPoint, doc);
        Q_EMIT previewChanged();
    }
    return true;
}

bool ScaleTool::keyReleaseEvent(QKeyEvent *event, Document *)
{
    const bool used = altKeyReleased(event);
    if (!used)
        setActiveModifiers(int(event->modifiers()));
    return used;
}

void ScaleTool::applyTypedInput(Document *doc)
{
    if (!doc)
        return;
    bool ok = false;
    const double x = typedText.toDouble(&ok);
    if (!typedText.isEmpty() && ok && x > 0.0) {
        if (!m_scaling) {
            if (selectedObjects.isEmpty()) {
                clearTypedValue();
                return;
            }
            m_centre = selectionBoundsCenter();
        }
        if (!transformActive)
            beginTransform(QStringLiteral("Scale"), pressModifiers | activeModifiers, doc);
        if (!transformActive)
            return;
        m_factor = x;
        scaleSelection(x, m_centre, doc, false);
        commitTransform(doc);
        m_scaling = false;
        m_awaitingSecondClick = false;
        m_startedByTyping = false;
        clearTypedValue();
        Q_EMIT previewChanged();
        return;
    }
    if (m_scaling && transformActive) {
        scaleSelection(m_factor, m_centre, doc, true);
        commitTransform(doc);
        m_scaling = false;
        m_awaitingSecondClick = false;
    }
    m_startedByTyping = false;
    clearTypedValue();
    Q_EMIT previewChanged();
}

void ScaleTool::applyTypedTransform(Document *doc)
{
    if (m_scaling)
        scaleSelection(m_factor, m_centre, doc, typedText.isEmpty());
}

void ScaleTool::cancel(Document *doc)
{
    abandon(doc);
}

void ScaleTool::deactivate()
{
    cancelTransform(document);
    m_scaling = false;
    m_awaitingSecondClick = false;
    m_startedByTyping = false;
    clearTypedValue();
    TransformTool::deactivate();
}

QPainterPath ScaleTool::previewPathForScale(double scale) const
{
    QPainterPath path;
    if (!m_scaling)
        return path;
    const double arm = 10.0 / (scale > 0.0 ? scale : 1.0);
    path.moveTo(m_centre - QPointF(arm, 0));
    path.lineTo(m_centre + QPointF(arm, 0));
    path.moveTo(m_centre - QPointF(0, arm));
    path.lineTo(m_centre + QPointF(0, arm));
    return path;
}

QString ScaleTool::readoutText() const
{
    if (!m_scaling)
        return QString();
    if (typedEntryOn())
        return QStringLiteral("\u2192 \u00d7") + (typedText.isEmpty() ? QStringLiteral("_") : typedText);
    return QStringLiteral("\u00d7 ") + QString::number(snapPositiveValue(m_factor), 'f', 2);
}

QPointF ScaleTool::readoutPosition() const
{
    return readoutAnchor(m_cursorPoint);
}

} // namespace Vorn
