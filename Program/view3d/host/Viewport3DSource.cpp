// Viewport3DSource: the hidden 3D view of 3D sheet viewports: their pictures,
// their hidden-line art and the completed-scope snapshot of what they show.

#include "view3d/host/Viewport3DSource.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/Viewport.h"
#include "view3d/assets/MeshLineArt.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/host/ViewportPick3D.h"
#include "view3d/scene/RenderableBake.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

struct ScopeContribution
{
    UniqueId id;
    QList<QPointF> points;
    QJsonObject json;
};

SceneObject *viewport3DSourceTopLevel(SceneObject *object)
{
    SceneObject *current = object;
    for (int i = 0; i < 64 && current; ++i) {
        auto *parent = qobject_cast<SceneObject *>(current->parentGroupLink().target());
        if (!parent)
            break;
        current = parent;
    }
    return current;
}

QJsonArray viewport3DSourcePoints(const QList<QPointF> &points)
{
    QJsonArray out;
    for (const QPointF &p : points)
        out.append(QJsonArray{p.x(), p.y()});
    return out;
}

} // namespace

PaperCamera PaperCamera::fromViewport(const Viewport *viewport)
{
    PaperCamera camera;
    if (!viewport)
        return camera;
    camera.target = viewport->cameraTargetAttribute().get();
    camera.perspective =
        viewport->projectionAttribute().get().compare(QStringLiteral("perspective"), Qt::CaseInsensitive) == 0;
    const double y = viewport->cameraYawAttribute().get() * std::numbers::pi / 180.0;
    const double p = viewport->cameraPitchAttribute().get() * std::numbers::pi / 180.0;
    camera.right = {std::cos(y), 0.0, -std::sin(y)};
    camera.up = {std::sin(y) * std::sin(p), std::cos(p), std::cos(y) * std::sin(p)};
    camera.back = {std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
    const double d = viewport->cameraDistanceAttribute().get();
    camera.distance = d > 1e-9 ? d : 100000.0;
    const QRectF frame = viewport->frameRect();
    camera.width = std::max(frame.width(), 1e-9);
    camera.height = std::max(frame.height(), 1e-9);
    camera.aspect = camera.width / camera.height;
    return camera;
}

void projectToPaper(const PaperCamera &camera, const std::vector<glm::dvec3> &points, QList<QPointF> &out)
{
    for (const glm::dvec3 &q : points) {
        const glm::dvec3 v(q.x - camera.target.x, q.z - camera.target.z, q.y - camera.target.y);
        double x = 0.0, y = 0.0;
        if (!camera.perspective) {
            const double s = camera.height / (0.828 * camera.distance);
            x = s * glm::dot(camera.right, v);
            y = -s * glm::dot(camera.up, v);
        } else {
            const double depth = camera.distance - glm::dot(camera.back, v);
            if (!(depth > 1e-9))
                continue;
            const double k = 0.5 * camera.height / (depth * 0.414213562373095);
            x = k * glm::dot(camera.right, v);
            y = -k * glm::dot(camera.up, v);
        }
        if (!(std::abs(x) < 1e20) || !(std::abs(y) < 1e20))
            continue;
        out.append(QPointF(x, y));
    }
}

QHash<QString, double> parseVisibilityFactors(const QString &text)
{
    QHash<QString, double> table;
    if (text.isEmpty())
        return table;
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
    if (!json.isObject())
        return table;
    const QJsonObject object = json.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        table.insert(it.key(), it.value().isDouble() ? it.value().toDouble() : 1.0);
    return table;
}

double visibilityFactor(const DocumentObject *target, const QHash<QString, double> &table)
{
    if (!target)
        return 1.0;
    return table.value(target->id().toString(), 1.0);
}

ViewportLineArt projectViewportLineArt(Viewport3D *view, Viewport *viewport)
{
    ViewportLineArt result;
    if (!view || !viewport) {
        result.message = QStringLiteral("no backend / viewport");
        return result;
    }
    const Viewport3DBakeCache &cache = view->bakeCacheRef();
    if (!view->hiddenLineMode() || !cache.pushedOnce) {
        result.message = QStringLiteral("backend not in hidden-line mode / no bake");
        return result;
    }
    const PaperCamera camera = PaperCamera::fromViewport(viewport);
    const RenderOrigin origin = view->renderOriginValue();
    QList<const Viewport3DBakeEntry *> entries;
    for (const auto &[id, entry] : cache.renderableEntries)
        entries.append(&entry);
    for (const auto &[id, mesh] : cache.meshEntries)
        entries.append(&mesh.entry);

    const auto projectEntry = [camera, origin](const Viewport3DBakeEntry *entry) {
        ViewportLineArt art;
        const auto addSegment = [&](const glm::dvec3 &a, const glm::dvec3 &b, const QColor &color, float weight) {
            QList<QPointF> points;
            projectToPaper(camera, {a, b}, points);
            if (points.size() == 2) {
                art.segments.append(QLineF(points[0], points[1]));
                art.colors.append(color);
                art.weights.append(weight);
            }
        };
        const std::vector<float> &v = entry->edges.vertices;
        const auto world = [&](size_t vertex) {
            const size_t at = vertex * MeshBuffer3D::kFloatsPerVertex;
            return glm::dvec3(double(v[at]) + origin.x, double(v[at + 2]) + origin.y, double(v[at + 1]));
        };
        const auto colorOf = [&](size_t vertex) {
            const size_t at = vertex * MeshBuffer3D::kFloatsPerVertex;
            return QColor::fromRgbF(v[at + 6], v[at + 7], v[at + 8], v[at + 9]);
        };
        for (size_t i = 0; i + 1 < entry->edges.indices.size(); i += 2)
            addSegment(world(entry->edges.indices[i]), world(entry->edges.indices[i + 1]),
                       colorOf(entry->edges.indices[i]), 1.0f);
        for (const HlPart &part : entry->hlParts) {
            const Viewport3DHlAssetArt *hl = part.placement.art.get();
            if (!hl || !hl->topology)
                continue;
            QColor color = part.color;
            color.setAlphaF(std::clamp(color.alphaF() * part.opacity, 0.0, 1.0));
            const float weight = float(part.strokeWidthPx);
            const glm::dmat4 &m = part.placement.matrix;
            const glm::dmat3 linear(m);
            for (const HlEdge &e : hl->edges) {
                const glm::dvec3 a(m * glm::dvec4(hl->topology->positions[e.a], 1.0));
                const glm::dvec3 b(m * glm::dvec4(hl->topology->positions[e.b], 1.0));
                if (e.smooth) {
                    if (part.skipSmooth || e.face0 < 0 || e.face1 < 0)
                        continue;
                    const glm::dvec3 mid = (a + b) * 0.5;
                    const glm::dvec3 renderMid(mid.x - camera.target.x, mid.z - camera.target.z, mid.y - camera.target.y);
                    glm::dvec3 eye = camera.perspective ? renderMid - camera.back * camera.distance : -camera.back;
                    const auto facing = [&](std::int32_t face) {
                        const glm::dvec3 n = linear * hl->topology->faceNormals[size_t(face)] * part.placement.normalScale;
                        return glm::dot(glm::dvec3(n.x, n.z, n.y), eye);
                    };
                    if ((facing(e.face0) < 0.0) == (facing(e.face1) < 0.0))
                        continue;
                }
                addSegment(a, b, color, weight);
            }
        }
        return art;
    };
    const QList<ViewportLineArt> parts = QtConcurrent::blockingMapped<QList<ViewportLineArt>>(
        QThreadPool::globalInstance(), entries, projectEntry);
    for (const ViewportLineArt &part : parts) {
        result.segments.append(part.segments);
        result.colors.append(part.colors);
        result.weights.append(part.weights);
    }
    result.ok = true;
    return result;
}

Viewport3DSource::Viewport3DSource(QObject *parent)
    : QObject(parent)
    , view(new Viewport3D(nullptr))
{
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->hide();
    installViewportPick3D();
}

Viewport3DSource::~Viewport3DSource()
{
    delete view;
    view = nullptr;
}

void Viewport3DSource::setCanvasView(QObject *newView)
{
    if (newView == canvasView)
        return;
    canvasView = newView;
    if (view)
        view->setCanvasView(qobject_cast<Canvas2DView *>(newView));
}

void Viewport3DSource::setDocument(Document *document)
{
    if (!view)
        return;
    view->setDocument(document);
    if (!document)
        view->setDocumentStore(nullptr);
}

void Viewport3DSource::setDocumentStore(DocumentStore *store)
{
    if (view)
        view->setDocumentStore(store);
}

QSet<UniqueId> Viewport3DSource::hiddenObjectIds(Viewport *viewport) const
{
    QSet<UniqueId> hidden;
    Document *document = view ? view->attachedDocument() : nullptr;
    if (!viewport || !document)
        return hidden;
    const QHash<QString, double> layers = parseVisibilityFactors(viewport->designLayerVisibilityAttribute().get());
    const QHash<QString, double> types = parseVisibilityFactors(viewport->objectTypeVisibilityAttribute().get());
    const QHash<QString, double> departments = parseVisibilityFactors(viewport->departmentVisibilityAttribute().get());
    if (layers.isEmpty() && types.isEmpty() && departments.isEmpty())
        return hidden;
    for (const auto &owned : document->objects()) {
        auto *object = qobject_cast<SceneObject *>(owned.get());
        if (!object || object->parentAssetLink().target() || object->parentGroupLink().target())
            continue;
        double f = layers.isEmpty() ? 1.0 : visibilityFactor(object->designLayerLink().target(), layers);
        if (!types.isEmpty())
            f *= visibilityFactor(object->objectTypeLink().target(), types);
        if (!departments.isEmpty())
            f *= visibilityFactor(object->departmentLink().target(), departments);
        if (f <= 0.0)
            hidden.insert(object->id());
    }
    return hidden;
}

QImage Viewport3DSource::renderImage(Viewport *viewport, const QSize &size)
{
    if (!view || !viewport || size.width() <= 0 || size.height() <= 0)
        return {};
    view->setCaptureMode(true);
    view->excludedObjectIds = std::make_shared<const QSet<UniqueId>>(hiddenObjectIds(viewport));
    view->forceRebuildNow();
    const bool ortho =
        viewport->projectionAttribute().get().compare(QStringLiteral("perspective"), Qt::CaseInsensitive) != 0;
    view->restoreCamera(viewport->cameraYawAttribute().get(), viewport->cameraPitchAttribute().get(),
                        viewport->cameraDistanceAttribute().get(), viewport->cameraTargetAttribute().get(), ortho);
    QImage image = view->grabHeadless(size, nullptr);
    view->setCaptureMode(false);
    view->excludedObjectIds.reset();
    if (image.isNull())
        return image;
    image.convertTo(QImage::Format_RGBA8888_Premultiplied);
    image.convertTo(QImage::Format_RGBA8888);
    return image;
}

ViewportLineArt Viewport3DSource::computeLineArt(Viewport *viewport)
{
    ViewportLineArt result;
    if (!view || !viewport) {
        result.message = QStringLiteral("no backend / viewport");
        return result;
    }
    if (!view->attachedDocument()) {
        result.message = QStringLiteral("no document");
        return result;
    }
    view->excludedObjectIds = std::make_shared<const QSet<UniqueId>>(hiddenObjectIds(viewport));
    view->forceRebuildNow();
    result = projectViewportLineArt(view, viewport);
    view->excludedObjectIds.reset();
    return result;
}

ViewportScopeSnapshot Viewport3DSource::computeScopeSnapshot(Viewport *viewport)
{
    ViewportScopeSnapshot snapshot;
    auto *canvas = qobject_cast<Canvas2DView *>(canvasView);
    Document *document = view ? view->attachedDocument() : nullptr;
    if (!viewport || !view || !canvas || !document || !canvas->canvas)
        return snapshot;
    const PaperCamera camera = PaperCamera::fromViewport(viewport);

    QSet<UniqueId> scope;
    for (const auto &owned : document->objects()) {
        auto *object = qobject_cast<SceneObject *>(owned.get());
        if (object && !object->parentAssetLink().target() && !object->parentGroupLink().target()
            && canvas->canvas->containsChild(object))
            scope.insert(object->id());
    }
    QHash<UniqueId, QList<ScopeContribution>> contributions;
    for (const auto &[key, r] : canvas->renderer.renderables) {
        if (!r->visible || !(r->effectiveOpacity() > 0.0) || r->path.isEmpty())
            continue;
        auto *object = qobject_cast<SceneObject *>(document->findObject(r->ownerId.isNull() ? key : r->ownerId));
        if (!object)
            continue;
        SceneObject *top = viewport3DSourceTopLevel(object);
        if (!top || !scope.contains(top->id()))
            continue;
        double z = 0.0, e = 0.0;
        if (auto *flat = qobject_cast<SceneObject2D *>(object)) {
            z = object->worldTransform().location.z;
            e = flat->extrudeHeightAttribute().get();
        }
        std::vector<glm::dvec3> points;
        for (const QPolygonF &polygon : r->path.toSubpathPolygons()) {
            for (const QPointF &p : polygon) {
                points.emplace_back(p.x(), p.y(), z);
                if (e > 0.0)
                    points.emplace_back(p.x(), p.y(), z + e);
            }
        }
        ScopeContribution contribution;
        contribution.id = key;
        projectToPaper(camera, points, contribution.points);
        if (contribution.points.isEmpty())
            continue;
        contribution.json.insert(QStringLiteral("id"), key.toString());
        contribution.json.insert(QStringLiteral("projectedFootprint"), viewport3DSourcePoints(contribution.points));
        contribution.json.insert(QStringLiteral("pick"), QStringLiteral("camera-ray"));
        contributions[top->id()].append(contribution);
    }
    for (const auto &owned : document->objects()) {
        auto *object = qobject_cast<SceneObject *>(owned.get());
        if (!object || !(qobject_cast<SceneObject3D *>(object) || qobject_cast<EquipmentObject *>(object)))
            continue;
        SceneObject *top = viewport3DSourceTopLevel(object);
        if (!top || !scope.contains(top->id()))
            continue;
        const QRectF rect = object->boundingRect();
        if (!(rect.width() > 0.0) || !(rect.height() > 0.0))
            continue;
        const double z0 = object->worldTransform().location.z;
        const double z1 = z0 + std::max(rect.height(), 1.0);
        std::vector<glm::dvec3> points;
        for (double z : {z0, z1}) {
            for (double x : {rect.x(), rect.x() + rect.width()}) {
                points.emplace_back(x, rect.y(), z);
                points.emplace_back(x, rect.y() + rect.height(), z);
            }
        }
        ScopeContribution contribution;
        contribution.id = object->id();
        projectToPaper(camera, points, contribution.points);
        if (contribution.points.isEmpty())
            continue;
        contribution.json.insert(QStringLiteral("id"), object->id().toString());
        contribution.json.insert(QStringLiteral("meshInstance"), true);
        contribution.json.insert(QStringLiteral("pick"), QStringLiteral("camera-ray"));
        contributions[top->id()].append(contribution);
    }
    const QRectF frame = viewport->frameRect();
    for (auto it = contributions.begin(); it != contributions.end(); ++it) {
        ViewportScopeRecord record;
        record.objectId = it.key();
        record.ownerId = it.key();
        record.instanceId = it.key();
        record.sourceContainerId = canvas->canvas->id();
        const QList<ScopeContribution> &list = it.value();
        if (list.first().json.value(QStringLiteral("meshInstance")).toBool()) {
            record.featureId = QStringLiteral("SceneObject3D");
        } else if (DocumentObject *top = document->findObject(it.key())) {
            record.featureId = top->typeName();
        }
        QJsonArray ids;
        QJsonArray geometry;
        QRectF bounds;
        bool first = true;
        for (const ScopeContribution &c : list) {
            ids.append(c.id.toString());
            geometry.append(c.json);
            for (const QPointF &p : c.points) {
                record.footprint.append(p);
                if (first) {
                    bounds = QRectF(p, QSizeF(0.0, 0.0));
                    first = false;
                } else {
                    bounds.setLeft(std::min(bounds.left(), p.x()));
                    bounds.setTop(std::min(bounds.top(), p.y()));
                    bounds.setRight(std::max(bounds.right(), p.x()));
                    bounds.setBottom(std::max(bounds.bottom(), p.y()));
                }
            }
        }
        if (record.footprint.isEmpty())
            continue;
        const QRectF grown = bounds.normalized().adjusted(-1.0, -1.0, 1.0, 1.0);
        const QRectF overlap = grown.intersected(frame);
        if (!(overlap.width() > 0.0) || !(overlap.height() > 0.0))
            continue;
        QJsonObject contributors;
        contributors.insert(QStringLiteral("renderables"), ids);
        contributors.insert(QStringLiteral("geometry"), geometry);
        QJsonObject metadata;
        metadata.insert(QStringLiteral("contributors"), contributors);
        metadata.insert(QStringLiteral("cameraMapping"), QStringLiteral("paperToCameraRay"));
        record.metadata = QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact));
        snapshot.records.append(record);
    }
    snapshot.version = 3;
    snapshot.sourceKind = QStringLiteral("3d");
    snapshot.projection = viewport->projectionAttribute().get();
    snapshot.cameraRevision = viewport->cameraRevisionAttribute().get();
    snapshot.cropRevision = viewport->cropRevisionAttribute().get();
    std::sort(snapshot.records.begin(), snapshot.records.end(),
              [](const ViewportScopeRecord &a, const ViewportScopeRecord &b) { return a.objectId < b.objectId; });
    return snapshot;
}

} // namespace Vorn
