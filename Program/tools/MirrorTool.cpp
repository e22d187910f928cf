#include "tools/MirrorTool.h"

#include "ops/TransformOperations.h"

#include "scene/data/SceneObject2D.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace Vorn {

MirrorTool::MirrorTool(QObject *parent)
    : TransformTool(parent)
{
    setText(QStringLiteral("Mirror"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/Mirror.svg"));
    updateShortcutAndToolTip();
}

QList<ToolBoolOption> MirrorTool::boolOptions() const
{
    return {ToolBoolOption{QStringLiteral("copy"), tr("Keep Original"), true,
                           tr("On: keep the originals and add mirrored copies. Off: reflect the selection in place.")}};
}

QString MirrorTool::stepOptionsLabel() const
{
    return tr("Snapping");
}

void MirrorTool::reset()
{
    m_axisStarted = false;
    m_cursorKnown = false;
}

bool MirrorTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *doc)
{
    if (event->button() == Qt::RightButton) {
        if (!m_axisStarted)
            return false;
        reset();
        Q_EMIT previewChanged();
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    if (!m_axisStarted) {
        m_firstPoint = point;
        m_axisStarted = true;
        Q_EMIT previewChanged();
        return true;
    }
    const QPointF d = point - m_firstPoint;
    if (std::hypot(d.x(), d.y()) <= 1e-9)
        return true;
    mirrorSelection(glm::dvec3(m_firstPoint.x(), m_firstPoint.y(), 0.0), glm::dvec3(-d.y(), d.x(), 0.0), doc);
    m_axisStarted = false;
    Q_EMIT previewChanged();
    return true;
}

bool MirrorTool::mouseMoveEvent(QMouseEvent *, QPointF point, Document *)
{
    m_cursorPoint = point;
    m_cursorKnown = true;
    if (!m_axisStarted)
        return false;
    Q_EMIT previewChanged();
    return true;
}

bool MirrorTool::mouseReleaseEvent(QMouseEvent *event, QPointF, Document *)
{
    return event->button() == Qt::LeftButton && m_axisStarted;
}

bool MirrorTool::keyPressEvent(QKeyEvent *event, Document *)
{
    if (event->key() != Qt::Key_Escape || !m_axisStarted)
        return false;
    reset();
    Q_EMIT previewChanged();
    return true;
}

void MirrorTool::deactivate()
{
    reset();
    Q_EMIT previewChanged();
    Tool::deactivate();
}

void MirrorTool::mirrorSelection(const glm::dvec3 &point, const glm::dvec3 &normal, Document *doc)
{
    QList<DocumentObject *> objects;
    for (SceneObject *object : std::as_const(selectedObjects)) {
        if (object)
            objects.append(object);
    }
    Ops::mirror(doc, objects, point, normal, boolOption(QStringLiteral("copy")));
}

glm::dmat4 MirrorTool::reflectionMatrix(const glm::dvec3 &point, const glm::dvec3 &normal) const
{
    return Ops::reflectionMatrix(point, normal);
}

SceneTransform MirrorTool::mirroredPlacement(const SceneObject *object, const glm::dmat4 &r)
{
    const SceneTransform local = object->localTransform();
    const glm::dmat4 m = transformMatrix(local);
    const glm::dvec3 location(r * glm::dvec4(local.location, 1.0));
    glm::dvec3 axes[3];
    double scales[3];
    for (int i = 0; i < 3; ++i) {
        axes[i] = glm::dvec3(r * glm::dvec4(glm::dvec3(m[i]), 0.0));
        scales[i] = glm::length(axes[i]);
        if (scales[i] > 1e-12)
            axes[i] /= scales[i];
    }
    if (glm::dot(glm::cross(axes[0], axes[1]), axes[2]) < 0.0) {
        axes[0] = -axes[0];
        scales[0] = -scales[0];
    }
    const glm::dvec3 &x = axes[0];
    const glm::dvec3 &y = axes[1];
    const glm::dvec3 &z = axes[2];
    const double rz = std::atan2(x.y, x.x);
    const double ry = std::atan2(-x.z, std::sqrt(y.z * y.z + z.z * z.z));
    const double rx = std::atan2(z.x * std::sin(rz) - z.y * std::cos(rz), y.y * std::cos(rz) - y.x * std::sin(rz));
    SceneTransform out;
    out.location = location;
    out.rotation = glm::dvec3(rx, ry, rz);
    out.scale = glm::dvec3(scales[0], scales[1], scales[2]);
    return out;
}

QPainterPath MirrorTool::previewPathForScale(double scale) const
{
    QPainterPath path;
    if (!m_axisStarted || !m_cursorKnown)
        return path;
    const QPointF a = m_firstPoint;
    const QPointF b = m_cursorPoint;
    const QPointF ab = b - a;
    const double length = std::hypot(ab.x(), ab.y());
    if (length < 1e-9)
        return path;
    const QPointF u = ab / length;
    path.moveTo(a);
    path.lineTo(b);
    const double c = scale > 0.0 ? 7.0 / scale : 7.0;
    path.moveTo(a.x() - c, a.y());
    path.lineTo(a.x() + c, a.y());
    path.moveTo(a.x(), a.y() - c);
    path.lineTo(a.x(), a.y() + c);
    const glm::dmat4 r = reflectionMatrix(glm::dvec3(a.x(), a.y(), 0.0), glm::dvec3(-ab.y(), ab.x(), 0.0));
    const auto reflect = [&](QPointF q) {
        const QPointF d = q - a;
        return 2.0 * QPointF::dotProduct(d, u) * u + a - d;
    };
    const auto mirroredBounds = [&](const SceneObject *object) {
        const QRectF box = object->boundingRect();
        if (box.width() == 0.0 && box.height() == 0.0)
            return;
        const QPointF corners[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
        path.moveTo(reflect(corners[0]));
        for (int i = 1; i < 4; ++i)
            path.lineTo(reflect(corners[i]));
        path.lineTo(reflect(corners[0]));
    };
    const bool many = selectedObjects.size() > 500;
    for (SceneObject *object : selectedObjects) {
        if (!object)
            continue;
        auto *shape = qobject_cast<SceneObject2D *>(object);
        if (many || !shape) {
            mirroredBounds(object);
            continue;
        }
        const SceneTransform placed = mirroredPlacement(object, r);
        const glm::dmat4 t = transformMatrix(placed);
        const auto map = [&t](QPointF p) {
            return QPointF(t[0][0] * p.x() + t[1][0] * p.y() + t[3][0], t[0][1] * p.x() + t[1][1] * p.y() + t[3][1]);
        };
        const QList<QPointF> outline = shape->outlinePoints(48);
        if (outline.size() >= 2) {
            path.moveTo(map(outline.front()));
            for (int i = 1; i < outline.size(); ++i)
                path.lineTo(map(outline.at(i)));
            path.lineTo(map(outline.front()));
            continue;
        }
        const QList<QLineF> edges = shape->edgeSegments();
        if (!edges.isEmpty()) {
            for (const QLineF &e : edges) {
                path.moveTo(map(e.p1()));
                path.lineTo(map(e.p2()));
            }
            continue;
        }
        mirroredBounds(object);
    }
    return path;
}

} // namespace Vorn
