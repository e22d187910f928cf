#include "render2d/AnnotationViewProvider.h"

#include "render2d/LeaderPath.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/Annotation.h"

#include <algorithm>

namespace Vorn {

AnnotationViewProvider::AnnotationViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : GroupViewProvider(object, renderer, parent)
{
    if (auto *annotation = qobject_cast<Annotation *>(object))
        connect(annotation, &DocumentObject::objectChanged, this, [this] {
            if (auto *a = qobject_cast<Annotation *>(this->object()))
                a->rebuild();
            rebuildLeader();
        });
    rebuildLeader();
}

AnnotationViewProvider::~AnnotationViewProvider()
{
    if (Scene2DRenderer *r = renderer())
        for (const UniqueId &id : std::as_const(m_leaderRenderableIds))
            r->removeRenderable(UniqueId(id));
    LeaderGeometryCache::remove(objectId());
}

void AnnotationViewProvider::rebuildLeader()
{
    auto *annotation = qobject_cast<Annotation *>(object());
    if (!renderer() || !annotation)
        return;
    const LeaderSettings style = annotation->leaderStroke();
    if (!annotation->hasLeader()) {
        publishLeaderRenderables(renderer(), objectId(), LeaderPathGeometry{}, style, m_leaderRenderableIds);
        LeaderGeometryCache::remove(objectId());
        return;
    }
    const QRectF box = annotation->boundingRect();
    const double fallback = std::max(0.7 * annotation->textHeightAttribute().get(), 1.0);
    const LeaderPathGeometry geometry
        = buildLeaderPath(style, {annotation->leaderObjectEnd(), box, box.center(), fallback});
    LeaderGeometryCache::store(objectId(), geometry);
    publishLeaderRenderables(renderer(), objectId(), geometry, style, m_leaderRenderableIds);
}

} // namespace Vorn
