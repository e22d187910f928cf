#pragma once

#include "scene/data/UniqueId.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPainterPath>

#include <utility>

namespace Vorn {

class DocumentObject;
class Renderable2D;
class Scene2DRenderer;
class SceneObject;

// PreviewPath: one ghost path of a renderable, a fill or a stroke, in world units.
struct PreviewPath
{
    QPainterPath path;
    QColor colour;
    double fillOpacity = 1.0;
    double width = 0.0;
    int dash = 0;
    bool filled = false;
};

using PreviewSource = std::pair<const Renderable2D *, SceneObject *>;

// renderablePreviewPaths: what a ghost of the renderable draws: its projected
// line art when it has some, else its solid fill and its stroke.
QList<PreviewPath> renderablePreviewPaths(const Renderable2D *renderable);
// collectObjectTree: the object and, through groups, its descendants.
void collectObjectTree(DocumentObject *object, QHash<UniqueId, SceneObject *> &tree);
// previewDrawOrderLess: the renderer's drawing order (z, then creation).
bool previewDrawOrderLess(const Renderable2D *a, const Renderable2D *b);
// duplicateArrayPreviewSources: the renderables that draw the object and its
// descendants (owned renderables included), in drawing order.
QList<PreviewSource> duplicateArrayPreviewSources(const Scene2DRenderer &renderer, DocumentObject *object);
// alignPreviewSources: the same per listed object.
QHash<UniqueId, QList<PreviewSource>> alignPreviewSources(const Scene2DRenderer &renderer,
                                                          const QList<DocumentObject *> &objects);

} // namespace Vorn
