// Viewport3D: the aids of the straight drags. A face push or a gizmo arrow
// drag snaps its distance to the levels of nearby ends, midpoints and face
// centres along the drag line, with a dashed amber guide from the point to
// the snapped position; the free move drag takes a world axis through its
// start point when the pointer ray passes within 12 pixels of it, shown as a
// dashed line in the axis colour. Both guides go to the always-on-top preview.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <QColor>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// kViewport3DDragSnapMaxDashes: a guide never holds more dashes than this;
// a longer guide (or one seen at a vanishing pixel size) gets longer dashes
// instead of taking the GUI thread for ever.
constexpr double kViewport3DDragSnapMaxDashes = 5000.0;

double viewport3DDragSnapDash(double dash, double length)
{
    return length / (2.0 * dash) > kViewport3DDragSnapMaxDashes ? length / (2.0 * kViewport3DDragSnapMaxDashes) : dash;
}

struct Viewport3DDragSnapCandidate
{
    double distance = 0.0;
    UniqueId id;
};

void viewport3DDragSnapSegment(MeshBuffer3D &buffer, const RenderOrigin &origin, const glm::dvec3 &a,
                               const glm::dvec3 &b, const QColor &colour, float alpha)
{
    buffer.addWorldSegment(a, b, origin, glm::vec3(0.0f, 1.0f, 0.0f), float(colour.redF()), float(colour.greenF()),
                           float(colour.blueF()), alpha);
}

} // namespace

void Viewport3D::collectDragTargets(const glm::dvec3 &origin, const glm::dvec3 &direction,
                                    const QSet<UniqueId> *excluded, const UniqueId &ownerId)
{
    dragTargets.clear();
    dragSnapped = false;
    dragOrigin = origin;
    dragDirection = direction;
    if (!canvasView || !canvasView->snapSettings.enabled)
        return;
    const SnapSettings &settings = canvasView->snapSettings;
    const Scene2DRenderer &renderer = canvasView->renderer;
    const auto lookUp = [&renderer](const UniqueId &id) -> const Renderable2D * {
        const auto found = renderer.renderables.find(id);
        return found == renderer.renderables.end() ? nullptr : found->second;
    };
    // The search reaches at least 2 m, and three diagonals of a bigger
    // pushed object.
    double radius = 20000.0;
    if (!ownerId.isNull()) {
        if (const Renderable2D *own = lookUp(ownerId))
            radius = std::max(radius, 3.0 * std::hypot(own->bounds.width(), own->bounds.height()));
    }
    const QRectF square(origin.x - radius, origin.y - radius, 2.0 * radius, 2.0 * radius);
    std::vector<Viewport3DDragSnapCandidate> near;
    for (const UniqueId &id : renderer.spatialIndex().queryRect(square)) {
        const Renderable2D *r = lookUp(id);
        if (!r)
            continue;
        if (!ownerId.isNull() && (id == ownerId || r->ownerId == ownerId))
            continue;
        if (excluded && (excluded->contains(id) || (!r->ownerId.isNull() && excluded->contains(r->ownerId))))
            continue;
        const QPointF c = r->bounds.center();
        near.push_back({(c.x() - origin.x) * (c.x() - origin.x) + (c.y() - origin.y) * (c.y() - origin.y), id});
    }
    if (near.size() > 128) {
        std::nth_element(near.begin(), near.begin() + 127, near.end(),
                         [](const Viewport3DDragSnapCandidate &a, const Viewport3DDragSnapCandidate &b) {
                             return a.distance < b.distance;
                         });
        near.resize(128);
    }
    std::vector<SnapEdge3D> edges;
    std::vector<glm::dvec3> centres;
    const auto add = [this](const glm::dvec3 &point) {
        dragTargets.push_back({point, glm::dot(point - dragOrigin, dragDirection)});
    };
    for (const Viewport3DDragSnapCandidate &candidate : near) {
        if (dragTargets.size() >= 8000)
            break;
        const Renderable2D *r = lookUp(candidate.id);
        if (!r)
            continue;
        edges.clear();
        centres.clear();
        collectSnapGeometry(candidate.id, *r, edges, centres);
        for (const SnapEdge3D &edge : edges) {
            if (settings.endpoints) {
                add(edge.first);
                add(edge.second);
            }
            if (settings.midpoints)
                add((edge.first + edge.second) / 2.0);
        }
        if (settings.midpoints) {
            for (const glm::dvec3 &centre : centres)
                add(centre);
        }
    }
}

double Viewport3D::snapDragDistance(double value, double wpp, bool *snapped)
{
    if (snapped)
        *snapped = false;
    dragSnapped = false;
    if (dragTargets.empty() || wpp <= 0.0)
        return value;
    double tolerance = 12.0 * wpp;
    const DragTarget *best = nullptr;
    for (const DragTarget &target : dragTargets) {
        const double difference = std::abs(target.value - value);
        if (difference < tolerance) {
            tolerance = difference;
            best = &target;
        }
    }
    if (!best)
        return value;
    dragSnapped = true;
    dragTargetPoint = best->point;
    dragSnappedPoint = dragOrigin + best->value * dragDirection;
    if (snapped)
        *snapped = true;
    return best->value;
}

void Viewport3D::updateGuideLine(bool show)
{
    if (!geomPreview)
        return;
    if (!show || !dragSnapped) {
        geomPreview->clearData();
        return;
    }
    const double dash = worldPerPixel < 1e-9 ? 6e-9 : 6.0 * worldPerPixel;
    const QColor amber(255, 190, 60);
    MeshBuffer3D buffer;
    const glm::dvec3 t = dragTargetPoint, s = dragSnappedPoint;
    const double length = glm::length(s - t);
    if (length > 1e-9) {
        const double step = viewport3DDragSnapDash(dash, length);
        const glm::dvec3 u = (s - t) / length;
        for (double a = 0.0; a < length; a += 2.0 * step)
            viewport3DDragSnapSegment(buffer, renderOrigin, t + a * u, t + std::min(length, a + step) * u, amber, 0.95f);
    }
    viewport3DDragSnapSegment(buffer, renderOrigin, {t.x - dash, t.y, t.z}, {t.x + dash, t.y, t.z}, amber, 0.95f);
    viewport3DDragSnapSegment(buffer, renderOrigin, {t.x, t.y - dash, t.z}, {t.x, t.y + dash, t.z}, amber, 0.95f);
    viewport3DDragSnapSegment(buffer, renderOrigin, {t.x, t.y, t.z - dash}, {t.x, t.y, t.z + dash}, amber, 0.95f);
    uploadMeshBuffer3D(geomPreview, buffer, true);
}

glm::dvec3 Viewport3D::inferMoveAxis(const glm::dvec3 &proposedOffset, const glm::dvec3 &rayOrigin,
                                     const glm::dvec3 &rayDirection, double wpp)
{
    axisGuideIndex = -1;
    double best = 12.0;
    glm::dvec3 offset = proposedOffset;
    for (int index = 0; index < 3; ++index) {
        glm::dvec3 axis(0.0);
        axis[index] = 1.0;
        const double g = glm::dot(axis, rayDirection);
        if (std::abs(g * g - 1.0) < 1e-9)
            continue;
        double t = 0.0;
        if (!closestAxisParameter(moveAnchor, axis, rayOrigin, rayDirection, &t))
            continue;
        const glm::dvec3 q = moveAnchor + t * axis;
        const double d = glm::length(glm::cross(q - rayOrigin, rayDirection)) / std::max(1e-9, wpp);
        if (d < best) {
            best = d;
            axisGuideIndex = index;
            offset = t * axis;
        }
    }
    if (axisGuideIndex >= 0)
        axisGuideAnchor = moveAnchor;
    return offset;
}

void Viewport3D::updateMoveAxisGuide()
{
    if (!geomPreview)
        return;
    if (axisGuideIndex < 0 || axisGuideIndex > 2) {
        geomPreview->clearData();
        return;
    }
    static const QColor colours[3] = {QColor(230, 80, 80), QColor(90, 200, 110), QColor(90, 150, 255)};
    glm::dvec3 axis(0.0);
    axis[axisGuideIndex] = 1.0;
    const double radius = double(sceneRadiusValue);
    double dash = 6.0 * worldPerPixel;
    double half = std::max(4.0 * radius, 8000.0 * worldPerPixel);
    if (worldPerPixel < 1e-9) {
        dash = 6e-9;
        half = std::max(4.0 * radius, 8e-6);
    }
    dash = viewport3DDragSnapDash(dash, 2.0 * half);
    MeshBuffer3D buffer;
    const glm::dvec3 p = axisGuideAnchor;
    for (double s = -half; s < half; s += 2.0 * dash)
        viewport3DDragSnapSegment(buffer, renderOrigin, p + s * axis, p + std::min(half, s + dash) * axis,
                                  colours[axisGuideIndex], 0.9f);
    uploadMeshBuffer3D(geomPreview, buffer, true);
}

} // namespace Vorn

namespace Vorn {

void Viewport3D::clearDragAids()
{
    dragTargets.clear();
    updateGuideLine(false);
    moveInference = false;
    axisGuideIndex = -1;
}

} // namespace Vorn
