// The 3D gizmo drags and the Transform dialog's apply step of TransformTool.

#include "tools/TransformTool.h"

#include "ops/TransformOperations.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneUnits.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace Vorn {

namespace {

bool transformGizmoFinite(const glm::dvec3 &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The axis-angle rotation about the normalised axis through the centre.
glm::dmat4 transformGizmoRotation(const glm::dvec3 &axis, double radians, const glm::dvec3 &centre)
{
    const double length = glm::length(axis);
    const glm::dvec3 n = length > 0.0 ? axis / length : glm::dvec3(0.0, 0.0, 1.0);
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1.0 - c;
    glm::dmat4 r(1.0);
    // Column-major: r[column][row].
    r[0][0] = t * n.x * n.x + c;
    r[0][1] = t * n.x * n.y + s * n.z;
    r[0][2] = t * n.x * n.z - s * n.y;
    r[1][0] = t * n.x * n.y - s * n.z;
    r[1][1] = t * n.y * n.y + c;
    r[1][2] = t * n.y * n.z + s * n.x;
    r[2][0] = t * n.x * n.z + s * n.y;
    r[2][1] = t * n.y * n.z - s * n.x;
    r[2][2] = t * n.z * n.z + c;
    return glm::translate(glm::dmat4(1.0), centre) * r * glm::translate(glm::dmat4(1.0), -centre);
}

// The angles that give back R = Rz(z) Ry(y) Rx(x) of the normalised columns,
// a left-handed basis first turned right-handed by negating its first column.
glm::dvec3 transformGizmoAngles(const glm::dmat4 &m)
{
    glm::dvec3 c[3] = {glm::dvec3(m[0]), glm::dvec3(m[1]), glm::dvec3(m[2])};
    for (glm::dvec3 &col : c) {
        const double length = glm::length(col);
        if (length > 1e-12)
            col /= length;
    }
    if (glm::dot(glm::cross(c[0], c[1]), c[2]) < 0.0)
        c[0] = -c[0];
    const double z = std::atan2(c[0].y, c[0].x);
    const double y = std::atan2(-c[0].z, std::sqrt(c[1].z * c[1].z + c[2].z * c[2].z));
    const double x = std::atan2(std::sin(z) * c[2].x - std::cos(z) * c[2].y,
                                std::cos(z) * c[1].y - std::sin(z) * c[1].x);
    return {x, y, z};
}

bool transformGizmoSnapping(const TransformTool &tool, bool snap)
{
    return snap && tool.incrementSnapEnabled && tool.snapIncrement > 0.0;
}

} // namespace

void TransformTool::beginGizmoDrag(const QString &name, Document *doc, int modifiers)
{
    if (!doc || transformActive)
        return;
    savedLiftSuppressed = liftSuppressed;
    liftSuppressed = true;
    clearTypedValue();
    beginTransform(name, modifiers, doc);
    gizmoDragActive = true;
    gizmoDocument = doc;
    gizmoReadout.clear();
}

void TransformTool::commitGizmoDrag(Document *doc)
{
    endGizmoDrag(doc, true);
}

void TransformTool::cancelGizmoDrag(Document *doc)
{
    endGizmoDrag(doc, false);
}

void TransformTool::endGizmoDrag(Document *doc, bool commit)
{
    if (!gizmoDragActive)
        return;
    if (commit)
        commitTransform(doc ? doc : gizmoDocument);
    else
        cancelTransform(doc ? doc : gizmoDocument);
    liftSuppressed = savedLiftSuppressed;
    gizmoDragActive = false;
    gizmoDocument = nullptr;
    gizmoReadout.clear();
    gizmoReapply = nullptr;
    clearTypedValue();
}

void TransformTool::gizmoTranslate(const glm::dvec3 &delta, bool snap)
{
    if (!transformActive || !gizmoDragActive)
        return;
    glm::dvec3 d = delta;
    if (transformGizmoSnapping(*this, snap))
        d = glm::dvec3(snapValue(d.x), snapValue(d.y), snapValue(d.z));
    for (const TransformEntry &entry : std::as_const(entries)) {
        if (entry.object)
            entry.object->locationAttribute().set(entry.snapshot.location + d);
    }
    const SceneUnits &units = SceneUnits::instance();
    gizmoReadout = QStringLiteral("%1  %2  %3")
                       .arg(units.formatWithDecimals(d.x, 1), units.formatWithDecimals(-d.y, 1),
                            units.formatWithDecimals(d.z, 1));
    Q_EMIT previewChanged();
}

void TransformTool::gizmoScaleUniform(double factor, const glm::dvec3 &centre, bool snap)
{
    if (!transformActive || !gizmoDragActive)
        return;
    if (transformGizmoSnapping(*this, snap))
        factor = snapPositiveValue(factor);
    else if (!(factor > 0.0))
        return;
    for (const TransformEntry &entry : std::as_const(entries)) {
        if (!entry.object)
            continue;
        entry.object->scaleAttribute().set(entry.snapshot.scale * factor);
        entry.object->locationAttribute().set(centre + (entry.snapshot.location - centre) * factor);
    }
    gizmoReadout = QStringLiteral("\u00d7%1").arg(QString::number(factor, 'f', 2));
    Q_EMIT previewChanged();
}

void TransformTool::gizmoScaleAxis(const glm::dvec3 &axis, int index, double factor, const glm::dvec3 &centre,
                                   bool snap)
{
    if (!transformActive || !gizmoDragActive || index < 0 || index > 2)
        return;
    if (transformGizmoSnapping(*this, snap))
        factor = snapPositiveValue(factor);
    else if (!(factor > 0.0))
        return;
    for (const TransformEntry &entry : std::as_const(entries)) {
        if (!entry.object)
            continue;
        if (index < 2) {
            glm::dvec3 scale = entry.snapshot.scale;
            scale[index] *= factor;
            entry.object->scaleAttribute().set(scale);
        } else if (auto *shape = qobject_cast<SceneObject2D *>(entry.object)) {
            shape->extrudeHeightAttribute().set(entry.extrudeHeight * factor);
        }
        const double d = glm::dot(entry.snapshot.location - centre, axis);
        entry.object->locationAttribute().set(entry.snapshot.location + d * (factor - 1.0) * axis);
    }
    static const char *const names[] = {"u", "v", "n"};
    gizmoReadout = QStringLiteral("\u00d7%1 %2").arg(QString::number(factor, 'f', 2), QLatin1String(names[index]));
    Q_EMIT previewChanged();
}

void TransformTool::gizmoRotate(const glm::dvec3 &axis, double angle, const glm::dvec3 &centre, bool snap)
{
    if (!transformActive || !gizmoDragActive)
        return;
    double degrees = angle * 180.0 / M_PI;
    if (transformGizmoSnapping(*this, snap))
        degrees = snapValue(degrees);
    const glm::dmat4 r = transformGizmoRotation(axis, degrees * M_PI / 180.0, centre);
    for (const TransformEntry &entry : std::as_const(entries)) {
        if (!entry.object)
            continue;
        glm::dmat4 parent(1.0);
        if (auto *group = qobject_cast<SceneObject *>(entry.object->parentGroupLink().target()))
            parent = group->worldMatrix();
        const glm::dmat4 local = glm::inverse(parent) * r * parent * transformMatrix(entry.snapshot);
        const glm::dvec3 location(local[3]);
        const glm::dvec3 rotation = transformGizmoAngles(local);
        // A group scaled to nothing cannot be inverted: leave the entry alone.
        if (!transformGizmoFinite(location) || !transformGizmoFinite(rotation))
            continue;
        entry.object->locationAttribute().set(location);
        entry.object->rotationAttribute().set(rotation);
    }
    gizmoReadout = QStringLiteral("%1\u00b0").arg(QString::number(degrees, 'f', 1));
    Q_EMIT previewChanged();
}

bool TransformTool::applyTransformDialog(const QList<DocumentObject *> &objects, int operation,
                                         const glm::dvec3 &values, bool world, Document *doc)
{
    const Ops::TransformSpace space = world ? Ops::TransformSpace::World : Ops::TransformSpace::Local;
    switch (operation) {
    case 0:
        return Ops::translate(doc, objects, values, space);
    case 1:
        return Ops::rotate(doc, objects, values * (M_PI / 180.0), space);
    case 2:
        return Ops::scale(doc, objects, values, space);
    default:
        return false;
    }
}

} // namespace Vorn
