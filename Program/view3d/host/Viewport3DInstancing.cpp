// Viewport3D: repeated assets drawn through instance tables (placed copies
// of one asset with one block colour, then equal plain meshes), and the truss
// lacing drawn as instances of one cylinder.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/TextObject.h"
#include "view3d/scene/AssetInstanceTable.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QDebug>
#include <QSet>
#include <QTransform>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace Vorn {

namespace {

struct Viewport3DInstanceGroup
{
    Asset *asset = nullptr;
    QColor blockColor;
    QList<Actor *> actors;
};

// viewport3DInstanceRotation: the Euler angles (degrees) of the shortest
// rotation that turns +Y into the unit direction d.
QVector3D viewport3DInstanceRotation(const QVector3D &d)
{
    const QQuaternion q = QQuaternion::rotationTo(QVector3D(0.0f, 1.0f, 0.0f), d);
    return q.toEulerAngles();
}

} // namespace

AssetInstanceSlot &Viewport3D::instanceSlot(int k)
{
    while (instanceSlots.size() <= k) {
        AssetInstanceSlot slot;
        slot.opaque = new SceneGeometry3D;
        slot.blend = new SceneGeometry3D;
        slot.edges = new SceneGeometry3D;
        slot.table = new AssetInstanceTable;
        for (QObject *o : {static_cast<QObject *>(slot.opaque), static_cast<QObject *>(slot.blend),
                           static_cast<QObject *>(slot.edges), static_cast<QObject *>(slot.table)})
            o->setParent(this);
        instanceSlots.append(slot);
    }
    return instanceSlots[k];
}

QVariantMap Viewport3D::instanceSlotMap(const AssetInstanceSlot &slot)
{
    QVariantMap map;
    map.insert(QStringLiteral("opaque"), QVariant::fromValue<QObject *>(slot.opaque));
    map.insert(QStringLiteral("blend"), QVariant::fromValue<QObject *>(slot.blend));
    map.insert(QStringLiteral("edges"), QVariant::fromValue<QObject *>(slot.edges));
    map.insert(QStringLiteral("table"), QVariant::fromValue<QObject *>(slot.table));
    return map;
}

void Viewport3D::rebuildAssetInstanceGroups()
{
    suppressedActors.clear();
    suppressedMeshes.clear();
    if (!instancingEnabled || !document || !canvasView) {
        setInstancedChords({}, {});
        if (!assetInstanceGroupList.isEmpty()) {
            assetInstanceGroupList.clear();
            Q_EMIT assetInstanceGroupsChanged();
        }
        return;
    }
    Scene2DRenderer &renderer = canvasView->renderer;

    QHash<QPair<QString, qint32>, int> groupIndex;
    std::vector<Viewport3DInstanceGroup> groups;
    int actorCount = 0;
    for (Actor *actor : objectIndex().actors) {
        ++actorCount;
        auto *asset = qobject_cast<Asset *>(actor->assetDefLink().target());
        if (!asset || actor->parentGroupLink().target() || actor->blockColorInheritedAttribute().get())
            continue;
        const QPair<QString, qint32> key(asset->id().toString(), actor->blockColorAttribute().get());
        auto found = groupIndex.find(key);
        if (found == groupIndex.end()) {
            found = groupIndex.insert(key, int(groups.size()));
            Viewport3DInstanceGroup group;
            group.asset = asset;
            group.blockColor = QColor::fromRgba(QRgb(quint32(actor->blockColorAttribute().get())));
            groups.push_back(group);
        }
        groups[size_t(*found)].actors.append(actor);
    }
    const int candidateGroups = int(groups.size());
    std::stable_sort(groups.begin(), groups.end(), [](const Viewport3DInstanceGroup &a, const Viewport3DInstanceGroup &b) {
        return a.actors.size() > b.actors.size();
    });

    // The records of each prototype that may be instanced, collected once
    // (and not at all when no group has enough placements).
    QSet<UniqueId> prototypes;
    for (const Viewport3DInstanceGroup &group : groups) {
        if (int(prototypes.size()) >= maxGroups || group.actors.size() < minPlacements)
            break;
        prototypes.insert(group.actors.first()->id());
    }
    QHash<UniqueId, QList<Renderable2D *>> byOwner;
    if (!prototypes.isEmpty()) {
        for (const auto &[id, r] : renderer.renderables) {
            if (!r->ownerId.isNull() && prototypes.contains(r->ownerId))
                byOwner[r->ownerId].append(r);
        }
    }

    QVariantList newList;
    int k = 0;
    for (const Viewport3DInstanceGroup &group : groups) {
        if (k >= maxGroups || group.actors.size() < minPlacements)
            break;
        Actor *prototype = group.actors.first();
        QList<Renderable2D *> kept;
        bool drop = false;
        for (Renderable2D *r : byOwner.value(prototype->id())) {
            if (!r->isDrawable())
                continue;
            kept.append(r);
        }
        std::sort(kept.begin(), kept.end(), [](const Renderable2D *a, const Renderable2D *b) {
            return a->sequence < b->sequence;
        });
        if (kept.isEmpty())
            drop = true;
        const SceneTransform prototypeWorld = prototype->worldTransform();
        for (Renderable2D *r : std::as_const(kept)) {
            if (drop)
                break;
            if (r->textDocument || r->fillMode == 3) {
                drop = true;
                break;
            }
            SceneObject *object = sceneObjectForRenderable(r->id, *r);
            if (auto *flat = qobject_cast<SceneObject2D *>(object)) {
                if (qobject_cast<TextObject *>(flat) || flat->extrudeHeightAttribute().get() != 0.0
                    || prototypeWorld.rotation.x != 0.0 || prototypeWorld.rotation.y != 0.0)
                    drop = true;
            }
        }
        if (drop)
            continue;
        const double theta = prototypeWorld.rotation.z;
        QTransform plan(prototypeWorld.scale.x * std::cos(theta), prototypeWorld.scale.x * std::sin(theta),
                        -prototypeWorld.scale.y * std::sin(theta), prototypeWorld.scale.y * std::cos(theta),
                        prototypeWorld.location.x, prototypeWorld.location.y);
        bool invertible = false;
        const QTransform inverse = plan.inverted(&invertible);
        if (!invertible)
            continue;
        MeshBuffer3D opaque, blend, edges;
        for (Renderable2D *r : std::as_const(kept)) {
            const double o = r->effectiveOpacity();
            if (r->fillMode == 1 && !r->solidFill.indices.isEmpty() && r->fillColor.alpha() > 0
                && r->fillOpacity > 0.0) {
                QList<float> xy = r->solidFill.vertices;
                for (qsizetype i = 0; i + 1 < xy.size(); i += 2) {
                    const QPointF p = inverse.map(QPointF(xy[i], xy[i + 1]));
                    xy[i] = float(p.x());
                    xy[i + 1] = float(p.y());
                }
                const double a = r->fillColor.alphaF() * r->fillOpacity * o;
                (a >= 0.999 ? opaque : blend)
                    .addPolygonFill(xy, r->solidFill.indices, QPointF(0.0, 0.0), 0.0, r->fillColor, 1.0, a, 1.0);
            }
            if (r->strokeEnabled && r->strokeColor.alpha() > 0) {
                for (const QPolygonF &polygon : r->path.toSubpathPolygons()) {
                    QList<QPointF> points;
                    points.reserve(polygon.size());
                    for (const QPointF &p : polygon)
                        points.append(inverse.map(p));
                    edges.addPolyline(points, QPointF(0.0, 0.0), 0.0, float(r->strokeColor.redF()),
                                      float(r->strokeColor.greenF()), float(r->strokeColor.blueF()),
                                      float(o * r->strokeColor.alphaF()));
                }
            }
        }
        if (opaque.indices.empty() && blend.indices.empty() && edges.indices.empty())
            continue;
        std::vector<InstancePlacement3D> placements;
        placements.reserve(size_t(group.actors.size()));
        for (Actor *actor : group.actors) {
            const SceneTransform w = actor->worldTransform();
            InstancePlacement3D p;
            p.position = QVector3D(float(w.location.x - renderOrigin.x), float(w.location.z),
                                   float(w.location.y - renderOrigin.y));
            p.scale = QVector3D(float(w.scale.x), float(w.scale.z), float(w.scale.y));
            p.eulerRotation = QVector3D(0.0f, float(-w.rotation.z * 180.0 / std::numbers::pi), 0.0f);
            p.color = Qt::white;
            placements.push_back(p);
            suppressedActors.insert(actor->id());
        }
        AssetInstanceSlot &slot = instanceSlot(k);
        slot.meshKey.clear();
        uploadMeshBuffer3D(slot.opaque, opaque, false);
        uploadMeshBuffer3D(slot.blend, blend, false);
        uploadMeshBuffer3D(slot.edges, edges, true);
        slot.table->setInstances(placements);
        newList.append(instanceSlotMap(slot));
        ++k;
    }
    k = appendMeshInstanceGroups(k, newList);
    for (int i = k; i < instanceSlots.size(); ++i) {
        instanceSlots[i].meshKey.clear();
        instanceSlots[i].opaque->clearData();
        instanceSlots[i].blend->clearData();
        instanceSlots[i].edges->clearData();
        instanceSlots[i].table->setInstances({});
    }

    bool changed = newList.size() != assetInstanceGroupList.size();
    for (qsizetype i = 0; !changed && i < newList.size(); ++i) {
        const QVariantMap a = newList[i].toMap();
        const QVariantMap b = assetInstanceGroupList[i].toMap();
        for (const QString &key : {QStringLiteral("opaque"), QStringLiteral("blend"), QStringLiteral("edges"),
                                   QStringLiteral("table")}) {
            if (a.value(key).value<QObject *>() != b.value(key).value<QObject *>())
                changed = true;
        }
    }
    if (changed) {
        assetInstanceGroupList = newList;
        Q_EMIT assetInstanceGroupsChanged();
    }
    if (qEnvironmentVariableIntValue("VORN_3D_INSTANCING_DIAG") != 0) {
        qWarning().noquote().nospace() << "[instancing-diag] actors=" << actorCount
                                       << " candidateGroups=" << candidateGroups
                                       << " instancedGroups=" << assetInstanceGroupList.size()
                                       << " suppressedActors=" << suppressedActors.size() << " maxGroups=" << maxGroups
                                       << " minPlacements=" << minPlacements;
    }
}

void Viewport3D::rebuildRigBraceInstances()
{
    if (!rigBraceInstanceTableItem)
        return;
    if (!document || !canvasView) {
        rigBraceCache.clear();
        rigBraceInstanceTableItem->setInstances({});
        return;
    }
    Scene2DRenderer &renderer = canvasView->renderer;
    // Each member's rows are kept with what they were made from and made
    // again only when any of it changed; the table joins them in order.
    QHash<UniqueId, RigBraceRows> kept;
    kept.reserve(rigBraceCache.size());
    QByteArray table;
    bool translucent = false;
    qsizetype poses = 0;
    for (RigMemberObject *member : objectIndex().rigMembers) {
        // A member's kept rows hold while it is clean (applyObjectDirt drops
        // them otherwise); only its colour, which its drawing gives, is read
        // again.
        const auto cached = rigBraceCache.constFind(member->id());
        const bool clean = cached != rigBraceCache.constEnd();
        if (clean && !cached->truss)
            continue;
        if (!clean
            && (member->memberKind() != RigMemberKind::Truss || isExcluded(member) || !member->isVisibleInHierarchy())) {
            RigBraceRows skipped;
            skipped.truss = false;
            skipped.top = Viewport3DObjectDirt::topOf(member);
            kept.insert(member->id(), skipped);
            continue;
        }
        QColor colour(150, 150, 150);
        EquipmentObject *equipment = member->equipment();
        const Renderable2D *r = equipment ? renderer.getRenderable(equipment->id(), false) : nullptr;
        if (r) {
            const double o = r->effectiveOpacity();
            if (!r->visible || !(o > 0.0))
                continue;
            if (r->fillMode == 1 && !r->solidFill.indices.isEmpty() && r->fillColor.alpha() > 0
                && r->fillOpacity > 0.0)
                colour = r->fillColor;
            else if (hiddenLineMode())
                colour = Qt::white;
            else if (!r->strokeEnabled || r->strokeColor.alpha() == 0)
                colour = QColor(150, 150, 150);
            else
                colour = r->strokeColor;
            if (o < 0.999)
                colour.setAlphaF(float(colour.alphaF() * o));
        }
        RigBraceRows rows;
        rows.colour = colour.rgba64();
        if (clean && cached->colour == rows.colour) {
            rows = *cached;
        } else {
            std::vector<InstancePlacement3D> placements;
            for (const TrussBrace &brace : member->worldBraces()) {
                const glm::dvec3 d = brace.end - brace.start;
                const double length = glm::length(d);
                if (!(length >= 1e-6) || !(brace.radius >= 1e-6))
                    continue;
                const glm::dvec3 mid = (brace.start + brace.end) * 0.5;
                InstancePlacement3D p;
                p.position = QVector3D(float(mid.x - renderOrigin.x), float(mid.z), float(mid.y - renderOrigin.y));
                p.scale = QVector3D(float(2.0 * brace.radius / 100.0), float(length / 100.0),
                                    float(2.0 * brace.radius / 100.0));
                QVector3D dir(float(d.x), float(d.z), float(d.y));
                const float dl = dir.length();
                if (std::abs(dl - 1.0f) > 1e-5f)
                    dir = dl < 1e-5f ? QVector3D() : dir / dl;
                p.eulerRotation = viewport3DInstanceRotation(dir);
                p.color = colour;
                placements.push_back(p);
                rows.translucent = rows.translucent || float(p.color.alphaF()) < 0.999f;
            }
            rows.count = qsizetype(placements.size());
            rows.top = Viewport3DObjectDirt::topOf(member);
            rows.bytes = AssetInstanceTable::tableRows(placements);
        }
        table.append(rows.bytes);
        poses += rows.count;
        translucent = translucent || rows.translucent;
        kept.insert(member->id(), rows);
    }
    rigBraceCache = std::move(kept);
    if (translucent != rigBracesTranslucentValue) {
        rigBracesTranslucentValue = translucent;
        Q_EMIT rigBracesTranslucentChanged();
    }
    static const int diag = qEnvironmentVariableIntValue("VORN_3D_INSTANCING_DIAG");
    if (diag != 0)
        std::fprintf(stderr, "[instancing-diag] rigBraces poses=%lld translucent=%d\n", qint64(poses),
                     translucent ? 1 : 0);
    rigBraceInstanceTableItem->setTableRows(table);
}

} // namespace Vorn
