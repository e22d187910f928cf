#include "render2d/DataTagViewProvider.h"

#include "render2d/DataTagInstanceViewProvider.h"
#include "render2d/DerivedRenderableId.h"
#include "render2d/LeaderPath.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/DataTag.h"
#include "scene/data/Document.h"
#include "scene/data/TextSizeScale.h"
#include "scene/data/Viewport.h"

#include <algorithm>

namespace Vorn {

DataTagViewProvider::DataTagViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : TextViewProvider(object, renderer, parent)
{
    if (DataTag *t = tag())
        connect(t, &DocumentObject::objectChanged, this, &DataTagViewProvider::onTagChanged);
    connect(this, &TextViewProvider::editingFinished, this, &DataTagViewProvider::onEditingFinished);
    watchTargets();
    // The text provider's first build ran before this class existed: build
    // again so the leader is there from the start.
    update2DRepresentation();
}

DataTagViewProvider::~DataTagViewProvider()
{
    QObject::disconnect(m_targetConnection);
    QObject::disconnect(m_viewportConnection);
}

DataTag *DataTagViewProvider::tag() const
{
    return qobject_cast<DataTag *>(object());
}

void DataTagViewProvider::doUpdate2DRepresentation()
{
    TextViewProvider::doUpdate2DRepresentation();
    updateLeader();
}

void DataTagViewProvider::watchTargets()
{
    DataTag *t = tag();
    if (!t)
        return;
    DocumentObject *target = t->targetObjectLink().target();
    DocumentObject *viewport = t->viewportLink().target();
    if (m_watchedTarget == target && m_watchedViewport == viewport)
        return;
    QObject::disconnect(m_targetConnection);
    QObject::disconnect(m_viewportConnection);
    m_watchedTarget = target;
    m_watchedViewport = viewport;
    if (target)
        m_targetConnection
            = connect(target, &DocumentObject::objectChanged, this, &DataTagViewProvider::onTargetChanged);
    if (auto *v = qobject_cast<Viewport *>(viewport))
        m_viewportConnection
            = connect(v, &Viewport::visibleObjectIndexChanged, this, &DataTagViewProvider::onViewportIndexChanged);
}

void DataTagViewProvider::onTagChanged()
{
    // While the label is edited in place, the editor's commit of the new text
    // must survive until onEditingFinished has judged it: regenerating here
    // would overwrite it at once and no edit could ever override the label.
    DataTag *t = tag();
    if (t && !isEditing())
        t->refreshText();
    watchTargets();
}

void DataTagViewProvider::onTargetChanged()
{
    if (DataTag *t = tag())
        t->refreshText();
    update2DRepresentation();
}

void DataTagViewProvider::onViewportIndexChanged()
{
    if (DataTag *t = tag())
        t->recompute();
    update2DRepresentation();
}

void DataTagViewProvider::updateLeader()
{
    Scene2DRenderer *r = renderer();
    DataTag *t = tag();
    if (!r || !t)
        return;
    const QRectF box = primaryRenderable() ? primaryRenderable()->path.boundingRect() : t->boundingRect();
    auto *viewport = qobject_cast<Viewport *>(t->viewportLink().target());
    bool leader = false;
    bool detachedMarker = false;
    QPointF anchor;
    if (viewport && t->attachmentValidAttribute().get()) {
        if (t->showLeaderAttribute().get()) {
            const glm::dvec3 &source = t->sourceCoordinateAttribute().get();
            anchor = viewport->modelToSheet(QPointF(source.x, source.y));
            leader = true;
        }
    } else if (viewport) {
        detachedMarker = true;
    } else if (t->showLeaderAttribute().get()) {
        const auto *target = qobject_cast<const SceneObject *>(t->targetObjectLink().target());
        const QRectF targetBox = target ? target->boundingRect() : QRectF();
        if (targetBox.width() > 0.0 && targetBox.height() > 0.0) {
            anchor = targetBox.center();
            leader = true;
        }
    }

    QList<UniqueId> made;
    if (leader) {
        const double s = textSizeScale(t);
        const double size = t->fontSizeAttribute().get();
        LeaderSettings style;
        style.shape = 0;
        style.objectEnd = 1;
        style.tagEnd = 0;
        style.tagAttach = 0;
        style.autoHide = false;
        style.strokeColor = quint32(t->lineColorAttribute().get()) | 0xff000000u;
        style.strokeWidth = 1.5;
        style.strokeStyle = 0;
        style.markerSize = std::max(0.5 * (size > 1.0 ? size * s : s), s * 60.0 / 254.0);
        const LeaderPathGeometry geometry = buildLeaderPath(style, {anchor, box, box.center(), 0.0});
        QList<UniqueId> leaderIds = m_extraRenderableIds;
        publishLeaderRenderables(r, objectId(), geometry, style, leaderIds);
        made = leaderIds;
    } else if (detachedMarker) {
        const UniqueId id = derivedRenderableId(objectId(), kDetachedMarkerSalt);
        if (Renderable2D *marker = r->getRenderable(id, true)) {
            QPainterPath path;
            path.addRect(box.adjusted(-80.0, -80.0, 80.0, 80.0));
            marker->setPath(path);
            applyDetachedFrameStyle(*marker);
            r->renderableChanged(id);
            made.append(id);
        }
    }
    for (const UniqueId &old : std::as_const(m_extraRenderableIds))
        if (!made.contains(old))
            r->removeRenderable(UniqueId(old));
    m_extraRenderableIds = made;
}

void DataTagViewProvider::onEditingFinished()
{
    DataTag *t = tag();
    Document *document = t ? t->document() : nullptr;
    if (!t || !document)
        return;
    const QString generated = t->generatedRichText();
    const bool overridden = t->richTextAttribute().get() != generated;
    if (overridden == t->textOverriddenAttribute().get())
        return;
    document->openTransaction(QStringLiteral("Edit Data Tag Text"));
    t->textOverriddenAttribute().set(overridden);
    if (!overridden)
        t->refreshText();
    document->commitTransaction();
}

} // namespace Vorn
