// Viewport3D: the selection mask: the selected geometry as plain white
// triangles and lines in two scene geometries, for the hidden view that the
// outline effect reads coverage and depth from.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/CompositeObject.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SphereObject.h"
#include "view3d/interaction/ObjectPlaneFrame.h"
#include "view3d/scene/MeshBuffer3D.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

// selectionMaskSphere: a sphere of 13 rings by 19 columns resting on its base.
void selectionMaskSphere(MeshBuffer3D &fill, const glm::vec3 &centre, double radius)
{
    const std::uint32_t b = fill.vertexCount();
    for (int k = 0; k <= 12; ++k) {
        const double phi = double(k) * std::numbers::pi / 12.0;
        for (int l = 0; l <= 18; ++l) {
            const double theta = 2.0 * std::numbers::pi * double(l) / 18.0;
            const glm::dvec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            const double d = 0.37 * n.x + 0.76 * n.y + 0.53 * n.z;
            const float shade = float(d > 0.0 ? 0.55 + 0.45 * d : 0.55);
            fill.addVertex(centre.x + float(radius * n.x), centre.y + float(radius * n.y),
                           centre.z + float(radius * n.z), float(n.x), float(n.y), float(n.z), shade, shade, shade,
                           1.0f);
        }
    }
    for (std::uint32_t k = 0; k < 12; ++k) {
        for (std::uint32_t l = 0; l < 18; ++l) {
            const std::uint32_t i = b + 19 * k + l;
            fill.indices.insert(fill.indices.end(), {i, i + 1, i + 19, i + 1, i + 20, i + 19});
        }
    }
}

// selectionMaskDrawnElsewhere: objects whose 3D look is a model of their own
// (shown through their mesh-model row or their 3D part), not their plan.
bool selectionMaskDrawnElsewhere(const Viewport3D &viewport, SceneObject *object)
{
    auto *instance = qobject_cast<AssetInstance *>(object);
    if (instance && instance->representation2DAttribute().get() != AssetInstance::RepresentationAutomatic)
        return true;
    DocumentObject *parent = object->parentGroupLink().target();
    if (auto *computed = qobject_cast<ComputedGeometryObject *>(parent)) {
        SceneObject3D *part = computed->object3D();
        if (part && !part->meshVerticesAttribute().get().empty())
            return true;
    }
    if (auto *group = qobject_cast<SceneGroup *>(parent)) {
        if ((qobject_cast<CompositeObject *>(group) || instance) && viewport.groupHas3DGeometry(group, 0))
            return true;
    }
    return false;
}

} // namespace

bool Viewport3D::groupHas3DGeometry(const SceneGroup *group, int depth) const
{
    if (!group || depth > 16)
        return false;
    for (DocumentObject *child : group->childrenLinks().targets()) {
        if (auto *mesh = qobject_cast<SceneObject3D *>(child)) {
            if (!mesh->meshVerticesAttribute().get().empty() || meshModelObjectIds.contains(mesh->id()))
                return true;
        } else if (auto *inner = qobject_cast<SceneGroup *>(child)) {
            if (groupHas3DGeometry(inner, depth + 1))
                return true;
        }
    }
    return false;
}

void Viewport3D::bakeSelectionMask(const QSet<UniqueId> &selectedIds, MeshBuffer3D &fill, MeshBuffer3D &lines) const
{
    const QColor white(255, 255, 255);
    const RenderOrigin origin = bakeSettings().origin;
    const QPointF planOrigin(origin.x, origin.y);
    const Scene2DRenderer &renderer = canvasView->renderer;
    // Pass 1: the plan renderables of the selection, lifted as the scene
    // draws them.
    for (const auto &[id, r] : renderer.renderables) {
        const bool mine = selectedIds.contains(id) || (!r->ownerId.isNull() && selectedIds.contains(r->ownerId));
        if (!mine || !r->isDrawable() || r->noView3D)
            continue;
        SceneObject *object = sceneObjectForRenderable(id, *r);
        double base = 0.0, height = 0.0;
        bool tilted = false;
        TiltedPlane plane;
        if (object) {
            if (selectionMaskDrawnElsewhere(*this, object))
                continue;
            const SceneTransform world = object->worldTransform();
            base = world.location.z;
            if (auto *flat = qobject_cast<SceneObject2D *>(object))
                height = flat->extrudeHeightAttribute().get();
            if (world.rotation.x != 0.0 || world.rotation.y != 0.0) {
                const ObjectPlaneFrame frame = objectPlaneFrame(object);
                tilted = frame.planInvertible;
                plane.matrix = frame.matrix;
                plane.planToLocal = frame.planInverse;
                plane.normal = frame.normal;
            }
            if (qobject_cast<SphereObject *>(object)) {
                const double radius = std::max(r->bounds.width(), r->bounds.height()) / 2.0;
                if (radius > 1e-9) {
                    const QPointF c = r->bounds.center();
                    selectionMaskSphere(fill,
                                        glm::vec3(float(c.x() - origin.x), float(base + radius), float(c.y() - origin.y)),
                                        radius);
                }
                continue;
            }
        }
        const bool filled = r->fillMode == 1 && !r->solidFill.indices.isEmpty();
        const QList<QPolygonF> polygons = r->path.toSubpathPolygons();
        const bool extruded = height != 0.0; // a NaN height counts as extruded
        const bool quadKind = r->fillMode == 2 || r->fillMode == 3;
        const auto walls = [&] {
            for (const QPolygonF &polygon : polygons) {
                if (tilted)
                    fill.addTiltedWalls(polygon, origin, plane, height, white, 1.0);
                else
                    fill.addWalls(polygon, planOrigin, base, base + height, white, 1.0);
            }
        };
        if (filled && !tilted) {
            fill.addPolygonFill(r->solidFill.vertices, r->solidFill.indices, planOrigin, base + height, white, 1.0, 1.0,
                                1.0);
            if (extruded) {
                fill.addPolygonFill(r->solidFill.vertices, r->solidFill.indices, planOrigin, base, white, 1.0, 1.0,
                                    -1.0);
                walls();
            }
        } else if (filled) {
            fill.addTiltedFill(r->solidFill.vertices, r->solidFill.indices, origin, plane, height, white, 1.0, 1.0, 1.0);
            if (extruded) {
                fill.addTiltedFill(r->solidFill.vertices, r->solidFill.indices, origin, plane, 0.0, white, 1.0, 1.0,
                                   -1.0);
                walls();
            }
        } else if (quadKind && (!extruded || polygons.isEmpty())) {
            QPointF corners[4] = {r->bounds.topLeft(), r->bounds.topRight(), r->bounds.bottomLeft(),
                                  r->bounds.bottomRight()};
            if (r->hasImageQuad) {
                for (int i = 0; i < 4; ++i)
                    corners[i] = r->imageQuad[i];
            }
            const std::uint32_t b = fill.vertexCount();
            for (const QPointF &c : corners) {
                if (tilted) {
                    fill.addWorldVertex(plane.worldPoint(c, 0.0), origin,
                                        glm::vec3(float(plane.normal.x), float(plane.normal.z), float(plane.normal.y)),
                                        1.0f, 1.0f, 1.0f, 1.0f);
                } else {
                    fill.addVertex(float(c.x() - origin.x), float(base), float(c.y() - origin.y), 0.0f, 1.0f, 0.0f,
                                   1.0f, 1.0f, 1.0f, 1.0f);
                }
            }
            fill.indices.insert(fill.indices.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
        } else if (!extruded) {
            for (const QPolygonF &polygon : polygons) {
                if (tilted)
                    lines.addTiltedPolyline(polygon, origin, plane, 0.0, 1.0f, 1.0f, 1.0f, 1.0f);
                else
                    lines.addPolyline(polygon, planOrigin, base, 1.0f, 1.0f, 1.0f, 1.0f);
            }
        } else if (!polygons.isEmpty()) {
            walls();
        }
    }
    // Pass 2: 3D meshes of the document's own (models with an asset are
    // drawn through their mesh-model row).
    if (!document)
        return;
    for (const UniqueId &id : selectedIds) {
        auto *mesh = qobject_cast<SceneObject3D *>(document->findObject(id));
        if (!mesh || !mesh->meshAssetIdAttribute().get().isEmpty())
            continue;
        const std::vector<glm::dvec3> &points = mesh->meshVerticesAttribute().get();
        if (points.size() < 3)
            continue;
        const glm::dmat4 m = mesh->worldMatrix();
        const glm::dvec3 pivot = mesh->pivotOffsetAttribute().get();
        for (size_t i = 0; i + 2 < points.size(); i += 3) {
            for (size_t k = 0; k < 3; ++k) {
                const glm::dvec3 world(m * glm::dvec4(points[i + k] - pivot, 1.0));
                fill.indices.push_back(fill.addWorldVertex(world, origin, glm::vec3(0.0f, 1.0f, 0.0f), 1.0f, 1.0f,
                                                           1.0f, 1.0f));
            }
        }
    }
}

} // namespace Vorn
