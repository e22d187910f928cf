#include "render2d/AssetInstanceViewProvider.h"

#include "view3d/assets/MeshSoupCache.h"

#include "diagnostics/PerfCounters.h"
#include "render2d/DerivedRenderableId.h"
#include "render2d/ObjectOutline.h"
#include "render2d/PlacementTransform2D.h"
#include "render2d/ProjectedArt.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/SymbolOutline.h"
#include "render2d/ViewProviderStyle.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"

#include <QElapsedTimer>
#include <QTimer>

#include <limits>

namespace Vorn {

namespace {

bool assetInstanceSamePlacement(const SceneTransform &a, const SceneTransform &b)
{
    // Exact comparison: a NaN never matches.
    return a.location.z == b.location.z && a.rotation == b.rotation && a.scale == b.scale;
}

} // namespace

void writeProjPartLine(std::FILE *stream, const QString &label, int faces, int segments, bool drawable,
                       double minX, double minY, double maxX, double maxY)
{
    if (!stream)
        return;
    std::fprintf(stream, "[projpart] %-24s faces %5d  segs %5d  drawable %d  xy[%.1f,%.1f .. %.1f,%.1f]\n",
                 label.toUtf8().constData(), faces, segments, drawable ? 1 : 0, minX, minY, maxX, maxY);
}

AssetInstanceViewProvider::AssetInstanceViewProvider(DocumentObject *object, Scene2DRenderer *renderer,
                                                     QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    connect(MeshSoupCache::instance(), &MeshSoupCache::soupReady, this, &AssetInstanceViewProvider::onSoupReady);
    update2DRepresentation();
}

AssetInstanceViewProvider::~AssetInstanceViewProvider() = default;

AssetInstance *AssetInstanceViewProvider::assetInstance() const
{
    return qobject_cast<AssetInstance *>(object());
}

QPainterPath AssetInstanceViewProvider::fallbackSymbolPath(AssetInstance *)
{
    QPainterPath path;
    path.addRect(QRectF(-500.0, -500.0, 1000.0, 1000.0));
    path.moveTo(-500.0, -500.0);
    path.lineTo(500.0, 500.0);
    path.moveTo(500.0, -500.0);
    path.lineTo(-500.0, 500.0);
    return path;
}

QPainterPath AssetInstanceViewProvider::symbolPath(AssetInstance *object) const
{
    QPainterPath path;
    const Asset *asset = object ? object->symbolAsset() : nullptr;
    if (!asset)
        return path;
    QList<SymbolChildPath> children;
    collectSymbolChildren(asset->childObjectsAttribute().targets(), QTransform(), children);
    for (const SymbolChildPath &child : std::as_const(children))
        path.addPath(child.path);
    return path;
}

QPainterPath AssetInstanceViewProvider::symbolPathOrFallback(AssetInstance *object)
{
    if (object && object->effectiveRepresentation() == AssetInstance::RepresentationSymbol) {
        QPainterPath path = symbolPath(object);
        if (!path.isEmpty())
            return path;
    }
    return fallbackSymbolPath(object);
}

void AssetInstanceViewProvider::setDocumentStore(DocumentStore *store)
{
    if (store == documentStore())
        return;
    SceneObject2DViewProvider::setDocumentStore(store);
    if (AssetInstance *instance = assetInstance(); store && instance && instance->has3DRepresentation())
        update2DRepresentation();
}

void AssetInstanceViewProvider::deferredRefresh()
{
    m_refreshPending = false;
    m_inDeferredRefresh = true;
    SceneObject2DViewProvider::update2DRepresentation();
    m_inDeferredRefresh = false;
}

void AssetInstanceViewProvider::doUpdate2DRepresentation()
{
    QElapsedTimer timer;
    timer.start();
    AssetInstance *instance = assetInstance();
    if (!instance)
        return;
    const SceneTransform placement = instance->worldTransform();
    const QTransform transform = placementTransform2D(placement);
    if (tryTranslate(instance, transform, placement)) {
        perf::addTiming("vp.assetinstance.translate", timer.nsecsElapsed(), 1);
        return;
    }
    Document *document = instance->document();
    if (!m_inDeferredRefresh && document && document->hasOpenTransaction()) {
        if (m_refreshPending)
            return;
        m_refreshPending = true;
        QTimer::singleShot(0, this, &AssetInstanceViewProvider::deferredRefresh);
        return;
    }
    removeExtraRenderables();
    m_symbolPartsActive = false;
    m_projectedPartsActive = false;
    const int representation = instance->effectiveRepresentation();
    if (representation == AssetInstance::RepresentationSymbol)
        m_symbolPartsActive = buildSymbolParts(instance, transform);
    else if (representation == AssetInstance::RepresentationProjectedModel)
        m_projectedPartsActive = buildProjectedParts(instance);
    if (Renderable2D *r = primaryRenderable()) {
        if (!m_symbolPartsActive && !m_projectedPartsActive) {
            QPainterPath local;
            if (representation == AssetInstance::RepresentationSymbol)
                local = symbolPath(instance);
            if (local.isEmpty())
                local = fallbackSymbolPath(instance);
            r->setPath(transform.map(local));
        }
        r->hasSnapCenter = true;
        r->snapCenter = transform.map(QPointF(0.0, 0.0));
    }
    applyTheme();
    m_lastBuild.built = true;
    m_lastBuild.transform = transform;
    m_lastBuild.representation = representation;
    m_lastBuild.placement = placement;
    m_lastBuild.symbolAssetId = instance->symbolAssetLink().targetId();
    SceneObject *top = outermostSceneGroup(instance);
    m_lastBuild.topGroupId = top ? top->id() : UniqueId();
    perf::addTiming("vp.assetinstance.build", timer.nsecsElapsed(), 1);
}

bool AssetInstanceViewProvider::tryTranslate(AssetInstance *object, const QTransform &t,
                                             const SceneTransform &placement)
{
    Renderable2D *primary = primaryRenderable();
    if (!m_lastBuild.built || !primary)
        return false;
    Document *document = object->document();
    if (!document || !document->hasOpenTransaction())
        return false;
    const QTransform &cached = m_lastBuild.transform;
    if (!qFuzzyCompare(t.m11(), cached.m11()) || !qFuzzyCompare(t.m12(), cached.m12())
        || !qFuzzyCompare(t.m21(), cached.m21()) || !qFuzzyCompare(t.m22(), cached.m22()))
        return false;
    const double dx = t.dx() - cached.dx();
    const double dy = t.dy() - cached.dy();
    if (dx == 0.0 && dy == 0.0)
        return false;
    if (!assetInstanceSamePlacement(placement, m_lastBuild.placement))
        return false;
    if (object->effectiveRepresentation() != m_lastBuild.representation
        || object->symbolAssetLink().targetId() != m_lastBuild.symbolAssetId)
        return false;
    const QTransform shift = QTransform::fromTranslate(dx, dy);
    if (m_projectedPartsActive) {
        SceneObject *top = outermostSceneGroup(object);
        if (!top || top->id() != m_lastBuild.topGroupId)
            return false;
        for (PlacedArt &part : m_projectedParts) {
            part.offset.x += dx;
            part.offset.y += dy;
        }
        applyProjectedArt(object);
    } else if (m_symbolPartsActive && renderer()) {
        for (const UniqueId &id : std::as_const(m_extraRenderableIds)) {
            Renderable2D *piece = renderer()->getRenderable(id, false);
            if (!piece)
                return false;
            piece->setPath(shift.map(piece->path));
            renderer()->renderableChanged(id);
        }
        primary->setPath(shift.map(primary->path));
    } else {
        return false;
    }
    primary->hasSnapCenter = true;
    primary->snapCenter = t.map(QPointF(0.0, 0.0));
    m_lastBuild.transform = t;
    return true;
}

bool AssetInstanceViewProvider::buildSymbolParts(AssetInstance *object, const QTransform &t)
{
    Scene2DRenderer *r = renderer();
    Renderable2D *primary = primaryRenderable();
    const Asset *asset = object ? object->symbolAsset() : nullptr;
    if (!r || !primary || !asset)
        return false;
    QList<SymbolChildPath> children;
    collectSymbolChildren(asset->childObjectsAttribute().targets(), QTransform(), children);
    if (children.isEmpty())
        return false;
    QPainterPath all;
    for (qsizetype k = 0; k < children.size(); ++k) {
        const SymbolChildPath &child = children[k];
        const QPainterPath world = t.map(child.path);
        all.addPath(world);
        const UniqueId id = derivedRenderableId(objectId(), quint32(k + 1));
        Renderable2D *piece = r->getRenderable(id, true);
        if (!piece)
            continue;
        m_extraRenderableIds.append(id);
        piece->setPath(world);
        const StrokeFillAttributes &style = child.object->strokeFill();
        if (isClosedShapeObject(child.object)) {
            piece->fillMode = 1;
            piece->fillColor = shownInk(QColor::fromRgba(QRgb(style.fillColor.get())));
            piece->fillOpacity = style.fillOpacity.get();
        } else {
            piece->fillMode = 0;
        }
        piece->strokeColor = shownInk(QColor::fromRgba(QRgb(style.strokeColor.get())));
        piece->strokeEnabled = style.strokeWidth.get() > 0.0;
        piece->strokeWidth = strokeWidthPixels(style.strokeWidth.get());
        piece->strokeDash = strokeDashOf(style.strokeStyle.get());
        piece->noSnap = true;
        piece->noPick = true;
        piece->selected = false;
        piece->selectionOutlineHidden = true;
        piece->ownerId = objectId();
        r->renderableChanged(id);
    }
    primary->setPath(all);
    primary->fillMode = 0;
    primary->strokeEnabled = false;
    return true;
}

bool AssetInstanceViewProvider::buildProjectedParts(AssetInstance *object)
{
    m_projectedParts.clear();
    SceneObject *top = outermostSceneGroup(object);
    if (!top || top == object)
        return false;
    // A lighting device's parts hang below its rig: heights are mirrored.
    const bool mirrored = qobject_cast<LightingDevice *>(top) != nullptr;
    const QList<SceneObject3D *> parts = meshPartsOf(top);
    const bool debug = qEnvironmentVariableIsSet("VORN_PROJ_PART_DEBUG");
    m_awaitedSoupKeys.reset();
    DocumentAssetStore *assets = documentStore() ? &documentStore()->assetStore() : nullptr;
    bool any = false;
    for (SceneObject3D *part : parts) {
        const QString key = part->meshAssetIdAttribute().get();
        if (!key.isEmpty()) {
            if (!m_awaitedSoupKeys)
                m_awaitedSoupKeys.emplace();
            m_awaitedSoupKeys->insert(key);
        }
        const PlacedArt art = classifyMeshPart(part, assets, mirrored);
        const bool drawable = art.art && art.art->hasContent();
        if (debug) {
            double minX = 0, minY = 0, maxX = 0, maxY = 0;
            const int segments = art.art ? int(art.art->segments.size()) : -1;
            if (segments > 0) {
                ProjectedGeometry placed;
                QPainterPath scratch;
                buildProjectedArtGeometry(placed, scratch, art, ProjectedArtStyle());
                minX = minY = std::numeric_limits<double>::max();
                maxX = maxY = std::numeric_limits<double>::lowest();
                for (const ProjectedGeometry::Line &line : std::as_const(placed.lines)) {
                    for (const ProjectedVertex &v : {line.start, line.end}) {
                        minX = std::min(minX, double(v.x));
                        minY = std::min(minY, double(v.y));
                        maxX = std::max(maxX, double(v.x));
                        maxY = std::max(maxY, double(v.y));
                    }
                }
            }
            writeProjPartLine(stderr, part->label(), art.art ? int(art.art->fill.size() / 3) : -1, segments, drawable,
                              minX, minY, maxX, maxY);
        }
        if (!drawable)
            continue;
        m_projectedParts.append(art);
        // A part inside a truss member that is not the member's own mesh
        // gets the member's whole truss beside it.
        auto *member = qobject_cast<RigMemberObject *>(part->parentGroupLink().target());
        if (member && member->object3D() != part) {
            const PlacedArt truss = trussMemberArt(part, mirrored);
            if (truss.art && truss.art->hasContent())
                m_projectedParts.append(truss);
        }
        any = true;
    }
    m_projectionAttempted = true;
    return any;
}

void AssetInstanceViewProvider::applyProjectedArt(AssetInstance *object)
{
    Renderable2D *r = primaryRenderable();
    if (!r)
        return;
    if (m_projectedParts.isEmpty()) {
        r->projected.reset();
        r->fillMode = 0;
        r->strokeEnabled = false;
        r->setPath(QPainterPath());
        return;
    }
    const ProjectedArtStyle style = shownProjectedArtStyle(object, renderer() && renderer()->darkGround);
    auto geometry = std::make_shared<ProjectedGeometry>();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const PlacedArt &part : std::as_const(m_projectedParts))
        buildProjectedArtGeometry(*geometry, path, part, style);
    appendPipeTicks(*geometry, object ? qobject_cast<RigMemberObject *>(object->parentGroupLink().target()) : nullptr,
                 style);
    // The outline is the faces seen from above; the item reaches as far as
    // its lines too (a part whose faces all look down has only lines).
    QRectF reach = path.boundingRect();
    bool grown = !path.isEmpty();
    for (const ProjectedGeometry::Line &line : std::as_const(geometry->lines)) {
        for (const ProjectedVertex &v : {line.start, line.end}) {
            const QPointF point(v.x, v.y);
            reach = grown ? rectUnitedWithPoint(reach, point) : QRectF(point, QSizeF(0.0, 0.0));
            grown = true;
        }
    }
    r->projected = std::move(geometry);
    r->fillMode = 0;
    r->strokeEnabled = false;
    r->setPath(path);
    r->bounds = reach;
}

void AssetInstanceViewProvider::applyTheme()
{
    if (m_projectedPartsActive) {
        applyProjectedArt(assetInstance());
    } else if (m_symbolPartsActive) {
        if (Renderable2D *r = primaryRenderable()) {
            r->fillMode = 0;
            r->strokeEnabled = false;
            r->strokeWidth = 0.0;
        }
    } else {
        SceneObject2D *shape = sceneObject2D();
        applyStrokeStyle(shape);
        applyFillStyle(shape);
    }
}

void AssetInstanceViewProvider::onSoupReady(const QString &key)
{
    if (m_symbolPartsActive)
        return;
    if (m_projectionAttempted && !(m_awaitedSoupKeys && m_awaitedSoupKeys->contains(key)))
        return;
    if (AssetInstance *instance = assetInstance(); instance && instance->has3DRepresentation())
        update2DRepresentation();
}

} // namespace Vorn
