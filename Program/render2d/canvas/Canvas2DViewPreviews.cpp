#include "render2d/canvas/Canvas2DView.h"

#include "render2d/canvas/AlignDistributePreview.h"
#include "render2d/canvas/CanvasChromeShapes.h"
#include "render2d/canvas/DuplicateArrayPreview.h"
#include "render2d/canvas/PreviewGhosts.h"
#include "scene/data/Document.h"

namespace Vorn {

void Canvas2DView::appendPreviewGhosts(ChromeShapeList &shapes, const QList<PreviewSource> &sources,
                                       const QTransform &transform, double opacity) const
{
    for (const PreviewSource &source : sources) {
        for (const PreviewPath &ghost : renderablePreviewPaths(source.first)) {
            const QPainterPath path = transform.map(ghost.path);
            if (ghost.filled) {
                ChromeShape fill = chromeFill(path, ghost.colour, ghost.fillOpacity * opacity);
                fill.dash = ghost.dash;
                shapes.append(fill);
            } else {
                QColor colour = ghost.colour;
                colour.setAlphaF(float(colour.alphaF() * opacity));
                shapes.append(chromeStroke(path, colour, ghost.width, ghost.dash));
            }
        }
    }
}

void Canvas2DView::appendAlignPreview(ChromeShapeList &shapes) const
{
    const AlignDistributePreview *preview = AlignDistributePreview::instance();
    if (!document || preview->document != document || preview->positions.isEmpty())
        return;
    QList<DocumentObject *> objects;
    QHash<UniqueId, QTransform> moves;
    for (auto it = preview->positions.constBegin(); it != preview->positions.constEnd(); ++it) {
        auto *scene = qobject_cast<SceneObject *>(document->findObject(it.key()));
        if (!scene)
            continue;
        const glm::dvec3 at = scene->locationAttribute().get();
        objects.append(scene);
        moves.insert(scene->id(), QTransform::fromTranslate(it->x - at.x, it->y - at.y));
    }
    const QHash<UniqueId, QList<PreviewSource>> sources = alignPreviewSources(renderer, objects);
    for (DocumentObject *object : std::as_const(objects))
        appendPreviewGhosts(shapes, sources.value(object->id()), moves.value(object->id()), 0.3);
}

void Canvas2DView::appendDuplicateArrayPreview(ChromeShapeList &shapes) const
{
    const DuplicateArrayPreview *preview = DuplicateArrayPreview::instance();
    if (!document || preview->document != document || preview->entries.isEmpty())
        return;
    QHash<UniqueId, QList<PreviewSource>> cache;
    for (const DuplicateArrayPreview::Entry &entry : preview->entries) {
        auto found = cache.find(entry.sourceId);
        if (found == cache.end())
            found = cache.insert(entry.sourceId,
                                 duplicateArrayPreviewSources(renderer, document->findObject(entry.sourceId)));
        appendPreviewGhosts(shapes, *found, entry.transform, 0.35);
    }
}

void Canvas2DView::appendTransformPreviews(ChromeShapeList &shapes) const
{
    appendAlignPreview(shapes);
    appendDuplicateArrayPreview(shapes);
}

} // namespace Vorn
