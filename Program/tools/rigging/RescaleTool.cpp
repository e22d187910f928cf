#include "tools/rigging/RescaleTool.h"

#include "ops/OperationStep.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/DimensionRadiusObject.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/SceneUnits.h"
#include "scene/data/TextObject.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QTransform>

#include <cmath>

namespace Vorn {

namespace {

// Two coordinates are equal within a relative 1e-12 (absolute against 0).
bool rescaleSame(double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) <= 1e-12 * std::min(std::abs(a), std::abs(b));
}

void rescaleVector(AttributeVector &attribute, double factor)
{
    const glm::dvec3 v = attribute.get();
    attribute.set(v.x * factor, v.y * factor, v.z);
}

void rescaleLocation(SceneObject *object, double factor, QPointF pivot)
{
    const glm::dvec3 l = object->locationAttribute().get();
    object->locationAttribute().set(pivot.x() + (l.x - pivot.x()) * factor, pivot.y() + (l.y - pivot.y()) * factor,
                                    l.z);
}

} // namespace

RescaleTool::RescaleTool(QObject *parent)
    : TransformTool(parent)
{
    setText(tr("Rescale"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/Rescale.svg"));
    updateShortcutAndToolTip();
}

RescaleTool::~RescaleTool() = default;

QString RescaleTool::stepOptionsLabel() const
{
    return tr("Snapping");
}

QList<double> RescaleTool::stepValues() const
{
    return {};
}

QList<QString> RescaleTool::stepLabels() const
{
    return {};
}

double RescaleTool::defaultStep() const
{
    return 0.0;
}

int RescaleTool::surface() const
{
    return 0;
}

double RescaleTool::pickedDistance() const
{
    return m_pickState == 2 ? std::hypot(m_second.x() - m_first.x(), m_second.y() - m_first.y()) : 0.0;
}

void RescaleTool::resetPick()
{
    m_pickState = 0;
    m_hoverKnown = false;
    Q_EMIT previewChanged();
}

void RescaleTool::deactivate()
{
    m_pickState = 0;
    m_hoverKnown = false;
    Q_EMIT previewChanged();
    Tool::deactivate();
}

bool RescaleTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *)
{
    if (event->button() == Qt::RightButton) {
        if (m_pickState == 0)
            return false;
        resetPick();
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    if (m_pickState == 0) {
        m_first = point;
        m_pickState = 1;
    } else if (m_pickState == 1) {
        const double d = std::hypot(point.x() - m_first.x(), point.y() - m_first.y());
        if (!(d > 1e-9))
            return true;
        m_second = point;
        m_pickState = 2;
        QMetaObject::invokeMethod(this, [this, d] { Q_EMIT referenceDistancePicked(d); }, Qt::QueuedConnection);
    } else {
        return true;
    }
    Q_EMIT previewChanged();
    return true;
}

bool RescaleTool::mouseMoveEvent(QMouseEvent *, QPointF point, Document *)
{
    m_hover = point;
    m_hoverKnown = true;
    if (m_pickState != 1)
        return false;
    Q_EMIT previewChanged();
    return true;
}

bool RescaleTool::mouseReleaseEvent(QMouseEvent *event, QPointF, Document *)
{
    return event->button() == Qt::LeftButton && m_pickState != 0;
}

bool RescaleTool::keyPressEvent(QKeyEvent *event, Document *)
{
    if (event->key() != Qt::Key_Escape || m_pickState == 0)
        return false;
    resetPick();
    return true;
}

QPointF RescaleTool::pickEnd() const
{
    return m_pickState == 2 ? m_second : m_hoverKnown ? m_hover : m_first;
}

QPainterPath RescaleTool::previewPathForScale(double k) const
{
    QPainterPath path;
    if (m_pickState == 0 || !(k > 0.0))
        return path;
    const QPointF f = m_first;
    const QPointF e = pickEnd();
    path.moveTo(f.x() - 8.0 / k, f.y());
    path.lineTo(f.x() + 8.0 / k, f.y());
    path.moveTo(f.x(), f.y() - 8.0 / k);
    path.lineTo(f.x(), f.y() + 8.0 / k);
    if (rescaleSame(e.x(), f.x()) && rescaleSame(e.y(), f.y()))
        return path;
    path.moveTo(f);
    path.lineTo(e);
    const double length = std::hypot(e.x() - f.x(), e.y() - f.y());
    if (length > 1e-12) {
        const QPointF m = QPointF(-(e.y() - f.y()), e.x() - f.x()) / length * (6.0 / k);
        path.moveTo(f + m);
        path.lineTo(f - m);
        path.moveTo(e + m);
        path.lineTo(e - m);
    }
    return path;
}

QString RescaleTool::readoutText() const
{
    if (m_pickState == 1 && m_hoverKnown)
        return SceneUnits::instance().format(std::hypot(m_hover.x() - m_first.x(), m_hover.y() - m_first.y()));
    if (m_pickState == 2)
        return SceneUnits::instance().format(pickedDistance());
    return QString();
}

QPointF RescaleTool::readoutPosition() const
{
    return readoutAnchor(pickEnd());
}

bool RescaleTool::needsMouseTracking() const
{
    return true;
}

void RescaleTool::rescaleDimension(DimensionObject *dimension, double factor, QPointF pivot, bool scaleText)
{
    rescaleLocation(dimension, factor, pivot);
    if (auto *linear = qobject_cast<DimensionLinearObject *>(dimension)) {
        rescaleVector(linear->point1Attribute(), factor);
        rescaleVector(linear->point2Attribute(), factor);
        rescaleVector(linear->linePointAttribute(), factor);
    } else if (auto *radius = qobject_cast<DimensionRadiusObject *>(dimension)) {
        rescaleVector(radius->arcPointAttribute(), factor);
        radius->leaderLengthAttribute().set(radius->leaderLengthAttribute().get() * factor);
    }
    rescaleVector(dimension->textOffsetAttribute(), factor);
    if (scaleText) {
        if (dimension->fontSizeAttribute().get() > 0.0)
            dimension->fontSizeAttribute().set(dimension->fontSizeAttribute().get() * factor);
        dimension->arrowSizeAttribute().set(dimension->arrowSizeAttribute().get() * factor);
    }
}

void RescaleTool::applyRescale(double factor, int scope, bool scaleText, Document *document, QPointF pivot)
{
    if (!document || !std::isfinite(factor) || factor <= 0.0 || std::min(factor, 1.0) >= std::abs(factor - 1.0) * 1e12) {
        resetPick();
        return;
    }
    QList<SceneObject *> objects;
    if (scope == 1) {
        for (const auto &object : document->objects()) {
            auto *scene = qobject_cast<GeneralSceneDescription *>(object.get());
            if (!scene || !scene->isModelSpace())
                continue;
            for (DocumentObject *member : scene->objectsAttribute().targets()) {
                auto *placed = qobject_cast<SceneObject *>(member);
                if (placed && placed->parentGroupLink().targetId().isNull())
                    objects.append(placed);
            }
            break;
        }
    } else {
        objects = selectedObjects;
    }
    if (objects.isEmpty()) {
        resetPick();
        return;
    }
    QList<DimensionObject *> dimensions;
    QList<SceneObject *> texts;
    QList<SceneObject *> shapes;
    QList<UniqueId> shapeIds;
    QList<SceneObject *> others;
    for (SceneObject *object : std::as_const(objects)) {
        if (auto *dimension = qobject_cast<DimensionObject *>(object)) {
            dimensions.append(dimension);
        } else if (!scaleText && qobject_cast<TextObject *>(object)) {
            texts.append(object);
        } else if (qobject_cast<SceneObject2D *>(object)) {
            shapes.append(object);
            shapeIds.append(object->id());
        } else {
            others.append(object);
        }
    }
    Ops::OperationStep step(*document, scope == 1 ? tr("Rescale Document") : tr("Rescale Selection"));
    if (!shapes.isEmpty()) {
        Q_EMIT bulkRenderSuppress(true);
        for (SceneObject *shape : std::as_const(shapes))
            shape->scaleFrom(shape->transformSnapshot(), factor, pivot.x(), pivot.y());
        Q_EMIT bulkRenderSuppress(false);
        QTransform t;
        t.translate(pivot.x(), pivot.y());
        t.scale(factor, factor);
        t.translate(-pivot.x(), -pivot.y());
        Q_EMIT bulkRenderTransform(t, shapeIds);
    }
    for (SceneObject *other : std::as_const(others))
        other->scaleFrom(other->transformSnapshot(), factor, pivot.x(), pivot.y());
    for (SceneObject *text : std::as_const(texts))
        rescaleLocation(text, factor, pivot);
    for (DimensionObject *dimension : std::as_const(dimensions))
        rescaleDimension(dimension, factor, pivot, scaleText);
    step.commit();
    resetPick();
}

} // namespace Vorn
