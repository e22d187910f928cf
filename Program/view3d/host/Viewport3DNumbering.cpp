// Viewport3D: the numbering route that the canvas view previews (the order in
// which the DMX patch panel will patch or number fixtures), drawn in 3D as a
// line through the objects with an arrowhead on every leg and a cross on the
// first object. Overlay chrome only; the document is not touched.

#include "view3d/host/Viewport3D.h"

#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "view3d/scene/MeshBuffer3D.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace Vorn {

namespace {

// Scene units: the arrowheads are 800 long and 800 wide, the start cross's
// arms 600 to each side, so the route reads at the scale of a rig.
constexpr double viewport3DNumberingArrow = 400.0;
constexpr double viewport3DNumberingCross = 600.0;

// The point of one object of the route: the centre of its plan bounds (its
// own, else its renderable's) at its world height; false when it has no
// extent to take a centre of.
bool viewport3DNumberingPoint(const Document &document, Scene2DRenderer &renderer, const UniqueId &id,
                              glm::dvec3 *point)
{
    DocumentObject *object = document.findObject(id);
    if (!object)
        return false;
    auto *scene = qobject_cast<SceneObject *>(object);
    QRectF bounds = scene ? scene->boundingRect() : QRectF();
    if (!(bounds.width() > 0.0 && bounds.height() > 0.0)) {
        const Renderable2D *renderable = renderer.getRenderable(id, false);
        bounds = renderable ? renderable->bounds : QRectF();
    }
    if (!(bounds.width() > 0.0 && bounds.height() > 0.0))
        return false;
    const double z = scene ? scene->worldTransform().location.z : 0.0;
    *point = glm::dvec3(bounds.center().x(), bounds.center().y(), z);
    return true;
}

} // namespace

void Viewport3D::rebuildNumberingPreview()
{
    if (!geomNumberingPreview)
        return;
    if (!canvasView || !document || canvasView->numberingPreviewIds.size() < 2) {
        geomNumberingPreview->clearData();
        return;
    }
    std::vector<glm::dvec3> points;
    points.reserve(size_t(canvasView->numberingPreviewIds.size()));
    for (const UniqueId &id : std::as_const(canvasView->numberingPreviewIds)) {
        glm::dvec3 point;
        if (viewport3DNumberingPoint(*document, canvasView->renderer, id, &point))
            points.push_back(point);
    }
    if (points.size() < 2) {
        geomNumberingPreview->clearData();
        return;
    }

    MeshBuffer3D buffer;
    const glm::vec3 normal(0.0f, 0.0f, 1.0f);
    const float r = 235.0f / 255.0f, g = 90.0f / 255.0f, b = 200.0f / 255.0f, alpha = 0.9f;
    const auto line = [&](const glm::dvec3 &from, const glm::dvec3 &to) {
        buffer.addWorldSegment(from, to, renderOrigin, normal, r, g, b, alpha);
    };
    // The legs, each with its own two vertices.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        line(points[i], points[i + 1]);
    // An arrowhead in the middle of every leg that has a plan length.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::dvec3 &from = points[i];
        const glm::dvec3 &to = points[i + 1];
        const glm::dvec2 d(to.x - from.x, to.y - from.y);
        const double length = glm::length(d);
        if (length < 1e-6)
            continue;
        const glm::dvec2 u = d / length;
        const glm::dvec2 n(-u.y, u.x);
        const glm::dvec2 middle((from.x + to.x) / 2.0, (from.y + to.y) / 2.0);
        const double h = (from.z + to.z) / 2.0;
        const glm::dvec2 tip = middle + viewport3DNumberingArrow * u;
        const glm::dvec2 wing1 = middle - viewport3DNumberingArrow * u + viewport3DNumberingArrow * n;
        const glm::dvec2 wing2 = middle - viewport3DNumberingArrow * u - viewport3DNumberingArrow * n;
        const std::uint32_t t = buffer.addWorldVertex({tip, h}, renderOrigin, normal, r, g, b, alpha);
        const std::uint32_t w1 = buffer.addWorldVertex({wing1, h}, renderOrigin, normal, r, g, b, alpha);
        const std::uint32_t w2 = buffer.addWorldVertex({wing2, h}, renderOrigin, normal, r, g, b, alpha);
        buffer.indices.insert(buffer.indices.end(), {t, w1, t, w2});
    }
    // The cross on the first object: where the numbering starts.
    const glm::dvec3 &p = points.front();
    line({p.x - viewport3DNumberingCross, p.y, p.z}, {p.x + viewport3DNumberingCross, p.y, p.z});
    line({p.x, p.y - viewport3DNumberingCross, p.z}, {p.x, p.y + viewport3DNumberingCross, p.z});

    if (buffer.vertices.empty())
        geomNumberingPreview->clearData();
    else
        uploadMeshBuffer3D(geomNumberingPreview, buffer, true);
}

} // namespace Vorn
