#include "render2d/SceneObject2DViewProvider.h"

#include "render2d/ProjectedArt.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"

#include <algorithm>
#include <limits>

namespace Vorn {

void SceneObject2DViewProvider::detachProjectedArt(bool wasActive)
{
    if (wasActive && m_renderable) {
        m_renderable->projected.reset();
        m_renderable->noSnap = false;
    }
}

void SceneObject2DViewProvider::trackGeometrySource()
{
    SceneObject2D *shape = sceneObject2D();
    if (!shape) {
        QObject::disconnect(m_geometrySourceConnection);
        const bool wasActive = m_projectedArtActive;
        m_projectedArtParts.clear();
        m_projectedArtActive = false;
        m_projectedArtReplacesPath = false;
        detachProjectedArt(wasActive);
        return;
    }
    SceneObject *source = nullptr;
    auto *computed = qobject_cast<ComputedGeometryObject *>(shape->parentGroupLink().target());
    const bool hasSource = computed && !qobject_cast<RigMemberObject *>(computed) && computed->object2D() == shape;
    if (hasSource)
        source = computed->object3D();
    const glm::dvec3 &ownRotation = shape->rotationAttribute().get();
    if (!hasSource && ownRotation.x == 0.0 && ownRotation.y == 0.0 && !m_projectedArtActive
        && !m_geometrySourceConnection)
        return;
    QObject::disconnect(m_geometrySourceConnection);
    m_geometrySourceConnection = {};
    if (source)
        m_geometrySourceConnection = connect(source, &DocumentObject::objectChanged, this,
                                             [this] { update2DRepresentation(); });
    const bool wasActive = m_projectedArtActive;
    const glm::dvec3 worldRotation = shape->worldTransform().rotation;
    m_projectedArtParts.clear();
    m_projectedArtActive = false;
    m_projectedArtReplacesPath = false;
    if (worldRotation.x == 0.0 && worldRotation.y == 0.0) {
        detachProjectedArt(wasActive);
        return;
    }
    PlacedArt art;
    bool fromMesh = false;
    if (auto *mesh = qobject_cast<SceneObject3D *>(source); mesh && !mesh->meshVerticesAttribute().get().empty()) {
        art = classifyMeshPart(mesh, m_documentStore ? &m_documentStore->assetStore() : nullptr, false);
        fromMesh = true;
    } else {
        art = tiltedOutlineArt(shape);
    }
    if (!art.art || !art.art->hasContent()) {
        detachProjectedArt(wasActive);
        return;
    }
    m_projectedArtParts.append(art);
    m_projectedArtActive = true;
    m_projectedArtReplacesPath = fromMesh && !rendersText();
    rebuildProjectedGeometry();
}

void SceneObject2DViewProvider::rebuildProjectedGeometry()
{
    if (!m_renderable || !m_projectedArtActive || m_projectedArtParts.isEmpty())
        return;
    const ProjectedArtStyle style = shownProjectedArtStyle(sceneObject2D(), renderer() && renderer()->darkGround);
    auto geometry = std::make_shared<ProjectedGeometry>();
    QPainterPath scratch;
    scratch.setFillRule(Qt::WindingFill);
    for (const PlacedArt &part : std::as_const(m_projectedArtParts))
        buildProjectedArtGeometry(*geometry, scratch, part, style);
    m_renderable->projected = geometry;
    if (!m_projectedArtReplacesPath)
        return;
    m_renderable->fillMode = 0;
    m_renderable->strokeEnabled = false;
    m_renderable->strokeWidth = 0.0;
    m_renderable->noSnap = true;
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    auto grow = [&](float x, float y) {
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
    if (right >= left) {
        m_renderable->bounds = QRectF(left, top, right - left, bottom - top);
        m_renderable->geometryDirty = true;
        m_renderable->gpuDirty = true;
    }
}

} // namespace Vorn
