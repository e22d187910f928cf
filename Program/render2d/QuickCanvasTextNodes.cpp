// Text nodes of QuickCanvasItem: every text renderable is drawn by Qt Quick's
// own text node (the glyph nodes a Text item would use), placed by the
// renderable's text transform under the camera matrix of the root. Qt 6.4 has
// no public text node, so this uses the private QQuickTextNode.
#include "render2d/QuickCanvasItem.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"

#include <QMatrix4x4>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QTextDocument>
#include <QtQuick/private/qquicktextnode_p.h>

#include <vector>

namespace Vorn {

namespace {

bool quickTextDrawsText(const Renderable2D &r)
{
    return r.isDrawable() && r.vectorText && r.textDocument;
}

// quickTextCanMakeGlyphs: glyph nodes size their glyph caches from the
// window's graphics device, which an RHI scene graph has only once it runs.
bool quickTextCanMakeGlyphs(QQuickWindow *w)
{
    QSGRendererInterface *ri = w ? w->rendererInterface() : nullptr;
    if (!ri)
        return false;
    return !QSGRendererInterface::isApiRhiBased(ri->graphicsApi())
           || ri->getResource(w, QSGRendererInterface::RhiResource) != nullptr;
}

} // namespace

void QuickCanvasItem::updatePolish()
{
    // A document makes its layout object on first use, as its child; made on
    // the render thread that child would live in the wrong thread.
    if (!renderer)
        return;
    for (const auto &entry : renderer->renderables) {
        if (quickTextDrawsText(*entry.second))
            entry.second->textDocument->documentLayout();
    }
}

void QuickCanvasItem::syncTextNodes(QSGNode *root)
{
    // Glyph nodes come from the window's scene-graph context; without one the
    // text waits for the next sync.
    if (!root || !quickTextCanMakeGlyphs(window()))
        return;
    QSet<UniqueId> seen;
    for (const auto &entry : renderer->renderables) {
        const Renderable2D &r = *entry.second;
        if (!quickTextDrawsText(r))
            continue;
        seen.insert(r.id);
        if (textNodes.contains(r.id))
            continue;
        auto *node = new QQuickTextNode(this);
        node->setMatrix(QMatrix4x4(r.textTransform));
        node->addTextDocument(QPointF(0.0, 0.0), r.textDocument, r.textColor);

        // Text nodes keep z order among themselves: the new one goes before
        // the text node of the smallest z above its own.
        QQuickTextNode *before = nullptr;
        double beforeZ = 0.0;
        for (auto it = textNodes.constBegin(); it != textNodes.constEnd(); ++it) {
            const Renderable2D *other = renderer->getRenderable(it.key(), false);
            if (other && other->z > r.z && (!before || other->z < beforeZ)) {
                before = it.value();
                beforeZ = other->z;
            }
        }
        if (before)
            root->insertChildNodeBefore(node, before);
        else
            root->appendChildNode(node);
        textNodes.insert(r.id, node);
    }
    std::vector<UniqueId> gone;
    for (auto it = textNodes.constBegin(); it != textNodes.constEnd(); ++it) {
        if (!seen.contains(it.key()))
            gone.push_back(it.key());
    }
    for (const UniqueId &id : gone)
        delete textNodes.take(id);
}

} // namespace Vorn
