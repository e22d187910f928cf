// Viewport3D: the ghosts of a pending align or duplicate-array operation in
// 3D, as the canvas draws them in plan: every affected object's outlines
// moved to where the operation would put them, faint fills and outlines at
// the height they would have. Chrome only; the document is not touched.

#include "view3d/host/Viewport3D.h"

#include "render2d/Tessellation.h"
#include "render2d/canvas/AlignDistributePreview.h"
#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/DuplicateArrayPreview.h"
#include "render2d/canvas/PreviewGhosts.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "view3d/scene/MeshBuffer3D.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"

namespace Vorn {

namespace {

constexpr double kTransformPreviewAlpha = 0.3;

// One renderable's ghost items mapped by the transform, at world height h.
void transformPreviewAddGhost(const Renderable2D *renderable, const QTransform &transform, double h,
                              const RenderOrigin &origin, MeshBuffer3D &fill, MeshBuffer3D &lines)
{
    const QPointF planOrigin(origin.x, origin.y);
    const glm::vec3 up(0.0f, 0.0f, 1.0f);
    for (const PreviewPath &item : renderablePreviewPaths(renderable)) {
        const QPainterPath path = transform.map(item.path);
        if (item.filled) {
            const FillGeometry triangles = triangulateFill(path);
            if (!triangles.indices.isEmpty())
                fill.addPolygonFill(triangles.vertices, triangles.indices, planOrigin, h, item.colour, 1.0,
                                    kTransformPreviewAlpha * item.fillOpacity * item.colour.alphaF(), 1.0);
            continue;
        }
        const float r = float(item.colour.redF()), g = float(item.colour.greenF()), b = float(item.colour.blueF());
        const float alpha = float(kTransformPreviewAlpha * item.colour.alphaF());
        for (const QPolygonF &polygon : path.toSubpathPolygons()) {
            for (qsizetype i = 0; i + 1 < polygon.size(); ++i)
                lines.addWorldSegment({polygon[i].x(), polygon[i].y(), h}, {polygon[i + 1].x(), polygon[i + 1].y(), h},
                                      origin, up, r, g, b, alpha);
        }
    }
}

} // namespace

void Viewport3D::rebuildTransformPreview()
{
    if (!geomAlignPreviewFill || !geomAlignPreview || !canvasView)
        return;
    const AlignDistributePreview *align = AlignDistributePreview::instance();
    const DuplicateArrayPreview *array = DuplicateArrayPreview::instance();
    const bool alignDue = document && align->document == document && !align->positions.isEmpty();
    const bool arrayDue = document && array->document == document && !array->entries.isEmpty();
    if (!alignDue && !arrayDue) {
        geomAlignPreviewFill->clearData();
        geomAlignPreview->clearData();
        return;
    }
    MeshBuffer3D fill, lines;
    if (arrayDue) {
        for (const DuplicateArrayPreview::Entry &entry : array->entries) {
            DocumentObject *source = document->findObject(entry.sourceId);
            if (!source)
                continue;
            for (const PreviewSource &pair : duplicateArrayPreviewSources(canvasView->renderer, source)) {
                const double z = pair.second ? pair.second->worldTransform().location.z : 0.0;
                transformPreviewAddGhost(pair.first, entry.transform, z + entry.elevationDelta, renderOrigin, fill,
                                         lines);
            }
        }
    }
    if (alignDue) {
        for (auto it = align->positions.cbegin(); it != align->positions.cend(); ++it) {
            auto *object = qobject_cast<SceneObject *>(document->findObject(it.key()));
            if (!object)
                continue;
            const glm::dvec3 location = object->locationAttribute().get();
            const glm::dvec3 &target = it.value();
            const QTransform shift = QTransform::fromTranslate(target.x - location.x, target.y - location.y);
            for (const PreviewSource &pair : duplicateArrayPreviewSources(canvasView->renderer, object)) {
                const double z = pair.second ? pair.second->worldTransform().location.z : 0.0;
                transformPreviewAddGhost(pair.first, shift, z + (target.z - location.z), renderOrigin, fill, lines);
            }
        }
    }
    uploadMeshBuffer3D(geomAlignPreviewFill, fill, false);
    uploadMeshBuffer3D(geomAlignPreview, lines, true);
}

} // namespace Vorn
