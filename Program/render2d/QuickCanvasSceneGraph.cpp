// Scene-graph side of QuickCanvasItem: eight batched geometry nodes for all
// fills and strokes (primary: the last full rebuild; secondary: renderables
// added since), plus one textured node per image renderable and one text node
// per text renderable (QuickCanvasTextNodes.cpp). Painter order is
// a depth baked into every vertex, so each node draws as one batch.
#include "render2d/BakeRules.h"
#include "render2d/QuickCanvasItem.h"

#include "render2d/BatchVertex.h"
#include "render2d/QuickCanvasMaterials.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/Tessellation.h"

#include <QQuickWindow>
#include <QtQuick/private/qquicktextnode_p.h>
#include <QSGClipNode>
#include <QSGGeometryNode>
#include <QSGTexture>
#include <QSGTextureMaterial>
#include <QSGTransformNode>
#include <QSet>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace Vorn {

namespace {

constexpr int kQuickSceneParallelFrom = 64;
constexpr int kQuickSceneMaxAppend = 2048;

bool quickSceneHasFill(const Renderable2D &r)
{
    return r.fillMode == 1 && !r.solidFill.indices.isEmpty();
}

bool quickSceneHasStroke(const Renderable2D &r)
{
    return r.strokeEnabled && !r.strokeMesh.indices.isEmpty();
}

// Opaque parts (class 0) and translucent ones (class 1) by the tiles' rule.
int quickSceneFillClass(const Renderable2D &r)
{
    return fillOpaque(r) ? 0 : 1;
}

int quickSceneStrokeClass(const Renderable2D &r)
{
    return strokeOpaque(r) ? 0 : 1;
}

int quickSceneFillVertexCount(const Renderable2D &r)
{
    return int(r.solidFill.vertices.size() / 2);
}

// QuickSceneArrays: the vertex and index arrays of the four node kinds,
// indexed by class (0 opaque, 1 translucent).
struct QuickSceneArrays
{
    std::vector<FillBatchVertex> fillVertices[2];
    std::vector<quint32> fillIndices[2];
    std::vector<QuickStrokeVertex> strokeVertices[2];
    std::vector<quint32> strokeIndices[2];
};

void quickSceneCopyIndices(const QList<quint32> &source, quint32 base, quint32 *out)
{
    for (qsizetype i = 0; i < source.size(); ++i)
        out[i] = source[i] + base;
}

// quickSceneAppend: appends one renderable's fill and stroke to the arrays of
// their classes (the secondary nodes' path).
void quickSceneAppend(const Renderable2D &r, float depth, QuickSceneArrays &arrays)
{
    if (quickSceneHasFill(r)) {
        const int c = quickSceneFillClass(r);
        auto &vertices = arrays.fillVertices[c];
        auto &indices = arrays.fillIndices[c];
        const size_t base = vertices.size();
        vertices.resize(base + size_t(quickSceneFillVertexCount(r)));
        QuickCanvasItem::writeFillVertices(r, depth, vertices.data() + base);
        const size_t indexBase = indices.size();
        indices.resize(indexBase + size_t(r.solidFill.indices.size()));
        quickSceneCopyIndices(r.solidFill.indices, quint32(base), indices.data() + indexBase);
    }
    if (quickSceneHasStroke(r)) {
        const int c = quickSceneStrokeClass(r);
        auto &vertices = arrays.strokeVertices[c];
        auto &indices = arrays.strokeIndices[c];
        const size_t base = vertices.size();
        vertices.resize(base + size_t(r.strokeMesh.vertices.size()));
        QuickCanvasItem::writeStrokeVertices(r, depth, vertices.data() + base);
        const size_t indexBase = indices.size();
        indices.resize(indexBase + size_t(r.strokeMesh.indices.size()));
        quickSceneCopyIndices(r.strokeMesh.indices, quint32(base), indices.data() + indexBase);
    }
}

// QuickSceneSlot: where one renderable of a full rebuild writes.
struct QuickSceneSlot
{
    int fillClass = -1;
    int fillVertexBase = 0;
    int fillIndexBase = 0;
    int strokeClass = -1;
    int strokeVertexBase = 0;
    int strokeIndexBase = 0;
    float depth = 0.5f;
};

// quickSceneNeedsClip: whether an image must be clipped to its outline; an
// outline that is just its bounding rectangle (within a tolerance) is not.
bool quickSceneNeedsClip(const Renderable2D &r)
{
    const QRectF &b = r.bounds;
    const int count = r.path.elementCount();
    if (r.hasImageQuad || r.path.isEmpty() || !(b.width() > 0.0) || !(b.height() > 0.0) || count <= 3)
        return false;
    if (count > 6)
        return true;
    const double tol = std::max(0.0001 * std::max(b.width(), b.height()), 0.001);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = r.path.elementAt(i);
        if (e.type == QPainterPath::CurveToElement)
            return true;
        const bool offX = std::abs(e.x - b.left()) > tol && std::abs(e.x - b.right()) > tol;
        const bool offY = std::abs(e.y - b.top()) > tol && std::abs(e.y - b.bottom()) > tol;
        if (offX || offY)
            return true;
    }
    return false;
}

QSGGeometryNode *quickSceneMakeNode(const QSGGeometry::AttributeSet &attributes, QSGMaterial *material)
{
    auto *node = new QSGGeometryNode;
    node->setGeometry(new QSGGeometry(attributes, 0, 0, QSGGeometry::UnsignedShortType));
    node->setMaterial(material);
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}

template <typename Vertex>
void quickSceneSetGeometry(QSGGeometryNode *node, const QSGGeometry::AttributeSet &attributes,
                           const std::vector<Vertex> &vertices, const std::vector<quint32> &indices)
{
    if (!node)
        return;
    QSGGeometry *geometry = nullptr;
    if (!vertices.empty() && !indices.empty()) {
        geometry = new QSGGeometry(attributes, int(vertices.size()), int(indices.size()), QSGGeometry::UnsignedIntType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        std::memcpy(geometry->vertexData(), vertices.data(), vertices.size() * sizeof(Vertex));
        std::memcpy(geometry->indexData(), indices.data(), indices.size() * sizeof(quint32));
    } else {
        geometry = new QSGGeometry(attributes, 0, 0, QSGGeometry::UnsignedShortType);
    }
    node->setGeometry(geometry);
    node->markDirty(QSGNode::DirtyGeometry);
}

} // namespace

void QuickCanvasItem::clearNodePointers()
{
    rootNode = nullptr;
    fillOpaque = strokeOpaque = fillTranslucent = strokeTranslucent = nullptr;
    fillOpaque2 = strokeOpaque2 = fillTranslucent2 = strokeTranslucent2 = nullptr;
    fillOpaqueMaterial = fillTranslucentMaterial = fillOpaqueMaterial2 = fillTranslucentMaterial2 = nullptr;
    strokeOpaqueMaterial = strokeTranslucentMaterial = strokeOpaqueMaterial2 = strokeTranslucentMaterial2 = nullptr;
}

QSGNode *QuickCanvasItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *root = static_cast<QSGTransformNode *>(oldNode);
    if (!root) {
        if (rootNode || fillOpaque)
            forgetSceneGraph();
        if (!renderer) {
            dropOverlayNodes();
            clearNodePointers();
            return nullptr;
        }
        root = new QSGTransformNode;
        rootNode = root;
        fillOpaqueMaterial = new QuickFillMaterial(true);
        strokeOpaqueMaterial = new QuickStrokeMaterial(true);
        fillTranslucentMaterial = new QuickFillMaterial(false);
        strokeTranslucentMaterial = new QuickStrokeMaterial(false);
        fillOpaqueMaterial2 = new QuickFillMaterial(true);
        strokeOpaqueMaterial2 = new QuickStrokeMaterial(true);
        fillTranslucentMaterial2 = new QuickFillMaterial(false);
        strokeTranslucentMaterial2 = new QuickStrokeMaterial(false);
        fillOpaque = quickSceneMakeNode(quickFillAttributes(), fillOpaqueMaterial);
        strokeOpaque = quickSceneMakeNode(quickStrokeAttributes(), strokeOpaqueMaterial);
        fillTranslucent = quickSceneMakeNode(quickFillAttributes(), fillTranslucentMaterial);
        strokeTranslucent = quickSceneMakeNode(quickStrokeAttributes(), strokeTranslucentMaterial);
        fillOpaque2 = quickSceneMakeNode(quickFillAttributes(), fillOpaqueMaterial2);
        strokeOpaque2 = quickSceneMakeNode(quickStrokeAttributes(), strokeOpaqueMaterial2);
        fillTranslucent2 = quickSceneMakeNode(quickFillAttributes(), fillTranslucentMaterial2);
        strokeTranslucent2 = quickSceneMakeNode(quickStrokeAttributes(), strokeTranslucentMaterial2);
        for (QSGGeometryNode *node : {fillOpaque, strokeOpaque, fillTranslucent, strokeTranslucent, fillOpaque2,
                                      strokeOpaque2, fillTranslucent2, strokeTranslucent2})
            root->appendChildNode(node);
        sceneDirty = true;
    } else if (!renderer) {
        dropOverlayNodes();
        delete root;
        clearNodePointers();
        return nullptr;
    }

    const QRectF visible = width() > 0.0 && height() > 0.0 ? camera.visibleWorldRect() : QRectF();
    bool overlaysInvalid = false;
    bool fullPathTaken = true;
    if (sceneDirty) {
        renderer->buildCpuGeometry(camera.zoom, visible);
        rebuildGeometry();
        overlaysInvalid = true;
    } else if (renderer->quickFullSync) {
        renderer->buildCpuGeometry(camera.zoom, visible);
        overlaysInvalid = renderer->quickMembershipChanged;
        if (renderer->quickMembershipChanged || !appendUnplaced())
            rebuildGeometry();
    } else if (contentDirty) {
        renderer->buildCpuGeometry(camera.zoom, visible);
        const std::vector<UniqueId> changed(renderer->quickChangedIds.begin(), renderer->quickChangedIds.end());
        if (refreshInPlace(changed)) {
            dropNodesOfIds(changed);
        } else {
            rebuildGeometry();
            dropOverlayNodes();
        }
        fullPathTaken = false;
    } else {
        fullPathTaken = false;
    }

    if (fullPathTaken || contentDirty) {
        if (overlaysInvalid)
            dropOverlayNodes();
        syncImageNodes(root);
        syncTextNodes(root);
        renderer->quickChangedIds.clear();
        renderer->quickFullSync = false;
        renderer->quickMembershipChanged = false;
        sceneDirty = false;
        contentDirty = false;
        if (placementsPending)
            QTimer::singleShot(0, this, [this] {
                if (placementsPending)
                    flushPendingPlacements();
            });
    }

    root->setMatrix(cameraMatrix());
    const float viewW = width() > 0.0 ? float(width()) : 1.0f;
    const float viewH = height() > 0.0 ? float(height()) : 1.0f;
    for (QuickStrokeMaterial *m :
         {strokeOpaqueMaterial, strokeTranslucentMaterial, strokeOpaqueMaterial2, strokeTranslucentMaterial2}) {
        m->viewportPx[0] = viewW;
        m->viewportPx[1] = viewH;
        m->zoom = float(camera.zoom);
    }
    for (QSGGeometryNode *node : {strokeOpaque, strokeTranslucent, strokeOpaque2, strokeTranslucent2})
        node->markDirty(QSGNode::DirtyMaterial);
    return root;
}

void QuickCanvasItem::rebuildGeometry()
{
    std::vector<Renderable2D *> order;
    order.reserve(renderer->renderables.size());
    for (const auto &entry : renderer->renderables) {
        if (entry.second->isDrawable())
            order.push_back(entry.second);
    }
    std::sort(order.begin(), order.end(), [](const Renderable2D *a, const Renderable2D *b) {
        if (a->z != b->z)
            return a->z < b->z;
        return a->sequence < b->sequence;
    });
    const int n = int(order.size());
    placedCount = n;
    placements.clear();
    pendingPlacements.clear();
    pendingPlacements.reserve(size_t(n));
    placementsPending = true;
    zList.resize(size_t(n));

    std::vector<QuickSceneSlot> slotList(static_cast<size_t>(n));
    int fillVertexTotal[2] = {0, 0};
    int fillIndexTotal[2] = {0, 0};
    int strokeVertexTotal[2] = {0, 0};
    int strokeIndexTotal[2] = {0, 0};
    for (int i = 0; i < n; ++i) {
        const Renderable2D &r = *order[size_t(i)];
        zList[size_t(i)] = r.z;
        QuickSceneSlot &slot = slotList[size_t(i)];
        slot.depth = 1.0f - (float(i) + 0.5f) / float(n);
        Placement placement;
        if (quickSceneHasFill(r)) {
            const int c = quickSceneFillClass(r);
            slot.fillClass = c;
            slot.fillVertexBase = fillVertexTotal[c];
            slot.fillIndexBase = fillIndexTotal[c];
            fillVertexTotal[c] += quickSceneFillVertexCount(r);
            fillIndexTotal[c] += int(r.solidFill.indices.size());
            placement.fillVertexCount = quickSceneFillVertexCount(r);
        }
        if (quickSceneHasStroke(r)) {
            const int c = quickSceneStrokeClass(r);
            slot.strokeClass = c;
            slot.strokeVertexBase = strokeVertexTotal[c];
            slot.strokeIndexBase = strokeIndexTotal[c];
            strokeVertexTotal[c] += int(r.strokeMesh.vertices.size());
            strokeIndexTotal[c] += int(r.strokeMesh.indices.size());
            placement.strokeVertexCount = int(r.strokeMesh.vertices.size());
        }
        if (slot.fillClass >= 0 || slot.strokeClass >= 0) {
            placement.id = r.id;
            placement.fillClass = slot.fillClass;
            placement.fillVertexBase = slot.fillVertexBase;
            placement.strokeClass = slot.strokeClass;
            placement.strokeVertexBase = slot.strokeVertexBase;
            placement.paintIndex = i;
            placement.z = r.z;
            pendingPlacements.push_back(placement);
        }
    }

    QuickSceneArrays arrays;
    for (int c = 0; c < 2; ++c) {
        arrays.fillVertices[c].resize(size_t(fillVertexTotal[c]));
        arrays.fillIndices[c].resize(size_t(fillIndexTotal[c]));
        arrays.strokeVertices[c].resize(size_t(strokeVertexTotal[c]));
        arrays.strokeIndices[c].resize(size_t(strokeIndexTotal[c]));
    }
    // Work items write disjoint ranges of the arrays, so they need no lock.
    const auto writeOne = [&order, &slotList, &arrays](int i) {
        const Renderable2D &r = *order[size_t(i)];
        const QuickSceneSlot &slot = slotList[size_t(i)];
        if (slot.fillClass >= 0) {
            const int c = slot.fillClass;
            writeFillVertices(r, slot.depth, arrays.fillVertices[c].data() + slot.fillVertexBase);
            quickSceneCopyIndices(r.solidFill.indices, quint32(slot.fillVertexBase),
                                  arrays.fillIndices[c].data() + slot.fillIndexBase);
        }
        if (slot.strokeClass >= 0) {
            const int c = slot.strokeClass;
            writeStrokeVertices(r, slot.depth, arrays.strokeVertices[c].data() + slot.strokeVertexBase);
            quickSceneCopyIndices(r.strokeMesh.indices, quint32(slot.strokeVertexBase),
                                  arrays.strokeIndices[c].data() + slot.strokeIndexBase);
        }
    };
    if (n < kQuickSceneParallelFrom) {
        for (int i = 0; i < n; ++i)
            writeOne(i);
    } else {
        std::vector<int> items(static_cast<size_t>(n));
        std::iota(items.begin(), items.end(), 0);
        QtConcurrent::blockingMap(items, [&writeOne](int i) { writeOne(i); });
    }

    setFillGeometry(fillOpaque, arrays.fillVertices[0], arrays.fillIndices[0]);
    setStrokeGeometry(strokeOpaque, arrays.strokeVertices[0], arrays.strokeIndices[0]);
    setFillGeometry(fillTranslucent, arrays.fillVertices[1], arrays.fillIndices[1]);
    setStrokeGeometry(strokeTranslucent, arrays.strokeVertices[1], arrays.strokeIndices[1]);
    setFillGeometry(fillOpaque2, {}, {});
    setStrokeGeometry(strokeOpaque2, {}, {});
    setFillGeometry(fillTranslucent2, {}, {});
    setStrokeGeometry(strokeTranslucent2, {}, {});
}

void QuickCanvasItem::writeFillVertices(const Renderable2D &r, float depth, FillBatchVertex *out)
{
    const float alpha = float(std::clamp(r.effectiveOpacity() * r.fillColor.alphaF() * r.fillOpacity, 0.0, 1.0));
    const float red = r.fillColor.redF();
    const float green = r.fillColor.greenF();
    const float blue = r.fillColor.blueF();
    const int count = quickSceneFillVertexCount(r);
    for (int i = 0; i < count; ++i)
        out[i] = FillBatchVertex{r.solidFill.vertices[2 * i], r.solidFill.vertices[2 * i + 1], depth, red, green,
                                 blue, alpha};
}

void QuickCanvasItem::writeStrokeVertices(const Renderable2D &r, float depth, QuickStrokeVertex *out)
{
    const float alpha = float(std::clamp(r.effectiveOpacity() * r.strokeColor.alphaF(), 0.0, 1.0));
    const float colour[4] = {r.strokeColor.redF(), r.strokeColor.greenF(), r.strokeColor.blueF(), alpha};
    const float halfWidth = float(r.strokeWidth * 0.5);
    const float dash = float(r.strokeDash);
    for (qsizetype i = 0; i < r.strokeMesh.vertices.size(); ++i) {
        QuickStrokeVertex &v = out[i];
        const StrokeVertex &s = r.strokeMesh.vertices[i];
        v.segA[0] = s.segA[0];
        v.segA[1] = s.segA[1];
        v.segB[0] = s.segB[0];
        v.segB[1] = s.segB[1];
        v.endSel = s.endSel;
        v.side = s.side;
        v.arc = s.arc;
        std::memcpy(v.vcolor, colour, sizeof(colour));
        v.vHalfWidthPx = halfWidth;
        v.vDepth = depth;
        v.vDash = dash;
    }
}

void QuickCanvasItem::setFillGeometry(QSGGeometryNode *node, const std::vector<FillBatchVertex> &vertices,
                                      const std::vector<quint32> &indices)
{
    quickSceneSetGeometry(node, quickFillAttributes(), vertices, indices);
}

void QuickCanvasItem::setStrokeGeometry(QSGGeometryNode *node, const std::vector<QuickStrokeVertex> &vertices,
                                        const std::vector<quint32> &indices)
{
    quickSceneSetGeometry(node, quickStrokeAttributes(), vertices, indices);
}

bool QuickCanvasItem::appendUnplaced()
{
    if (placementsPending)
        flushPendingPlacements();
    if (!fillOpaque2 || placedCount < 1 || zList.empty() || !renderer->quickChangedIds.empty())
        return false;
    std::vector<const Renderable2D *> added;
    for (const auto &entry : renderer->renderables) {
        const Renderable2D &r = *entry.second;
        if (r.isDrawable() && (quickSceneHasFill(r) || quickSceneHasStroke(r)) && !placements.contains(r.id)) {
            added.push_back(&r);
            if (int(added.size()) > kQuickSceneMaxAppend)
                return false;
        }
    }
    QuickSceneArrays arrays;
    for (const Renderable2D *r : added) {
        const auto k = std::lower_bound(zList.begin(), zList.end(), r->z) - zList.begin();
        quickSceneAppend(*r, 1.0f - float(k) / float(placedCount), arrays);
    }
    setFillGeometry(fillOpaque2, arrays.fillVertices[0], arrays.fillIndices[0]);
    setStrokeGeometry(strokeOpaque2, arrays.strokeVertices[0], arrays.strokeIndices[0]);
    setFillGeometry(fillTranslucent2, arrays.fillVertices[1], arrays.fillIndices[1]);
    setStrokeGeometry(strokeTranslucent2, arrays.strokeVertices[1], arrays.strokeIndices[1]);
    return true;
}

bool QuickCanvasItem::refreshInPlace(const std::vector<UniqueId> &ids)
{
    if (placementsPending)
        flushPendingPlacements();
    bool written[4] = {false, false, false, false}; // fill 0, fill 1, stroke 0, stroke 1
    QSGGeometryNode *nodes[4] = {fillOpaque, fillTranslucent, strokeOpaque, strokeTranslucent};
    for (const UniqueId &id : ids) {
        const Renderable2D *r = renderer->getRenderable(id, false);
        if (!r)
            return false;
        const bool hasFill = quickSceneHasFill(*r);
        const bool hasStroke = quickSceneHasStroke(*r);
        const auto found = placements.constFind(id);
        if (found == placements.constEnd()) {
            if (hasFill || hasStroke)
                return false;
            const auto z = imageZ.constFind(id);
            if (z != imageZ.constEnd() && *z != r->z)
                return false;
            continue;
        }
        const Placement &p = *found;
        if (!r->isDrawable() || r->z != p.z || hasFill != (p.fillClass >= 0) || hasStroke != (p.strokeClass >= 0))
            return false;
        const float depth = placedCount <= 0 ? 0.5f : 1.0f - (float(p.paintIndex) + 0.5f) / float(placedCount);
        if (hasFill) {
            if (quickSceneFillClass(*r) != p.fillClass || quickSceneFillVertexCount(*r) != p.fillVertexCount)
                return false;
            QSGGeometry *g = nodes[p.fillClass]->geometry();
            if (!g || p.fillVertexBase + p.fillVertexCount > g->vertexCount())
                return false;
            writeFillVertices(*r, depth, static_cast<FillBatchVertex *>(g->vertexData()) + p.fillVertexBase);
            written[p.fillClass] = true;
        }
        if (hasStroke) {
            if (quickSceneStrokeClass(*r) != p.strokeClass || int(r->strokeMesh.vertices.size()) != p.strokeVertexCount)
                return false;
            QSGGeometry *g = nodes[2 + p.strokeClass]->geometry();
            if (!g || p.strokeVertexBase + p.strokeVertexCount > g->vertexCount())
                return false;
            writeStrokeVertices(*r, depth, static_cast<QuickStrokeVertex *>(g->vertexData()) + p.strokeVertexBase);
            written[2 + p.strokeClass] = true;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (written[i])
            nodes[i]->markDirty(QSGNode::DirtyGeometry);
    }
    return true;
}

void QuickCanvasItem::syncImageNodes(QSGNode *root)
{
    QQuickWindow *w = window();
    if (!w || !root)
        return;
    QSet<UniqueId> seen;
    for (const auto &entry : renderer->renderables) {
        const Renderable2D &r = *entry.second;
        if (!r.isDrawable() || r.vectorText || r.fillMode != 3 || r.image.isNull())
            continue;
        seen.insert(r.id);
        if (imageNodes.contains(r.id))
            continue;
        QSGTexture *texture = w->createTextureFromImage(r.image, QQuickWindow::TextureHasAlphaChannel);
        if (!texture)
            continue;
        imageTextures.insert(r.id, texture);

        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4);
        geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
        const QRectF &b = r.bounds;
        const QPointF corners[4] = {
            r.hasImageQuad ? r.imageQuad[0] : b.topLeft(), r.hasImageQuad ? r.imageQuad[1] : b.topRight(),
            r.hasImageQuad ? r.imageQuad[2] : b.bottomLeft(), r.hasImageQuad ? r.imageQuad[3] : b.bottomRight()};
        const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
        QSGGeometry::TexturedPoint2D *points = geometry->vertexDataAsTexturedPoint2D();
        for (int i = 0; i < 4; ++i)
            points[i].set(float(corners[i].x()), float(corners[i].y()), uv[i][0], uv[i][1]);
        auto *material = new QSGTextureMaterial;
        material->setTexture(texture);
        material->setFiltering(QSGTexture::Linear);
        auto *node = new QSGGeometryNode;
        node->setGeometry(geometry);
        node->setMaterial(material);
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);

        QSGClipNode *clip = nullptr;
        if (quickSceneNeedsClip(r)) {
            const FillGeometry outline = triangulateFill(r.path);
            if (!outline.indices.isEmpty()) {
                auto *clipGeometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(),
                                                     int(outline.vertices.size() / 2), int(outline.indices.size()),
                                                     QSGGeometry::UnsignedIntType);
                clipGeometry->setDrawingMode(QSGGeometry::DrawTriangles);
                std::memcpy(clipGeometry->vertexData(), outline.vertices.constData(),
                            size_t(outline.vertices.size()) * sizeof(float));
                std::memcpy(clipGeometry->indexData(), outline.indices.constData(),
                            size_t(outline.indices.size()) * sizeof(quint32));
                clip = new QSGClipNode;
                clip->setIsRectangular(false);
                clip->setClipRect(b);
                clip->setGeometry(clipGeometry);
                clip->setFlag(QSGNode::OwnsGeometry);
                clip->appendChildNode(node);
                root->appendChildNode(clip);
                clipNodes.insert(r.id, clip);
            }
        }
        if (!clip)
            root->appendChildNode(node);
        imageNodes.insert(r.id, node);
        imageZ.insert(r.id, r.z);
    }
    std::vector<UniqueId> gone;
    for (auto it = imageNodes.constBegin(); it != imageNodes.constEnd(); ++it) {
        if (!seen.contains(it.key()))
            gone.push_back(it.key());
    }
    dropNodesOfIds(gone);
}

void QuickCanvasItem::dropNodesOfIds(const std::vector<UniqueId> &ids)
{
    // Deleting a node also detaches it from its parent; a clip node takes its
    // image child with it.
    for (const UniqueId &id : ids) {
        if (QSGClipNode *clip = clipNodes.take(id)) {
            delete clip;
            imageNodes.remove(id);
        } else if (QSGGeometryNode *node = imageNodes.take(id)) {
            delete node;
        }
        delete imageTextures.take(id);
        imageZ.remove(id);
        delete textNodes.take(id);
    }
}

void QuickCanvasItem::dropOverlayNodes()
{
    for (auto it = imageNodes.constBegin(); it != imageNodes.constEnd(); ++it) {
        if (!clipNodes.contains(it.key()))
            delete it.value();
    }
    qDeleteAll(clipNodes);
    qDeleteAll(imageTextures);
    qDeleteAll(textNodes);
    textNodes.clear();
    imageNodes.clear();
    clipNodes.clear();
    imageTextures.clear();
    imageZ.clear();
}

void QuickCanvasItem::forgetSceneGraph()
{
    imageNodes.clear();
    clipNodes.clear();
    textNodes.clear();
    imageZ.clear();
    qDeleteAll(imageTextures);
    imageTextures.clear();
    placements.clear();
    pendingPlacements.clear();
    zList.clear();
    placementsPending = false;
    sceneDirty = true;
    clearNodePointers();
}

void QuickCanvasItem::flushPendingPlacements()
{
    placements.reserve(qsizetype(placements.size() + pendingPlacements.size()));
    for (const Placement &p : pendingPlacements) {
        if (!placements.contains(p.id))
            placements.insert(p.id, p);
    }
    std::vector<Placement>().swap(pendingPlacements);
    placementsPending = false;
}

} // namespace Vorn
