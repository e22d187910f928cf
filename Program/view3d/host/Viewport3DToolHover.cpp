// Viewport3D: the object a boolean tool would take, washed and outlined
// under the pointer, and the ghost of the Boolean 3D tool's result.

#include "view3d/host/Viewport3D.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "tools/Boolean3DTool.h"
#include "tools/HoverHighlightProvider.h"
#include "tools/Tool.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <glm/geometric.hpp>

namespace Vorn {

namespace {

constexpr float kHoverR = 0.0f, kHoverG = 174.0f / 255.0f, kHoverB = 1.0f;

} // namespace

void Viewport3D::toolHoverProbe(bool hit, const QVector3D &scenePos, const QVector3D &, const QVector3D &, double)
{
    auto *provider = dynamic_cast<HoverHighlightProvider *>(activeTool);
    if (!provider || !canvasView || !document)
        return;
    if (!hit) {
        provider->setHoverObject(nullptr);
        return;
    }
    const glm::dvec3 p = toWorld(scenePos);
    const UniqueId id = canvasView->pickObjectAt(QPointF(p.x, p.y));
    provider->setHoverObject(id.isNull() ? nullptr : document->findObject(id));
}

void Viewport3D::clearToolHoverHighlight()
{
    if (geomHoverHighlight)
        geomHoverHighlight->clearData();
    if (geomHoverOutline)
        geomHoverOutline->clearData();
}

void Viewport3D::bakeToolHoverHighlight()
{
    auto *provider = dynamic_cast<HoverHighlightProvider *>(activeTool);
    if (!provider || !geomHoverHighlight || !geomHoverOutline) {
        clearToolHoverHighlight();
        return;
    }
    const QPainterPath path = provider->hoverPath();
    if (path.isEmpty()) {
        clearToolHoverHighlight();
        return;
    }
    const double z = provider->hoverElevation();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    MeshBuffer3D wash, outline;
    const auto vertex = [&](MeshBuffer3D &buffer, const QPointF &q, float alpha) {
        return buffer.addWorldVertex({q.x(), q.y(), z}, renderOrigin, up, kHoverR, kHoverG, kHoverB, alpha);
    };
    for (const QPolygonF &polygon : path.toSubpathPolygons(QTransform())) {
        const qsizetype count = polygon.size();
        if (count < 2)
            continue;
        if (count >= 3) {
            const std::uint32_t apex = vertex(wash, polygon.at(0), 0.28f);
            for (qsizetype i = 0; i + 2 < count; ++i) {
                const std::uint32_t a = vertex(wash, polygon.at(i + 1), 0.28f);
                const std::uint32_t b = vertex(wash, polygon.at(i + 2), 0.28f);
                wash.indices.insert(wash.indices.end(), {apex, a, b});
            }
        }
        std::uint32_t first = 0, previous = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const std::uint32_t index = vertex(outline, polygon.at(i), 0.95f);
            if (i == 0)
                first = index;
            else
                outline.indices.insert(outline.indices.end(), {previous, index});
            previous = index;
        }
        if (count >= 3 && polygon.first() != polygon.last())
            outline.indices.insert(outline.indices.end(), {previous, first});
    }
    uploadMeshBuffer3D(geomHoverHighlight, wash, false);
    uploadMeshBuffer3D(geomHoverOutline, outline, true);
}

void Viewport3D::bakeBoolean3DGhost()
{
    if (!qobject_cast<Boolean3DTool *>(activeTool)) {
        clearFaceHover();
        return;
    }
    const Boolean3DPlan plan = computeBoolean3DPlan();
    setReadout(plan.message, QPointF(width() / 2.0, 44.0));
    if (!plan.ok || plan.triangles.size() < 3 || !geomFaceHighlight || !geomFaceOutline) {
        clearFaceHover();
        return;
    }
    MeshBuffer3D faces, edges;
    const float r = kHoverR, g = kHoverG, b = kHoverB;
    for (size_t i = 0; i + 2 < plan.triangles.size(); i += 3) {
        const glm::dvec3 &p0 = plan.triangles[i], &p1 = plan.triangles[i + 1], &p2 = plan.triangles[i + 2];
        glm::dvec3 n = glm::cross(p1 - p0, p2 - p0);
        const double length = glm::length(n);
        n = length > 1e-12 ? n / length : glm::dvec3(0.0, 0.0, 1.0);
        const glm::vec3 rn = toRenderDirection(n);
        const std::uint32_t a = faces.addWorldVertex(p0, renderOrigin, rn, r, g, b, 0.22f);
        const std::uint32_t c = faces.addWorldVertex(p1, renderOrigin, rn, r, g, b, 0.22f);
        const std::uint32_t d = faces.addWorldVertex(p2, renderOrigin, rn, r, g, b, 0.22f);
        faces.indices.insert(faces.indices.end(), {a, c, d});
    }
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (size_t i = 0; i + 1 < plan.featureEdges.size(); i += 2)
        edges.addWorldSegment(plan.featureEdges[i], plan.featureEdges[i + 1], renderOrigin, up, r, g, b, 0.9f);
    hoveredFaceObject = UniqueId();
    uploadMeshBuffer3D(geomFaceHighlight, faces, false);
    uploadMeshBuffer3D(geomFaceOutline, edges, true);
}

} // namespace Vorn
