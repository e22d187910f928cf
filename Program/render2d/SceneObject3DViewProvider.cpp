// SceneObject3DViewProvider: the plan of a 3D mesh object on the canvas.

#include "render2d/SceneObject3DViewProvider.h"

#include "render2d/DerivedRenderableId.h"
#include "render2d/ProjectedArt.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/CompositeObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"
#include "view3d/assets/MeshSoupCache.h"

#include <QPointer>
#include <QTimer>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <limits>

namespace Vorn {

namespace {

int sceneObject3DRoute = 0;

// The key of the edge renderable of routes 1 and 2.
constexpr quint32 kSceneObject3DEdgeSalt = 0x9e3779b9u;

} // namespace

int projectionRoute()
{
    if (sceneObject3DRoute == 0) {
        sceneObject3DRoute = 3;
        bool ok = false;
        const int value = qEnvironmentVariable("VORN_3D_PROJECTION_ROUTE").toInt(&ok, 10);
        if (ok && (value == 1 || value == 2))
            sceneObject3DRoute = value;
    }
    return sceneObject3DRoute;
}

void setProjectionRoute(int route)
{
    sceneObject3DRoute = route == 1 || route == 2 ? route : 3;
}

bool isIn2DContext(const SceneObject *object)
{
    if (!object)
        return false;
    const DocumentObject *parent = object->parentGroupLink().target();
    for (int level = 0; parent && level < 16; ++level) {
        if (qobject_cast<const CompositeObject *>(parent))
            return true;
        const auto *group = qobject_cast<const SceneGroup *>(parent);
        if (!group)
            return true;
        for (DocumentObject *child : group->childrenLinks().targets()) {
            if (qobject_cast<SceneObject2D *>(child))
                return true;
        }
        parent = group->parentGroupLink().target();
    }
    return false;
}

SceneObject3DViewProvider::SceneObject3DViewProvider(DocumentObject *object, Scene2DRenderer *renderer,
                                                     QObject *parent, bool deferFirstBuild)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    // A mesh with points out of range is reported once, by the 3D view; its
    // plan is cleared without a second warning.
    m_badInputWarned = true;
    connect(MeshSoupCache::instance(), &MeshSoupCache::soupReady, this, [this](const QString &assetId) {
        const auto *mesh = qobject_cast<const SceneObject3D *>(this->object());
        if (mesh && !assetId.isEmpty() && assetId == mesh->meshAssetIdAttribute().get())
            update2DRepresentation();
    });
    if (!deferFirstBuild) {
        update2DRepresentation();
        return;
    }
    buildPending = true;
    QTimer::singleShot(0, this, [this] {
        const auto *scene = qobject_cast<const SceneObject *>(this->object());
        if (!scene || isIn2DContext(scene))
            return;
        buildPending = false;
        update2DRepresentation();
    });
}

void SceneObject3DViewProvider::setDocumentStore(DocumentStore *store)
{
    if (store == documentStore())
        return;
    SceneObject2DViewProvider::setDocumentStore(store);
    update2DRepresentation();
}

void SceneObject3DViewProvider::doUpdate2DRepresentation()
{
    if (buildPending)
        return;
    removeExtraRenderables();
    if (projectionRoute() == 3) {
        auto *mesh = qobject_cast<SceneObject3D *>(object());
        projectedArt = classifyMeshPart(mesh, documentStore() ? &documentStore()->assetStore() : nullptr, false);
        applyTheme();
        return;
    }
    buildPlainPlan();
}

void SceneObject3DViewProvider::buildPlainPlan()
{
    if (m_renderable)
        m_renderable->projected.reset();
    projectedArt = PlacedArt();
    const auto *mesh = qobject_cast<const SceneObject3D *>(object());
    const glm::dmat4 placement = mesh ? mesh->worldMatrix() : glm::dmat4(1.0);
    const glm::dvec3 pivot = mesh ? mesh->pivotOffsetAttribute().get() : glm::dvec3(0.0);
    const auto plan = [&](const glm::dvec3 &v) {
        const glm::dvec4 world = placement * glm::dvec4(v - pivot, 1.0);
        return QPointF(world.x, world.y);
    };
    QPainterPath fill;
    if (mesh) {
        const std::vector<glm::dvec3> &vertices = mesh->meshVerticesAttribute().get();
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
            fill.moveTo(plan(vertices[i]));
            fill.lineTo(plan(vertices[i + 1]));
            fill.lineTo(plan(vertices[i + 2]));
            fill.closeSubpath();
        }
    }
    if (m_renderable)
        m_renderable->setPath(fill);
    QPainterPath edges;
    const std::vector<glm::dvec3> empty;
    const std::vector<glm::dvec3> &points = mesh ? mesh->meshEdgesAttribute().get() : empty;
    if (points.size() < 2) {
        edges = fill;
    } else {
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            edges.moveTo(plan(points[i]));
            edges.lineTo(plan(points[i + 1]));
        }
    }
    Scene2DRenderer *r = renderer();
    if (r && m_renderable && !edges.isEmpty()) {
        const UniqueId key = derivedRenderableId(objectId(), kSceneObject3DEdgeSalt);
        if (Renderable2D *edge = r->getRenderable(key, true)) {
            m_extraRenderableIds.append(key);
            edge->setPath(edges);
            edge->fillMode = 0;
            edge->selected = false;
            edge->selectionOutlineHidden = true;
            edge->noSnap = true;
            edge->noPick = true;
            edge->ownerId = objectId();
            r->renderableChanged(key);
        }
    }
    applyTheme();
}

void SceneObject3DViewProvider::applyTheme()
{
    const int route = projectionRoute();
    if (route != 3) {
        const bool drafting = route == 2;
        if (m_renderable) {
            m_renderable->fillMode = 1;
            m_renderable->fillColor = drafting ? QColor(205, 208, 214) : QColor(150, 155, 160);
            m_renderable->fillOpacity = drafting ? 0.82 : 0.85;
            m_renderable->strokeEnabled = false;
        }
        if (Scene2DRenderer *r = renderer()) {
            for (const UniqueId &id : std::as_const(m_extraRenderableIds)) {
                Renderable2D *edge = r->getRenderable(id, false);
                if (!edge)
                    continue;
                edge->strokeEnabled = true;
                edge->strokeColor = drafting ? QColor(35, 35, 40) : QColor(70, 74, 80);
                edge->strokeWidth = drafting ? 3.0 : 1.0;
                edge->strokeDash = Renderable2D::Solid;
                r->renderableChanged(id);
            }
        }
        return;
    }
    buildProjectedArt();
}

void SceneObject3DViewProvider::buildProjectedArt()
{
    if (!m_renderable)
        return;
    m_renderable->fillMode = 0;
    m_renderable->strokeEnabled = false;
    if (!projectedArt.art || !projectedArt.art->hasContent()) {
        m_renderable->projected.reset();
        m_renderable->setPath(QPainterPath());
        return;
    }
    // The colours are those of the 2D object that stands for the group the
    // mesh belongs to; a mesh on its own draws in the theme's.
    auto *scene = qobject_cast<SceneObject *>(object());
    SceneObject *outermost = outermostSceneGroup(scene);
    SceneObject2D *styleSource = outermost && outermost != scene ? findSceneObject2D(outermost, 0) : nullptr;
    const ProjectedArtStyle style = shownProjectedArtStyle(styleSource, renderer() && renderer()->darkGround);
    auto geometry = std::make_shared<ProjectedGeometry>();
    QPainterPath scratch;
    buildProjectedArtGeometry(*geometry, scratch, projectedArt, style);
    m_renderable->projected = geometry;
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    const auto grow = [&](float x, float y) {
        left = std::min(left, double(x));
        right = std::max(right, double(x));
        top = std::min(top, double(y));
        bottom = std::max(bottom, double(y));
    };
    for (const ProjectedVertex &v : std::as_const(geometry->vertices))
        grow(v.x, v.y);
    for (const ProjectedGeometry::Line &line : std::as_const(geometry->lines)) {
        grow(line.start.x, line.start.y);
        grow(line.end.x, line.end.y);
    }
    if (right < left) {
        m_renderable->setPath(QPainterPath());
        return;
    }
    // The art is the whole drawing: an empty outline with the art's bounds.
    m_renderable->path = QPainterPath();
    m_renderable->bounds = QRectF(left, top, right - left, bottom - top);
    m_renderable->hasCenter = false;
    m_renderable->geometryDirty = true;
    m_renderable->gpuDirty = true;
}

} // namespace Vorn
