#include "view3d/interaction/GizmoDrag.h"

#include "tools/TransformTool.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

glm::dvec3 gizmoDragUnit(const glm::dvec3 &v)
{
    const double length = glm::length(v);
    return length > 0.0 ? v / length : v;
}

double gizmoDragRayDistance(const glm::dvec3 &point, const glm::dvec3 &origin, const glm::dvec3 &direction)
{
    const glm::dvec3 d = gizmoDragUnit(direction);
    const glm::dvec3 w = point - origin;
    return glm::length(w - d * glm::dot(w, d));
}

} // namespace

bool closestAxisParameter(const glm::dvec3 &point, const glm::dvec3 &axis, const glm::dvec3 &origin,
                          const glm::dvec3 &direction, double *parameter)
{
    const double g = glm::dot(axis, direction);
    if (std::abs(g * g - 1.0) < 1e-9)
        return false;
    const glm::dvec3 delta = origin - point;
    const double s = (glm::dot(direction, delta) * g - glm::dot(axis, delta)) / (g * g - 1.0);
    *parameter = s;
    return std::isfinite(s);
}

bool GizmoDrag::axisParameter(const glm::dvec3 &centre, const glm::dvec3 &axis, const glm::dvec3 &origin,
                              const glm::dvec3 &direction, double *parameter)
{
    return closestAxisParameter(centre, gizmoDragUnit(axis), origin, gizmoDragUnit(direction), parameter);
}

bool GizmoDrag::planeHit(const glm::dvec3 &centre, const glm::dvec3 &axis, const glm::dvec3 &origin,
                         const glm::dvec3 &direction, glm::dvec3 *hit)
{
    const glm::dvec3 n = gizmoDragUnit(axis);
    const double denominator = glm::dot(n, direction);
    if (std::abs(denominator) <= 1e-9 * glm::length(direction))
        return false;
    const double t = glm::dot(n, centre - origin) / denominator;
    *hit = origin + direction * t;
    return std::isfinite(t);
}

bool GizmoDrag::begin(TransformTool *tool, const QString &handle, int kind, const glm::dvec3 &axis,
                      const glm::dvec3 &centre, const glm::dvec3 &rayOrigin, const glm::dvec3 &rayDirection,
                      const QString &undoText, Document *document, int axisIndex, int modifiers)
{
    if (!document || !tool || kind == 0 || active())
        return false;
    m_axis = gizmoDragUnit(axis);
    m_centre = centre;
    switch (kind) {
    case 1:
    case 4: {
        double s = 0.0;
        if (!axisParameter(centre, m_axis, rayOrigin, rayDirection, &s))
            return false;
        if (kind == 4 && std::abs(s) < 1e-6)
            return false;
        m_startParameter = s;
        break;
    }
    case 2:
    case 3: {
        glm::dvec3 hit;
        if (!planeHit(centre, m_axis, rayOrigin, rayDirection, &hit))
            return false;
        if (kind == 3) {
            const glm::dvec3 v = hit - centre;
            const double length = glm::length(v);
            if (length < 1e-9)
                return false;
            m_startHit = v / length;
        } else {
            m_startHit = hit;
        }
        break;
    }
    case 5: {
        const double distance = gizmoDragRayDistance(centre, rayOrigin, rayDirection);
        if (distance < 1e-6)
            return false;
        m_startDistance = distance;
        break;
    }
    default:
        return false;
    }
    tool->beginGizmoDrag(undoText, document, modifiers);
    m_tool = tool;
    m_document = document;
    m_kind = kind;
    m_handle = handle;
    m_axisIndex = axisIndex;
    m_rayOrigin = rayOrigin;
    m_rayDirection = rayDirection;
    m_haveRay = true;
    return true;
}

void GizmoDrag::drag(const glm::dvec3 &rayOrigin, const glm::dvec3 &rayDirection, const SnapCallback &snap,
                     const PlaneCallback &plane)
{
    if (!active())
        return;
    m_rayOrigin = rayOrigin;
    m_rayDirection = rayDirection;
    m_haveRay = true;
    m_snap = snap;
    m_plane = plane;
    if (m_tool->typedEntryOn() && m_tool->typedFieldsEntered() > 0)
        applyTyped();
    else
        applyRay();
}

void GizmoDrag::applyRay()
{
    if (!active() || !m_haveRay)
        return;
    switch (m_kind) {
    case 1: {
        double s = 0.0;
        if (!axisParameter(m_centre, m_axis, m_rayOrigin, m_rayDirection, &s))
            return;
        double t = s - m_startParameter;
        if (m_snap)
            t = m_snap(t);
        m_tool->gizmoTranslate(m_axis * t, true);
        break;
    }
    case 2: {
        glm::dvec3 hit;
        if (!planeHit(m_centre, m_axis, m_rayOrigin, m_rayDirection, &hit))
            return;
        glm::dvec3 delta = hit - m_startHit;
        if (m_plane)
            delta = m_plane(delta);
        m_tool->gizmoTranslate(delta, true);
        break;
    }
    case 3: {
        glm::dvec3 hit;
        if (!planeHit(m_centre, m_axis, m_rayOrigin, m_rayDirection, &hit))
            return;
        const glm::dvec3 v = hit - m_centre;
        if (glm::length(v) < 1e-9)
            return;
        const glm::dvec3 now = gizmoDragUnit(v);
        const double angle = std::atan2(glm::dot(glm::cross(m_startHit, now), m_axis), glm::dot(m_startHit, now));
        m_tool->gizmoRotate(m_axis, angle, m_centre, true);
        break;
    }
    case 4: {
        double s = 0.0;
        if (!axisParameter(m_centre, m_axis, m_rayOrigin, m_rayDirection, &s))
            return;
        const double factor = s / m_startParameter;
        if (factor > 1e-4)
            m_tool->gizmoScaleAxis(m_axis, m_axisIndex, factor, m_centre, true);
        break;
    }
    case 5: {
        const double factor = gizmoDragRayDistance(m_centre, m_rayOrigin, m_rayDirection) / m_startDistance;
        if (factor > 1e-4)
            m_tool->gizmoScaleUniform(factor, m_centre, true);
        break;
    }
    default:
        break;
    }
}

void GizmoDrag::applyTyped()
{
    if (!active())
        return;
    double first = 0.0;
    if (m_tool->typedFieldsEntered() == 0 || !m_tool->typedFieldValue(0, &first, m_kind <= 2)) {
        applyRay();
        return;
    }
    switch (m_kind) {
    case 1:
        m_tool->gizmoTranslate(m_axis * first, false);
        break;
    case 2: {
        double second = 0.0, third = 0.0;
        if (!m_tool->typedFieldValue(1, &second, true))
            second = 0.0;
        if (!m_tool->typedFieldValue(2, &third, true))
            third = 0.0;
        m_tool->gizmoTranslate(glm::dvec3(first, -second, third), false);
        break;
    }
    case 3:
        m_tool->gizmoRotate(m_axis, -first * std::numbers::pi / 180.0, m_centre, false);
        break;
    case 4:
        m_tool->gizmoScaleAxis(m_axis, m_axisIndex, first <= 1e-4 ? 1.0 : first, m_centre, false);
        break;
    case 5:
        m_tool->gizmoScaleUniform(first <= 1e-4 ? 1.0 : first, m_centre, false);
        break;
    default:
        break;
    }
}

void GizmoDrag::commit(Document *document)
{
    if (!active())
        return;
    m_tool->commitGizmoDrag(document ? document : m_document);
    reset();
}

void GizmoDrag::cancel(Document *document)
{
    if (!active())
        return;
    m_tool->cancelGizmoDrag(document ? document : m_document);
    reset();
}

void GizmoDrag::reset()
{
    m_tool = nullptr;
    m_document = nullptr;
    m_handle.clear();
    m_kind = 0;
    m_axisIndex = -1;
    m_haveRay = false;
    m_snap = nullptr;
    m_plane = nullptr;
}

} // namespace Vorn
