#include "ops/DataTagPlacement.h"

#include "ops/OperationStep.h"
#include "scene/data/Asset.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/DataTagQueries.h"
#include "scene/data/Document.h"
#include "scene/data/LeaderSettings.h"
#include "scene/data/TextObject.h"
#include "scene/data/Viewport.h"
#include "scene/data/ViewportProjection.h"

#include <QPolygonF>
#include <QRectF>

#include <cmath>
#include <numbers>

namespace Vorn::Ops {

namespace {

constexpr double kDataTagFollowTolerance = 1e-6;

void dataTagMigrateOldStyle(Document &document, Asset *style)
{
    if (style->dataTagStyleFormatAttribute().get() == 0)
        migrateDataTagStyle(&document, style);
}

double dataTagScale(const Viewport *viewport, double requested)
{
    if (viewport)
        return 1.0;
    return requested > 0.0 ? requested : 1.0;
}

bool dataTagPositive(const QRectF &rect)
{
    return rect.width() > 0.0 && rect.height() > 0.0;
}

// Whether the object's world origin, seen through the viewport, lies inside the
// viewport's crop (or frame when it has none).
bool dataTagShownInViewport(const Viewport *viewport, DocumentObject *object)
{
    auto *scene = qobject_cast<SceneObject *>(object);
    if (!scene)
        return false;
    const std::optional<QPointF> sheet = projectModelPointToSheet(viewport, scene->worldTransform().location);
    if (!sheet)
        return false;
    QList<QPointF> crop = viewportCropPolygon(viewport);
    QPolygonF outline = crop.isEmpty() ? QPolygonF(viewportFrameRect(viewport)) : QPolygonF(crop);
    return outline.containsPoint(viewport->mapFromScene(*sheet), Qt::OddEvenFill);
}

bool dataTagOverlapsAny(const QRectF &trial, const QList<QRectF> &occupied)
{
    for (const QRectF &occ : occupied) {
        if (trial.left() - 1.0 < occ.right() && trial.right() + 1.0 > occ.left() && trial.top() - 1.0 < occ.bottom()
            && trial.bottom() + 1.0 > occ.top())
            return true;
    }
    return false;
}

QList<QRectF> dataTagOccupied(Document &document, const TagAllRequest &request)
{
    QList<QRectF> occupied;
    auto add = [&occupied](const QRectF &rect) {
        if (dataTagPositive(rect))
            occupied.append(rect);
    };
    if (!request.viewport) {
        for (DocumentObject *target : request.targets) {
            if (auto *scene = qobject_cast<SceneObject *>(target))
                add(scene->boundingRect());
        }
    }
    for (const auto &object : document.objects()) {
        if (auto *tag = qobject_cast<DataTagInstance *>(object.get())) {
            if (request.viewport ? tag->viewportLink().target() == request.viewport
                                 : tag->viewportLink().targetId().isNull())
                add(tag->boundingRect());
        } else if (auto *text = qobject_cast<TextObject *>(object.get()); text && !request.viewport) {
            if (text->parentGroupLink().targetId().isNull() && text->parentAssetLink().targetId().isNull())
                add(text->boundingRect());
        }
    }
    return occupied;
}

// The first of the 40 trial offsets around `base` whose spot is free; `base`
// itself when none is.
glm::dvec3 dataTagFreeOffset(const DataTagInstance &tag, const glm::dvec3 &base, const QList<QRectF> &occupied)
{
    const QRectF rect = tag.boundingRect();
    const glm::dvec3 location = tag.localTransform().location;
    const double multipliers[] = {1.0, 1.5, 2.0, 2.75, 3.5};
    const double degrees[] = {0.0, 45.0, -45.0, 90.0, -90.0, 135.0, -135.0, 180.0};
    for (double m : multipliers) {
        for (double a : degrees) {
            const double radians = a * std::numbers::pi / 180.0;
            const double c = std::cos(radians);
            const double s = std::sin(radians);
            const glm::dvec3 offset(m * (base.x * c - base.y * s), m * (base.x * s + base.y * c), base.z);
            const glm::dvec3 p = tag.locationForOffset(offset);
            const QRectF trial = rect.translated(p.x - location.x, p.y - location.y);
            if (!dataTagOverlapsAny(trial, occupied))
                return offset;
        }
    }
    return base;
}

} // namespace

DataTagInstance *makeDataTagInstance(Document *document, Asset *style, DocumentObject *target, Viewport *viewport,
                                     int placement, double scale)
{
    if (!document)
        return nullptr;
    auto *tag = document->createObject<DataTagInstance>();
    if (style)
        tag->styleLink().set(style);
    if (target) {
        tag->targetObjectLink().set(target);
        if (viewport) {
            tag->viewportLink().set(viewport);
            tag->sourceObjectIdAttribute().set(target->id().toString());
        }
    } else if (viewport) {
        tag->viewportLink().set(viewport);
    }
    tag->attachmentValidAttribute().set(target != nullptr);
    tag->placementAttribute().set(placement);
    if (style) {
        writeLeaderSettings(tag->leader(), readLeaderSettings(style->tagLeader()));
        tag->textUprightAttribute().set(style->tagTextUprightAttribute().get());
    }
    tag->scaleAttribute().set(scale, scale, 1.0);
    return tag;
}

DataTagInstance *placeDataTag(Document *document, const PlaceDataTagRequest &request)
{
    if (!document || !isDataTagStyle(request.style))
        return nullptr;
    OperationStep step(*document, QStringLiteral("Place Data Tag"));
    dataTagMigrateOldStyle(*document, request.style);
    const double scale = dataTagScale(request.viewport, request.scale);
    DataTagInstance *tag = makeDataTagInstance(document, request.style, request.target, request.viewport,
                                               request.placement, scale);
    if (auto *scene = qobject_cast<SceneObject *>(request.target)) {
        const QPointF local = scene->mapFromScene(request.attachPoint);
        tag->attachLocalAttribute().set(local.x(), local.y(), 0.0);
    }
    if (request.placement == DataTagInstance::Offset) {
        tag->tagOffsetAttribute().set(request.style->tagDefaultOffsetAttribute().get());
    } else {
        tag->locationAttribute().set(request.tagPosition.x(), request.tagPosition.y(), 0.0);
        tag->setOffsetFromPoint(request.tagPosition);
    }
    tag->rebuild(document);
    tag->followTarget(kDataTagFollowTolerance);
    step.commit();
    return tag;
}

TagAllResult tagAll(Document *document, const TagAllRequest &request)
{
    TagAllResult result;
    if (!document || !isDataTagStyle(request.style))
        return result;

    QList<DocumentObject *> candidates;
    for (DocumentObject *object : request.targets) {
        if (!object)
            continue;
        if (!tagStyleAppliesTo(request.style, object)) {
            ++result.skippedFilter;
            continue;
        }
        bool tagged = false;
        for (DataTagInstance *existing : findDataTags(document, object, request.style)) {
            if (existing->viewportLink().target() == request.viewport) {
                tagged = true;
                break;
            }
        }
        if (tagged) {
            ++result.skippedExisting;
            continue;
        }
        if (request.viewport && !dataTagShownInViewport(request.viewport, object)) {
            ++result.skippedOutside;
            continue;
        }
        candidates.append(object);
    }
    if (candidates.isEmpty())
        return result;

    OperationStep step(*document, QStringLiteral("Tag All"));
    dataTagMigrateOldStyle(*document, request.style);
    QList<QRectF> occupied = dataTagOccupied(*document, request);
    const double scale = dataTagScale(request.viewport, request.scale);
    glm::dvec3 base = request.style->tagDefaultOffsetAttribute().get();
    if (base.x == 0.0 && base.y == 0.0)
        base = glm::dvec3(0.0, -60.0, 0.0);
    for (DocumentObject *candidate : candidates) {
        DataTagInstance *tag =
            makeDataTagInstance(document, request.style, candidate, request.viewport, request.placement, scale);
        tag->attachLocalAttribute().set(0.0, 0.0, 0.0);
        tag->tagOffsetAttribute().set(base);
        tag->rebuild(document);
        tag->followTarget(kDataTagFollowTolerance);
        const glm::dvec3 chosen = dataTagFreeOffset(*tag, base, occupied);
        if (chosen.x != base.x || chosen.y != base.y) {
            tag->tagOffsetAttribute().set(chosen);
            tag->followTarget(kDataTagFollowTolerance);
        }
        const QRectF finalRect = tag->boundingRect();
        if (dataTagPositive(finalRect))
            occupied.append(finalRect);
        ++result.created;
    }
    step.commit();
    return result;
}

} // namespace Vorn::Ops
