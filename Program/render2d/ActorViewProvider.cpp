#include "render2d/ActorViewProvider.h"

#include "diagnostics/PerfCounters.h"
#include "render2d/CategoryFilter.h"
#include "render2d/DerivedRenderableId.h"
#include "render2d/PlacementTransform2D.h"
#include "render2d/PublishedDocumentStore.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/SymbolFlattening.h"
#include "render2d/SymbolOutline.h"
#include "render2d/ViewProviderZOrder.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/SceneGroup.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"

#include <QSet>
#include <QTimer>

namespace Vorn {

namespace {

QSet<UniqueId> &actorPendingAssetIds()
{
    static QSet<UniqueId> pending;
    return pending;
}

void actorWatchWalk(const std::vector<DocumentObject *> &children, int level, QList<Asset *> &listed)
{
    if (level >= kSymbolMaxLevels)
        return;
    for (DocumentObject *child : children) {
        if (!child)
            continue;
        if (auto *nested = qobject_cast<Actor *>(child)) {
            auto *asset = qobject_cast<Asset *>(nested->assetDefLink().target());
            if (asset && !listed.contains(asset)) {
                listed.append(asset);
                actorWatchWalk(asset->childObjectsAttribute().targets(), level + 1, listed);
            }
        } else if (auto *group = qobject_cast<SceneGroup *>(child)) {
            actorWatchWalk(group->childrenLinks().targets(), level + 1, listed);
        }
    }
}

} // namespace

QHash<UniqueId, SymbolItemList> &ActorViewProvider::symbolCache()
{
    static QHash<UniqueId, SymbolItemList> cache;
    return cache;
}

QHash<QString, QImage> &ActorViewProvider::textureCache()
{
    static QHash<QString, QImage> cache;
    return cache;
}

void ActorViewProvider::clearSymbolCaches()
{
    symbolCache().clear();
    textureCache().clear();
}

ActorViewProvider::ActorViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : ViewProvider(object, parent)
    , m_store(publishedDocumentStore())
{
    setRenderer(renderer);
    if (this->renderer() && object)
        update2DRepresentation();
}

ActorViewProvider::~ActorViewProvider()
{
    for (const QMetaObject::Connection &c : std::as_const(m_assetConnections))
        QObject::disconnect(c);
    for (const QMetaObject::Connection &c : std::as_const(m_categoryConnections))
        QObject::disconnect(c);
    removeItemRenderables();
    if (Scene2DRenderer *r = renderer(); r && !objectId().isNull()) {
        const UniqueId proxy = objectId();
        r->removeRenderable(proxy);
    }
}

Actor *ActorViewProvider::actor() const
{
    return qobject_cast<Actor *>(object());
}

void ActorViewProvider::setDocumentStore(DocumentStore *store)
{
    if (store == m_store)
        return;
    m_store = store;
    update2DRepresentation();
}

void ActorViewProvider::update2DRepresentation()
{
    if (!renderer() || !object())
        return;
    watchAssets();
    rebuild();
    connectCategorySources();
    refreshZOrderAndVisibility();
    renderer()->renderableChanged(objectId());
}

void ActorViewProvider::watchAssets()
{
    for (const QMetaObject::Connection &c : std::as_const(m_assetConnections))
        QObject::disconnect(c);
    m_assetConnections.clear();
    Actor *a = actor();
    auto *asset = a ? qobject_cast<Asset *>(a->assetDefLink().target()) : nullptr;
    if (!asset)
        return;
    QList<Asset *> listed{asset};
    actorWatchWalk(asset->childObjectsAttribute().targets(), 0, listed);
    for (Asset *watched : std::as_const(listed))
        m_assetConnections.append(
            connect(watched, &DocumentObject::objectChanged, this, &ActorViewProvider::onAssetChanged));
}

void ActorViewProvider::removeItemRenderables()
{
    const QList<UniqueId> ids = std::exchange(m_itemIds, {});
    if (Scene2DRenderer *r = renderer())
        for (const UniqueId &id : ids)
            r->removeRenderable(UniqueId(id));
}

QImage ActorViewProvider::textureImage(const QString &textureId) const
{
    QHash<QString, QImage> &cache = textureCache();
    const auto found = cache.constFind(textureId);
    if (found != cache.constEnd())
        return found.value();
    if (!m_store)
        return {};
    const std::shared_ptr<LibraryAsset> asset = m_store->assetStore().asset(textureId);
    const auto *image = dynamic_cast<const ImageAsset *>(asset.get());
    QImage decoded;
    if (!image || !decoded.loadFromData(image->data()))
        return {};
    decoded = decoded.convertToFormat(QImage::Format_RGBA8888);
    cache.insert(textureId, decoded);
    return decoded;
}

void ActorViewProvider::rebuild()
{
    Scene2DRenderer *r = renderer();
    Actor *a = actor();
    if (!r || !a)
        return;
    SymbolItemList items;
    const auto *asset = qobject_cast<const Asset *>(a->assetDefLink().target());
    if (asset) {
        QHash<UniqueId, SymbolItemList> &cache = symbolCache();
        const auto found = cache.constFind(asset->id());
        if (found != cache.constEnd()) {
            items = found.value();
        } else {
            items = std::make_shared<const QList<SymbolItem>>(flattenSymbol(asset));
            cache.insert(asset->id(), items);
            perf::addCount("vp.actor.flatten", 1);
        }
    }
    const qsizetype count = items ? items->size() : 0;
    if (count != m_itemIds.size())
        removeItemRenderables();

    const QTransform actorTransform = worldTransform2D(a);
    const QColor blockColor = QColor::fromRgba(QRgb(a->blockColorAttribute().get()));
    QRectF unionBounds;
    bool anyPiece = false;
    QList<UniqueId> ids;
    ids.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        const SymbolItem &item = items->at(k);
        const QTransform combined = item.transform * actorTransform;
        const UniqueId id = derivedRenderableId(objectId(), quint32(k + 1));
        Renderable2D *piece = r->getRenderable(id, true);
        if (!piece)
            continue;
        ids.append(id);
        piece->hasImageQuad = false;
        piece->imagePick = false;
        QPainterPath path;
        if (!item.isImage) {
            path = combined.map(item.path);
            piece->setPath(path);
            switch (item.fillKind) {
            case SymbolItem::Gradient:
                piece->fillMode = 3;
                piece->setImage(item.fillImage);
                piece->fillOpacity = item.fillOpacity;
                break;
            case SymbolItem::Texture: {
                const QImage texture = textureImage(item.textureId);
                if (!texture.isNull()) {
                    piece->fillMode = 3;
                    if (piece->image.cacheKey() != texture.cacheKey())
                        piece->setImage(texture);
                } else {
                    piece->fillMode = 1;
                    piece->fillColor = shownInk(item.fillColor);
                }
                piece->fillOpacity = item.fillOpacity;
                break;
            }
            case SymbolItem::Solid:
                piece->fillMode = 1;
                piece->fillColor = shownInk(item.fillColor);
                piece->fillOpacity = item.fillOpacity;
                break;
            default:
                piece->fillMode = 0;
                break;
            }
            piece->strokeEnabled = item.strokeEnabled;
            piece->strokeWidth = item.strokeWidth;
            piece->strokeDash = item.strokeDash;
            piece->strokeColor = shownInk(item.strokeUsesBlockColor ? blockColor : item.strokeColor);
        } else {
            path.addRect(item.imageRect);
            path = combined.map(path);
            piece->setPath(path);
            piece->fillMode = 3;
            if (piece->image.cacheKey() != item.image.cacheKey())
                piece->setImage(item.image);
            piece->fillOpacity = item.fillOpacity;
            piece->hasImageQuad = true;
            const QRectF &rect = item.imageRect;
            piece->imageQuad[0] = combined.map(rect.topLeft());
            piece->imageQuad[1] = combined.map(rect.topRight());
            piece->imageQuad[2] = combined.map(rect.bottomLeft());
            piece->imageQuad[3] = combined.map(rect.bottomRight());
            piece->imagePick = !item.imageOpaque;
            piece->strokeEnabled = false;
        }
        if (!path.isEmpty()) {
            unionBounds = anyPiece ? unionBounds.united(path.boundingRect()) : path.boundingRect();
            anyPiece = true;
        }
        piece->selected = false;
        piece->selectionOutlineHidden = true;
        piece->noSnap = true;
        piece->noPick = true;
        piece->picksAsOwner = true;
        piece->ownerId = objectId();
        r->renderableChanged(id);
    }
    m_itemIds = ids;

    if (Renderable2D *proxy = r->getRenderable(objectId(), true)) {
        QRectF box = unionBounds;
        if (!anyPiece) {
            const glm::dvec3 &location = a->worldTransform().location;
            box = QRectF(location.x - 50.0, location.y - 50.0, 100.0, 100.0);
        }
        QPainterPath path;
        path.addRect(box);
        proxy->setPath(path);
        proxy->strokeEnabled = false;
        proxy->strokeColor = QColor(0, 0, 0, 0);
        proxy->fillMode = 0;
        proxy->noSnap = false;
        proxy->noPick = false;
        proxy->selected = m_selected && !m_selectionOutlineHidden;
        proxy->selectionOutlineHidden = m_selectionOutlineHidden;
    }
}

void ActorViewProvider::connectCategorySources()
{
    for (const QMetaObject::Connection &c : std::as_const(m_categoryConnections))
        QObject::disconnect(c);
    m_categoryConnections.clear();
    for (DocumentObject *source : categoryWatchList(object()))
        m_categoryConnections.append(connect(source, &DocumentObject::objectChanged, this,
                                             &ActorViewProvider::refreshZOrderAndVisibility));
}

void ActorViewProvider::writeZ()
{
    Scene2DRenderer *r = renderer();
    if (!r)
        return;
    const double z = m_zBase + m_zOffset;
    const qint64 band = zBandOf(z);
    auto apply = [&](const UniqueId &id) {
        if (Renderable2D *rec = r->getRenderable(id, false)) {
            rec->z = z;
            rec->zBand = band;
        }
    };
    apply(objectId());
    for (const UniqueId &id : std::as_const(m_itemIds))
        apply(id);
}

void ActorViewProvider::refreshZOrderAndVisibility()
{
    connectCategorySources();
    m_zBase = zOrderValueOf(actor());
    Scene2DRenderer *r = renderer();
    if (!r) {
        applyVisibility();
        return;
    }
    writeZ();
    applyVisibility();
    if (object())
        r->renderableChanged(objectId());
    for (const UniqueId &id : std::as_const(m_itemIds))
        r->renderableChanged(id);
}

void ActorViewProvider::applyVisibility()
{
    Scene2DRenderer *r = renderer();
    Actor *a = actor();
    if (!r || !a)
        return;
    const double opacity = m_opacityOverride >= 0.0 ? m_opacityOverride : categoryFilterOpacity(a);
    const bool visible = opacity > 0.0 && a->isVisibleInHierarchy();
    auto apply = [&](const UniqueId &id) {
        if (Renderable2D *rec = r->getRenderable(id, false)) {
            rec->visible = visible;
            rec->opacity = opacity;
        }
    };
    apply(objectId());
    for (const UniqueId &id : std::as_const(m_itemIds))
        apply(id);
}

void ActorViewProvider::setOpacityOverride(double opacity)
{
    m_opacityOverride = opacity;
    applyVisibility();
}

void ActorViewProvider::refreshVisibility()
{
    applyVisibility();
}

void ActorViewProvider::setZOffset(double offset)
{
    if (offset == m_zOffset)
        return;
    m_zOffset = offset;
    if (renderer() && object())
        writeZ();
}

void ActorViewProvider::setSelected(bool selected)
{
    m_selected = selected;
    if (Renderable2D *proxy = renderer() ? renderer()->getRenderable(objectId(), false) : nullptr)
        proxy->selected = selected && !m_selectionOutlineHidden;
}

void ActorViewProvider::setSelectionOutlineHidden(bool hidden)
{
    m_selectionOutlineHidden = hidden;
    if (Renderable2D *proxy = renderer() ? renderer()->getRenderable(objectId(), false) : nullptr) {
        proxy->selectionOutlineHidden = hidden;
        proxy->selected = m_selected && !hidden;
    }
}

void ActorViewProvider::setHighlighted(bool) {}

void ActorViewProvider::onAssetChanged()
{
    Actor *a = actor();
    auto *asset = a ? qobject_cast<Asset *>(a->assetDefLink().target()) : nullptr;
    if (asset) {
        const UniqueId id = asset->id();
        QSet<UniqueId> &pending = actorPendingAssetIds();
        if (!pending.contains(id)) {
            symbolCache().remove(id);
            pending.insert(id);
            QTimer::singleShot(0, [id] { actorPendingAssetIds().remove(id); });
        }
    }
    update2DRepresentation();
}

} // namespace Vorn
