#include "render2d/SceneObject2DViewProvider.h"

#include "render2d/CategoryFilter.h"
#include "render2d/FillGradient.h"
#include "render2d/PlacementTransform2D.h"
#include "render2d/Renderable2D.h"
#include "render2d/PublishedDocumentStore.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/ViewProviderPhaseTiming.h"
#include "render2d/ViewProviderStyle.h"
#include "render2d/ViewProviderTheme.h"
#include "render2d/ViewProviderZOrder.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ListAttributes.h"
#include "scene/data/SceneObject2D.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cmath>

namespace Vorn {

namespace {

// Farther than any drawing reaches (10^12 scene units is 100,000 km): geometry
// out there comes from damaged input and is not drawn.
constexpr double kSceneObjectDrawableLimit = 1e12;

bool sceneObjectValueFinite(double v)
{
    return std::isfinite(v);
}

bool sceneObjectVectorFinite(const glm::dvec3 &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether any number of the object's numeric attributes is NaN or infinite.
bool sceneObjectHasNonFiniteValues(const DocumentObject *object)
{
    for (const Attribute *a : object->attributes()) {
        if (const auto *f = dynamic_cast<const AttributeFloat *>(a)) {
            if (!sceneObjectValueFinite(f->get()))
                return true;
        } else if (const auto *v = dynamic_cast<const AttributeVector *>(a)) {
            if (!sceneObjectVectorFinite(v->get()))
                return true;
        } else if (const auto *vl = dynamic_cast<const AttributeVectorList *>(a)) {
            for (const glm::dvec3 &p : vl->get())
                if (!sceneObjectVectorFinite(p))
                    return true;
        } else if (const auto *fl = dynamic_cast<const AttributeFloatList *>(a)) {
            for (double d : fl->get())
                if (!sceneObjectValueFinite(d))
                    return true;
        }
    }
    return false;
}

// Clears what a renderable would draw; its (empty) path still serves the index.
void sceneObjectClearRenderable(Renderable2D *r)
{
    r->setPath(QPainterPath());
    r->fillMode = 0;
    r->strokeEnabled = false;
    r->image = QImage();
    r->projected.reset();
    r->hasImageQuad = false;
}

} // namespace

bool SceneObject2DViewProvider::isDrawableRect(const QRectF &b)
{
    const double edges[4] = {b.left(), b.top(), b.right(), b.bottom()};
    for (double e : edges)
        if (!std::isfinite(e) || std::abs(e) > kSceneObjectDrawableLimit)
            return false;
    return true;
}

SceneObject2DViewProvider::SceneObject2DViewProvider(DocumentObject *object, Scene2DRenderer *renderer,
                                                     QObject *parent)
    : ViewProvider(object, parent)
{
    setRenderer(renderer);
    m_documentStore = publishedDocumentStore();
    if (Scene2DRenderer *r = this->renderer())
        m_renderable = r->getRenderable(objectId(), true);
}

SceneObject2DViewProvider::~SceneObject2DViewProvider()
{
    QObject::disconnect(m_geometrySourceConnection);
    for (const QMetaObject::Connection &c : std::as_const(m_relatedConnections))
        QObject::disconnect(c);
    if (renderer()) {
        const QList<UniqueId> extras = m_extraRenderableIds;
        for (const UniqueId &id : extras)
            dropRenderable(id);
        if (!objectId().isNull())
            dropRenderable(objectId());
    }
    m_extraRenderableIds.clear();
    m_renderable = nullptr;
}

SceneObject2D *SceneObject2DViewProvider::sceneObject2D() const
{
    return qobject_cast<SceneObject2D *>(object());
}

void SceneObject2DViewProvider::dropRenderable(UniqueId id)
{
    // By value: the renderer must not read the id out of the record it frees.
    if (Scene2DRenderer *r = renderer())
        r->removeRenderable(id);
}

void SceneObject2DViewProvider::setOpacityOverride(double opacity)
{
    m_opacityOverride = opacity;
    if (m_renderable)
        updateVisibility();
}

void SceneObject2DViewProvider::setZOffset(double offset)
{
    // A NaN on either side always counts as a change.
    if (offset == m_zOffset)
        return;
    m_zOffset = offset;
    updateZOrder();
}

void SceneObject2DViewProvider::setSelectionOutlineHidden(bool hidden)
{
    m_selectionOutlineHidden = hidden;
    if (m_renderable)
        m_renderable->selectionOutlineHidden = hidden;
}

void SceneObject2DViewProvider::refreshVisibility()
{
    if (m_renderable)
        updateVisibility();
}

void SceneObject2DViewProvider::setSelected(bool selected)
{
    m_selected = selected;
    if (m_renderable)
        m_renderable->selected = selected;
}

void SceneObject2DViewProvider::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    applyTheme();
}

void SceneObject2DViewProvider::setDocumentStore(DocumentStore *store)
{
    m_documentStore = store;
}

bool SceneObject2DViewProvider::rendersText() const
{
    return false;
}

double SceneObject2DViewProvider::zOrderValue() const
{
    return objectZValue(qobject_cast<const SceneObject *>(categoryFilterSubject(object())));
}

void SceneObject2DViewProvider::update2DRepresentation()
{
    if (!m_renderable)
        return;
    ViewProviderPhaseTiming &timing = viewProviderPhaseTiming();
    QElapsedTimer timer;
    qint64 mark = 0;
    const bool timed = timing.enabled;
    if (timed)
        timer.start();
    auto lap = [&](qint64 &sum) {
        if (!timed)
            return;
        const qint64 now = timer.nsecsElapsed();
        sum += now - mark;
        mark = now;
    };

    doUpdate2DRepresentation();
    guardDrawableRange();
    trackGeometrySource();
    lap(timing.doUpdateNs);
    updateZOrder();
    lap(timing.zOrderNs);
    updateConnections();
    lap(timing.connectionsNs);
    if (m_renderable)
        updateVisibility();
    lap(timing.visibilityNs);
    if (renderer() && object())
        renderer()->renderableChanged(objectId());
    lap(timing.indexTouchNs);
    if (timed)
        ++timing.count;
}

void SceneObject2DViewProvider::guardDrawableRange()
{
    const DocumentObject *o = object();
    if (!o || !m_renderable)
        return;
    const char *reason = nullptr;
    if (sceneObjectHasNonFiniteValues(o))
        reason = "holds coordinates that are not finite numbers; those parts are not drawn";
    auto guard = [&](Renderable2D *r) {
        if (r && !isDrawableRect(r->bounds)) {
            sceneObjectClearRenderable(r);
            reason = "lies beyond the drawable range of 10^12 scene units; it is not drawn";
        }
    };
    guard(m_renderable);
    if (Scene2DRenderer *rr = renderer()) {
        for (const UniqueId &id : std::as_const(m_extraRenderableIds))
            guard(rr->getRenderable(id, false));
    }
    if (reason && !m_badInputWarned) {
        m_badInputWarned = true;
        qWarning("ViewProvider: %s %s %s", qPrintable(o->typeName()), qPrintable(o->id().toString()), reason);
    }
}

void SceneObject2DViewProvider::updateZOrder()
{
    if (!m_renderable)
        return;
    const double z = zOrderValue() + m_zOffset;
    const qint64 band = zBandOf(z);
    m_renderable->z = z;
    m_renderable->zBand = band;
    if (Scene2DRenderer *r = renderer()) {
        for (const UniqueId &id : std::as_const(m_extraRenderableIds)) {
            if (Renderable2D *extra = r->getRenderable(id, false)) {
                extra->z = z;
                extra->zBand = band;
            }
        }
    }
}

void SceneObject2DViewProvider::updateVisibility()
{
    const auto *scene = qobject_cast<const SceneObject *>(object());
    // A NaN override counts as negative.
    const double opacity = m_opacityOverride >= 0.0 ? m_opacityOverride : categoryFilterOpacity(object());
    const bool visible = opacity > 0.0 && (!scene || scene->isVisibleInHierarchy());
    auto apply = [&](Renderable2D *r) {
        r->visible = visible;
        r->opacity = opacity;
    };
    if (m_renderable)
        apply(m_renderable);
    if (Scene2DRenderer *r = renderer()) {
        for (const UniqueId &id : std::as_const(m_extraRenderableIds))
            if (Renderable2D *extra = r->getRenderable(id, false))
                apply(extra);
    }
}

void SceneObject2DViewProvider::updateConnections()
{
    for (const QMetaObject::Connection &c : std::as_const(m_relatedConnections))
        QObject::disconnect(c);
    m_relatedConnections.clear();
    for (DocumentObject *source : categoryWatchList(object()))
        m_relatedConnections.append(connect(source, &DocumentObject::objectChanged, this,
                                            &SceneObject2DViewProvider::onRelatedObjectChanged));
}

void SceneObject2DViewProvider::onRelatedObjectChanged()
{
    updateConnections();
    updateZOrder();
    if (m_renderable)
        updateVisibility();
    applyTheme();
    if (Scene2DRenderer *r = renderer()) {
        if (object())
            r->renderableChanged(objectId());
        for (const UniqueId &id : std::as_const(m_extraRenderableIds))
            r->renderableChanged(id);
    }
}

QTransform SceneObject2DViewProvider::setWorldPath(const QPainterPath &localPath)
{
    const QTransform transform = worldTransform2D(qobject_cast<const SceneObject *>(object()));
    if (m_renderable)
        m_renderable->setPath(transform.map(localPath));
    return transform;
}

void SceneObject2DViewProvider::setCenterSnap(const QTransform &transform)
{
    if (!m_renderable)
        return;
    m_renderable->hasSnapCenter = true;
    m_renderable->snapCenter = transform.map(QPointF(0.0, 0.0));
}

void SceneObject2DViewProvider::setEndSnapPoints(const QTransform &transform, const std::vector<glm::dvec3> &points)
{
    if (!m_renderable)
        return;
    m_renderable->snapPoints.clear();
    m_renderable->hasSnapPoints = points.size() >= 2;
    if (m_renderable->hasSnapPoints) {
        m_renderable->snapPoints.append(transform.map(QPointF(points.front().x, points.front().y)));
        m_renderable->snapPoints.append(transform.map(QPointF(points.back().x, points.back().y)));
    }
}

void SceneObject2DViewProvider::removeExtraRenderables()
{
    const QList<UniqueId> extras = m_extraRenderableIds;
    m_extraRenderableIds.clear();
    for (const UniqueId &id : extras)
        dropRenderable(id);
}

QColor SceneObject2DViewProvider::applyStrokeStyle(SceneObject2D *object)
{
    QColor colour = shownInk(effectiveStrokeColor(object));
    if (m_highlighted)
        colour = highlightStrokeColor();
    if (m_projectedArtReplacesPath) {
        rebuildProjectedGeometry();
        return colour;
    }
    if (m_renderable && object) {
        const StrokeFillAttributes &style = object->strokeFill();
        m_renderable->strokeColor = colour;
        m_renderable->strokeEnabled = style.strokeWidth.get() > 0.0;
        m_renderable->strokeWidth = strokeWidthPixels(style.strokeWidth.get());
        m_renderable->strokeDash = strokeDashOf(style.strokeStyle.get());
    }
    return colour;
}

void SceneObject2DViewProvider::applyFillStyle(SceneObject2D *object)
{
    if (!m_renderable || !object)
        return;
    if (m_projectedArtReplacesPath) {
        rebuildProjectedGeometry();
        return;
    }
    const StrokeFillAttributes &style = object->strokeFill();
    if (!style.isClosed.get()) {
        m_renderable->fillMode = 0;
        return;
    }
    const qint32 fillType = style.fillType.get();
    if (fillType == 1 && m_documentStore && !style.fillTextureId.get().isEmpty()) {
        const QString &textureId = style.fillTextureId.get();
        if (textureId != m_cachedTextureId) {
            m_cachedTextureId = textureId;
            m_cachedTextureImage = QImage();
            const std::shared_ptr<LibraryAsset> asset = m_documentStore->assetStore().asset(textureId);
            if (const auto *imageAsset = dynamic_cast<const ImageAsset *>(asset.get())) {
                QImage decoded;
                if (decoded.loadFromData(imageAsset->data()))
                    m_cachedTextureImage = decoded.convertToFormat(QImage::Format_RGBA8888);
            }
            if (m_cachedTextureImage.isNull())
                qWarning("ViewProvider: the texture %s of %s %s is missing or not an image; drawn with its fill "
                         "colour",
                         qPrintable(textureId), qPrintable(object->typeName()), qPrintable(object->id().toString()));
        }
        if (!m_cachedTextureImage.isNull()) {
            m_renderable->fillMode = 3;
            if (m_renderable->image.cacheKey() != m_cachedTextureImage.cacheKey())
                m_renderable->setImage(m_cachedTextureImage);
            m_renderable->fillOpacity = style.fillOpacity.get();
            return;
        }
    }
    if (fillType == 2) {
        const FillGradient gradient = fillGradientFromJson(style.fillGradient.get());
        if (!gradient.stops.isEmpty()) {
            const QImage raster = renderGradientImage(gradient);
            if (!raster.isNull()) {
                m_renderable->fillMode = 3;
                m_renderable->setImage(raster);
                m_renderable->fillOpacity = style.fillOpacity.get();
                return;
            }
        }
    }
    m_renderable->fillColor = shownInk(effectiveFillColor(object));
    m_renderable->fillMode = 1;
    m_renderable->fillOpacity = style.fillOpacity.get();
}

} // namespace Vorn
