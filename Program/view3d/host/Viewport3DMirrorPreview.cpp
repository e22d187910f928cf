// Viewport3D: where the mirror tool would put the selection, drawn while the
// pointer hovers a surface: a wireframe of the selection reflected about the
// plane of that surface. Hovering one flat face sends nearly the same plane
// again and again, so the wireframe is kept until the plane or the size of
// the selection changes noticeably.

#include "view3d/host/Viewport3D.h"

#include "ops/TransformOperations.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace Vorn {

namespace {

constexpr float kMirrorR = 0.0f, kMirrorG = 174.0f / 255.0f, kMirrorB = 1.0f, kMirrorAlpha = 0.9f;

// The height an object's outline is lifted to: its world elevation and, for
// a 2D shape, the top of its extrusion.
void mirrorPreviewHeights(const SceneObject *object, double *bottom, double *top)
{
    *bottom = object->worldTransform().location.z;
    const auto *shape = qobject_cast<const SceneObject2D *>(object);
    *top = *bottom + (shape ? shape->extrudeHeightAttribute().get() : 0.0);
}

} // namespace

std::uint32_t Viewport3D::addMirroredVertex(MeshBuffer3D &buffer, const glm::dmat4 &reflection,
                                            const glm::dvec3 &world) const
{
    const glm::dvec3 mirrored(reflection * glm::dvec4(world, 1.0));
    return buffer.addWorldVertex(mirrored, renderOrigin, glm::vec3(0.0f, 1.0f, 0.0f), kMirrorR, kMirrorG, kMirrorB,
                                 kMirrorAlpha);
}

void Viewport3D::addMirroredBounds(MeshBuffer3D &buffer, const glm::dmat4 &reflection, const SceneObject *object) const
{
    const QRectF r = object->boundingRect();
    if (r.width() == 0.0 && r.height() == 0.0)
        return;
    double z0 = 0.0, z1 = 0.0;
    mirrorPreviewHeights(object, &z0, &z1);
    const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    std::uint32_t bottom[4], top[4];
    for (int i = 0; i < 4; ++i)
        bottom[i] = addMirroredVertex(buffer, reflection, {corners[i].x(), corners[i].y(), z0});
    for (int i = 0; i < 4; ++i)
        buffer.indices.insert(buffer.indices.end(), {bottom[i], bottom[(i + 1) % 4]});
    if (z1 == z0)
        return;
    for (int i = 0; i < 4; ++i)
        top[i] = addMirroredVertex(buffer, reflection, {corners[i].x(), corners[i].y(), z1});
    for (int i = 0; i < 4; ++i)
        buffer.indices.insert(buffer.indices.end(), {top[i], top[(i + 1) % 4]});
    for (int i = 0; i < 4; ++i)
        buffer.indices.insert(buffer.indices.end(), {bottom[i], top[i]});
}

void Viewport3D::updateMirrorPreview(bool hit, const QVector3D &scenePos, const QVector3D &sceneNormal)
{
    if (!hit || !canvasView || !geomFaceOutline) {
        clearFaceHover();
        return;
    }
    glm::dvec3 n = dirToWorld(sceneNormal);
    const double length = glm::length(n);
    if (length < 1e-6) {
        clearFaceHover();
        return;
    }
    n /= length;
    const glm::dvec3 p = toWorld(scenePos);
    const double offset = glm::dot(n, p);
    const Scene2DRenderer &renderer = canvasView->renderer;
    const int count = !renderer.selectedIds.empty() ? int(renderer.selectedIds.size())
                                                    : int(canvasView->selectedObjects().size());
    if (mirrorPreviewValid && count == mirrorPreviewSelectionCount && glm::length(n - mirrorPreviewNormal) < 1e-6
        && std::abs(offset - mirrorPreviewOffset) < 1.0)
        return;

    const glm::dmat4 reflection = Ops::reflectionMatrix(p, n);
    MeshBuffer3D lines;
    if (!renderer.selectedIds.empty()) {
        for (const UniqueId &id : renderer.selectedIds) {
            auto *shape = qobject_cast<SceneObject2D *>(document ? document->findObject(id) : nullptr);
            if (!shape)
                continue;
            bool drawn = false;
            const Renderable2D *renderable = canvasView->renderer.getRenderable(id, false);
            if (renderable && !renderable->path.isEmpty()) {
                double z0 = 0.0, z1 = 0.0;
                mirrorPreviewHeights(shape, &z0, &z1);
                for (const QPolygonF &polygon : renderable->path.toSubpathPolygons(QTransform())) {
                    if (polygon.size() < 2)
                        continue;
                    drawn = true;
                    std::uint32_t previousBottom = 0, previousTop = 0;
                    for (qsizetype i = 0; i < polygon.size(); ++i) {
                        const QPointF q = polygon.at(i);
                        const std::uint32_t bottom = addMirroredVertex(lines, reflection, {q.x(), q.y(), z0});
                        if (z1 != z0) {
                            const std::uint32_t top = addMirroredVertex(lines, reflection, {q.x(), q.y(), z1});
                            if (i > 0)
                                lines.indices.insert(lines.indices.end(), {previousBottom, bottom, previousTop, top});
                            lines.indices.insert(lines.indices.end(), {bottom, top});
                            previousTop = top;
                        } else if (i > 0) {
                            lines.indices.insert(lines.indices.end(), {previousBottom, bottom});
                        }
                        previousBottom = bottom;
                    }
                }
            }
            if (!drawn)
                addMirroredBounds(lines, reflection, shape);
        }
    } else {
        for (DocumentObject *object : canvasView->selectedObjects()) {
            if (auto *scene = qobject_cast<SceneObject *>(object))
                addMirroredBounds(lines, reflection, scene);
        }
    }
    if (geomFaceHighlight)
        geomFaceHighlight->clearData();
    hoveredFaceObject = UniqueId();
    uploadMeshBuffer3D(geomFaceOutline, lines, true);
    mirrorPreviewValid = true;
    mirrorPreviewNormal = n;
    mirrorPreviewOffset = offset;
    mirrorPreviewSelectionCount = count;
}

} // namespace Vorn
