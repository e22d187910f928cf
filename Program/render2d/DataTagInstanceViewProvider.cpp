#include "render2d/DataTagInstanceViewProvider.h"

#include "render2d/DerivedRenderableId.h"
#include "render2d/LeaderPath.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/Asset.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/Document.h"
#include "scene/data/FieldAccess.h"
#include "scene/data/ProjectInfo.h"
#include "scene/data/Viewport.h"

#include <QTimer>

namespace Vorn {

namespace {

bool dataTagPlacementDiffers(const glm::dvec3 &a, const glm::dvec3 &b)
{
    // A NaN on either side always counts as a difference.
    return !(a.x == b.x && a.y == b.y && a.z == b.z);
}

} // namespace

void applyDetachedFrameStyle(Renderable2D &r)
{
    r.fillMode = 0;
    r.strokeEnabled = true;
    r.strokeColor = QColor(220, 45, 45);
    r.strokeWidth = 2.0;
    r.strokeDash = Renderable2D::Dashed;
    r.selectionOutlineHidden = true;
    r.noSnap = true;
    r.noPick = true;
}

DataTagInstanceViewProvider::DataTagInstanceViewProvider(DocumentObject *object, Scene2DRenderer *renderer,
                                                         QObject *parent)
    : GroupViewProvider(object, renderer, parent)
    , m_frameId(derivedRenderableId(objectId(), kDetachedFrameSalt))
{
    if (DataTagInstance *tag = instance()) {
        m_cachedLocation = tag->locationAttribute().get();
        m_cachedRotation = tag->rotationAttribute().get();
        connect(tag, &DocumentObject::objectChanged, this, &DataTagInstanceViewProvider::onInstanceChanged);
    }
    connectSources();
    rebuildLeader();
    scheduleRefresh();
}

DataTagInstanceViewProvider::~DataTagInstanceViewProvider()
{
    if (Scene2DRenderer *r = renderer()) {
        for (const UniqueId &id : std::as_const(m_leaderRenderableIds))
            r->removeRenderable(UniqueId(id));
        if (m_frameShown)
            r->removeRenderable(UniqueId(m_frameId));
    }
    LeaderGeometryCache::remove(objectId());
    for (const QMetaObject::Connection &c : std::as_const(m_sourceConnections))
        QObject::disconnect(c);
}

DataTagInstance *DataTagInstanceViewProvider::instance() const
{
    return qobject_cast<DataTagInstance *>(object());
}

void DataTagInstanceViewProvider::rebuildLeader()
{
    Scene2DRenderer *r = renderer();
    DataTagInstance *tag = instance();
    if (!r || !tag)
        return;
    const bool detached = tag->isDetached();
    if (tag->hasLeader() && tag->targetObject() && !detached) {
        const QRectF box = tag->boundingRect();
        const glm::dvec3 &location = tag->locationAttribute().get();
        const LeaderSettings style = tag->leaderStroke();
        const LeaderPathGeometry geometry
            = buildLeaderPath(style, {tag->targetAnchorPoint(), box, QPointF(location.x, location.y), 0.0});
        LeaderGeometryCache::store(objectId(), geometry);
        publishLeaderRenderables(r, objectId(), geometry, style, m_leaderRenderableIds);
    } else {
        publishLeaderRenderables(r, objectId(), LeaderPathGeometry{}, tag->leaderStroke(), m_leaderRenderableIds);
        LeaderGeometryCache::remove(objectId());
        if (detached) {
            QRectF box = tag->boundingRect();
            if (box.width() == 0.0 && box.height() == 0.0) {
                const glm::dvec3 &location = tag->locationAttribute().get();
                box = QRectF(location.x - 120.0, location.y - 120.0, 240.0, 240.0);
            } else {
                box.adjust(-80.0, -80.0, 80.0, 80.0);
            }
            if (Renderable2D *frame = r->getRenderable(m_frameId, true)) {
                QPainterPath path;
                path.addRect(box);
                frame->setPath(path);
                applyDetachedFrameStyle(*frame);
                r->renderableChanged(m_frameId);
                m_frameShown = true;
            }
            return;
        }
    }
    if (m_frameShown) {
        r->removeRenderable(UniqueId(m_frameId));
        m_frameShown = false;
    }
}

void DataTagInstanceViewProvider::connectSources()
{
    for (const QMetaObject::Connection &c : std::as_const(m_sourceConnections))
        QObject::disconnect(c);
    m_sourceConnections.clear();
    DataTagInstance *tag = instance();
    if (!tag)
        return;
    if (DocumentObject *target = tag->targetObject())
        m_sourceConnections.append(
            connect(target, &DocumentObject::objectChanged, this, &DataTagInstanceViewProvider::onTargetChanged));
    if (auto *viewport = qobject_cast<Viewport *>(tag->viewportLink().target()))
        m_sourceConnections.append(connect(viewport, &Viewport::visibleObjectIndexChanged, this,
                                           &DataTagInstanceViewProvider::onViewportIndexChanged));
    if (Asset *style = tag->style())
        m_sourceConnections.append(
            connect(style, &DocumentObject::objectChanged, this, &DataTagInstanceViewProvider::onStyleChanged));
    if (ProjectInfo *info = ProjectInfo::find(tag->document()))
        m_sourceConnections.append(
            connect(info, &DocumentObject::objectChanged, this, &DataTagInstanceViewProvider::onProjectInfoChanged));
}

void DataTagInstanceViewProvider::scheduleRefresh()
{
    DataTagInstance *tag = instance();
    if (!tag || tag->isFollowing() || m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, &DataTagInstanceViewProvider::deferredRefresh);
}

void DataTagInstanceViewProvider::deferredRefresh()
{
    m_refreshPending = false;
    DataTagInstance *tag = instance();
    if (tag && tag->followTarget(1e-6))
        rebuildLeader();
}

void DataTagInstanceViewProvider::syncPlacement()
{
    DataTagInstance *tag = instance();
    if (!tag)
        return;
    const glm::dvec3 location = tag->locationAttribute().get();
    const glm::dvec3 rotation = tag->rotationAttribute().get();
    const bool changed
        = dataTagPlacementDiffers(location, m_cachedLocation) || dataTagPlacementDiffers(rotation, m_cachedRotation);
    m_cachedLocation = location;
    m_cachedRotation = rotation;
    Document *document = tag->document();
    if (changed && document && document->hasOpenTransaction() && !tag->isFollowing())
        tag->captureOffset(); // the user moved the tag: its offset from the target follows
}

void DataTagInstanceViewProvider::onInstanceChanged()
{
    connectSources();
    syncPlacement();
    rebuildLeader();
    scheduleRefresh();
}

void DataTagInstanceViewProvider::onTargetChanged()
{
    update2DRepresentation();
    rebuildLeader();
    scheduleRefresh();
}

void DataTagInstanceViewProvider::onViewportIndexChanged()
{
    if (DataTagInstance *tag = instance())
        tag->recompute();
    update2DRepresentation();
    rebuildLeader();
    scheduleRefresh();
}

void DataTagInstanceViewProvider::onStyleChanged()
{
    rebuildLeader();
}

void DataTagInstanceViewProvider::onProjectInfoChanged()
{
    if (DataTagInstance *tag = instance())
        bumpFieldRevision(tag->document());
    update2DRepresentation();
}

} // namespace Vorn
