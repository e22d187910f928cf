#include "view3d/scene/RenderableBake.h"

#include "render2d/Renderable2D.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/CompositeObject.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SphereObject.h"
#include "scene/data/TextObject.h"
#include "view3d/scene/HiddenLineBake.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QVector3D>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

bool renderableBakeGroupHoldsMesh(const SceneGroup *group, int depth)
{
    if (!group || depth > 16)
        return false;
    for (DocumentObject *child : group->childrenLinks().targets()) {
        if (qobject_cast<SceneObject3D *>(child))
            return true;
        if (renderableBakeGroupHoldsMesh(qobject_cast<SceneGroup *>(child), depth + 1))
            return true;
    }
    return false;
}

bool renderableBakeImageUsable(const QImage &image)
{
    return !image.isNull() && image.width() >= 3 && image.height() >= 3;
}

QVariantMap renderableBakeQuadMap(const glm::vec3 corners[4], const QString &key, double opacity, qint64 rev)
{
    QVariantMap map;
    map.insert(QStringLiteral("tl"), QVector3D(corners[0].x, corners[0].y, corners[0].z));
    map.insert(QStringLiteral("tr"), QVector3D(corners[1].x, corners[1].y, corners[1].z));
    map.insert(QStringLiteral("bl"), QVector3D(corners[2].x, corners[2].y, corners[2].z));
    map.insert(QStringLiteral("br"), QVector3D(corners[3].x, corners[3].y, corners[3].z));
    map.insert(QStringLiteral("key"), key);
    map.insert(QStringLiteral("opacity"), opacity);
    map.insert(QStringLiteral("rev"), rev);
    return map;
}

// renderableBakeLifted: the four plan corners at the elevation (flat) or
// through the tilted plane, lifted by `lift` along the plane's normal.
void renderableBakeLifted(const QPointF plan[4], const Viewport3DBakeSettings &settings, double z, double lift,
                          const TiltedPlane *plane, glm::vec3 out[4])
{
    for (int i = 0; i < 4; ++i) {
        if (plane)
            out[i] = toRenderPoint(plane->worldPoint(plan[i], lift), settings.origin);
        else
            out[i] = toRenderPoint(glm::dvec3(plan[i].x(), plan[i].y(), z + lift), settings.origin);
    }
}

// renderableBakeAssign: the quad corners c1..c4 to tl, tr, bl, br: the
// stored order when tilted, the rows swapped when flat.
void renderableBakeAssign(const glm::vec3 c[4], bool flatOrder, glm::vec3 out[4])
{
    if (flatOrder) {
        out[0] = c[2];
        out[1] = c[3];
        out[2] = c[0];
        out[3] = c[1];
    } else {
        for (int i = 0; i < 4; ++i)
            out[i] = c[i];
    }
}

void renderableBakeStoreQuad(Viewport3DBakeEntry &entry, const UniqueId &keyId, const QImage &image,
                             const glm::vec3 corners[4], double opacity)
{
    const QString key = keyId.toString();
    entry.textQuad = renderableBakeQuadMap(corners, key, opacity, image.cacheKey());
    entry.textImage = image;
    entry.textKey = key;
    entry.hasTextQuad = true;
}

void renderableBakeSphere(const Viewport3DBakeSettings &settings, const Renderable2D &r, double z, double o,
                          Viewport3DBakeEntry &entry)
{
    const QRectF b = r.bounds;
    const double radius = std::max(b.width(), b.height()) / 2.0;
    if (!(radius > 1e-9))
        return;
    double a = r.fillColor.alphaF() * r.fillOpacity * o;
    MeshBuffer3D *bucket = &entry.fillsOpaque;
    if (a < 0.999) {
        bucket = &entry.fillsBlend;
        a = std::max(a, 0.05);
    }
    const double cx = b.x() + b.width() / 2.0 - settings.origin.x;
    const double cy = z + radius;
    const double cz = b.y() + b.height() / 2.0 - settings.origin.y;
    const std::uint32_t base = bucket->vertexCount();
    for (int k = 0; k <= 12; ++k) {
        const double phi = double(k) * std::numbers::pi / 12.0;
        for (int j = 0; j <= 18; ++j) {
            const double theta = double(j) * 2.0 * std::numbers::pi / 18.0;
            const double nx = std::sin(phi) * std::cos(theta);
            const double ny = std::cos(phi);
            const double nz = std::sin(phi) * std::sin(theta);
            const double s = 0.55 + 0.45 * std::max(0.0, 0.37 * nx + 0.76 * ny + 0.53 * nz);
            bucket->addVertex(float(cx + radius * nx), float(cy + radius * ny), float(cz + radius * nz), float(nx),
                              float(ny), float(nz), float(r.fillColor.redF() * s), float(r.fillColor.greenF() * s),
                              float(r.fillColor.blueF() * s), float(a));
        }
    }
    for (int k = 0; k < 12; ++k) {
        for (int j = 0; j < 18; ++j) {
            const std::uint32_t i0 = base + std::uint32_t(k * 19 + j);
            const std::uint32_t i1 = i0 + 1;
            const std::uint32_t i2 = i0 + 19;
            const std::uint32_t i3 = i2 + 1;
            bucket->indices.insert(bucket->indices.end(), {i0, i1, i2, i1, i3, i2});
        }
    }
    entry.box[1] = float(z + radius);
    entry.box[4] = float(radius);
}

QColor renderableBakeDarker(const QColor &c)
{
    return c.darker(140);
}

} // namespace

double testExtrudeHeight()
{
    static const double height = [] {
        bool ok = false;
        const double v = qEnvironmentVariable("VORN_3D_TEST_EXTRUDE").toDouble(&ok);
        return ok && std::isfinite(v) ? v : 0.0;
    }();
    return height;
}

SceneObject *sceneObjectForRenderable(const Document *document, const UniqueId &keyId, const Renderable2D &r)
{
    if (!document)
        return nullptr;
    if (auto *object = qobject_cast<SceneObject *>(document->findObject(keyId)))
        return object;
    if (!r.ownerId.isNull())
        return qobject_cast<SceneObject *>(document->findObject(r.ownerId));
    return nullptr;
}

SceneObject3D *meshChildOf(const SceneObject *object)
{
    if (!object)
        return nullptr;
    auto *composite = qobject_cast<ComputedGeometryObject *>(object->parentGroupLink().target());
    SceneObject3D *child = composite ? composite->object3D() : nullptr;
    return child && !child->meshVerticesAttribute().get().empty() ? child : nullptr;
}

bool isRenderableRepresentedIn3D(const SceneObject *object)
{
    if (!object)
        return false;
    if (qobject_cast<const SceneObject3D *>(object))
        return true;
    const auto *instance = qobject_cast<const AssetInstance *>(object);
    if (instance && !instance->model3DAssetIdAttribute().get().isEmpty())
        return true;
    if (meshChildOf(object))
        return true;
    auto *group = qobject_cast<SceneGroup *>(object->parentGroupLink().target());
    if (group && (qobject_cast<CompositeObject *>(group) || instance))
        return renderableBakeGroupHoldsMesh(group, 0);
    return false;
}

void meshChildLook(const Viewport3DBakeSettings &settings, const Renderable2D &r, const SceneObject3D &child,
                   QColor *fill, QColor *edge, double *creaseAngle)
{
    const bool hasTriangulation = !r.solidFill.indices.isEmpty() && r.solidFill.vertices.size() >= 6;
    const bool drawableFill = r.fillMode == 1 && hasTriangulation && r.fillColor.alpha() >= 1 && r.fillOpacity > 0.0;
    const bool hasStroke = r.strokeEnabled && r.strokeColor.alpha() > 0;
    if (drawableFill) {
        *fill = r.fillColor;
        *edge = hasStroke ? r.strokeColor : renderableBakeDarker(*fill);
    } else if (settings.hiddenLine()) {
        *fill = Qt::white;
        *edge = hasStroke ? r.strokeColor : QColor(Qt::black);
    } else if (!r.strokeEnabled) {
        *fill = QColor(150, 150, 150);
        *edge = renderableBakeDarker(*fill);
    } else {
        *fill = r.strokeColor.alpha() > 0 ? r.strokeColor : QColor(150, 150, 150);
        fill->setAlpha(255);
        *edge = hasStroke ? r.strokeColor : renderableBakeDarker(*fill);
    }
    *creaseAngle = qobject_cast<RigMemberObject *>(child.parentGroupLink().target()) ? 35.0 : 0.0;
}

bool renderableIsText(const Document *document, const UniqueId &keyId, const Renderable2D &r)
{
    return r.textDocument || qobject_cast<TextObject *>(sceneObjectForRenderable(document, keyId, r));
}

bool renderableInRange(const Renderable2D &r)
{
    const QRectF b = r.bounds;
    const double values[4] = {b.x(), b.y(), b.x() + b.width(), b.y() + b.height()};
    return std::all_of(std::begin(values), std::end(values),
                       [](double v) { return std::isfinite(v) && std::abs(v) <= 1e12; });
}

QImage renderTextDocumentImage(const Renderable2D &r)
{
    if (!r.textDocument)
        return {};
    const QSizeF size = r.textDocument->size();
    if (!(size.width() > 1e-6) || !(size.height() > 1e-6))
        return {};
    const double scale = 512.0 / std::max(size.width(), size.height());
    QImage image(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    QAbstractTextDocumentLayout::PaintContext context;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        context.palette.setColor(group, QPalette::Text, r.textColor);
    context.cursorPosition = -1;
    r.textDocument->documentLayout()->draw(&painter, context);
    return image;
}

void bakeRenderable3D(const Viewport3DBakeSettings &settings, const Document *document, const UniqueId &keyId,
                      const Renderable2D &r, Viewport3DBakeEntry &entry)
{
    const double o = r.effectiveOpacity();
    SceneObject *object = sceneObjectForRenderable(document, keyId, r);
    double z = 0.0;
    double h = 0.0;
    bool represented = false;
    SceneObject3D *child = nullptr;
    TiltedPlane plane;
    bool tilted = false;
    if (object) {
        const SceneTransform world = object->worldTransform();
        z = world.location.z;
        if (!std::isfinite(z))
            z = 0.0;
        if (auto *flat = qobject_cast<SceneObject2D *>(object))
            h = flat->extrudeHeightAttribute().get();
        if (!std::isfinite(h))
            h = 0.0;
        represented = isRenderableRepresentedIn3D(object);
        child = meshChildOf(object);
        if (world.rotation.x != 0.0 || world.rotation.y != 0.0) {
            QTransform planTransform;
            planTransform.translate(world.location.x, world.location.y);
            planTransform.rotateRadians(world.rotation.z);
            planTransform.scale(world.scale.x, world.scale.y);
            bool invertible = false;
            const QTransform inverse = planTransform.inverted(&invertible);
            if (invertible) {
                tilted = true;
                plane.matrix = object->worldMatrix();
                plane.planToLocal = inverse;
                glm::dvec3 n(plane.matrix[2]);
                const double length = glm::length(n);
                plane.normal = length > 1e-12 ? n / length : glm::dvec3(0.0, 0.0, 1.0);
            }
        }
    }
    if (h == 0.0 && testExtrudeHeight() != 0.0)
        h = testExtrudeHeight();

    const QRectF b = r.bounds;
    entry.box[0] = float(b.x() + b.width() / 2.0 - settings.origin.x);
    entry.box[1] = float(z + h / 2.0);
    entry.box[2] = float(b.y() + b.height() / 2.0 - settings.origin.y);
    entry.box[3] = float(b.width() / 2.0);
    entry.box[4] = float(std::abs(h) / 2.0);
    entry.box[5] = float(b.height() / 2.0);

    const TiltedPlane *tiltedPlane = tilted ? &plane : nullptr;
    const QPointF origin(settings.origin.x, settings.origin.y);
    const bool hiddenLine = settings.hiddenLine();
    const bool hasStroke = r.strokeEnabled && r.strokeColor.alpha() > 0;

    // 4. Text: a textured quad one unit above the elevation.
    if (renderableIsText(document, keyId, r)) {
        QImage image;
        QPointF corners[4];
        bool haveCorners = false;
        if (renderableBakeImageUsable(r.image) && r.hasImageQuad) {
            image = r.image;
            for (int i = 0; i < 4; ++i)
                corners[i] = r.imageQuad[i];
            haveCorners = true;
        } else if (r.textDocument) {
            const QSizeF size = r.textDocument->size();
            if (size.width() > 1e-6 && size.height() > 1e-6) {
                const QTransform &t = r.textTransform;
                corners[0] = t.map(QPointF(0.0, 0.0));
                corners[1] = t.map(QPointF(size.width(), 0.0));
                corners[2] = t.map(QPointF(0.0, size.height()));
                corners[3] = t.map(QPointF(size.width(), size.height()));
                image = renderableBakeImageUsable(r.image) ? r.image : renderTextDocumentImage(r);
                haveCorners = true;
            }
        }
        if (haveCorners && !image.isNull()) {
            glm::vec3 lifted[4], assigned[4];
            renderableBakeLifted(corners, settings, z, 1.0, tiltedPlane, lifted);
            renderableBakeAssign(lifted, !tilted, assigned);
            renderableBakeStoreQuad(entry, keyId, image, assigned, o);
        }
        if (child) {
            const QColor edge = hasStroke ? r.strokeColor : QColor(Qt::black);
            const QColor fill = hiddenLine ? QColor(Qt::white) : QColor(200, 200, 205);
            bakeSceneMesh3D(settings, child, fill, edge, r.strokeWidth, o, entry, 0.0);
        }
        return;
    }

    // 5. Sphere.
    if (qobject_cast<SphereObject *>(object)) {
        renderableBakeSphere(settings, r, z, o, entry);
        return;
    }

    const bool pathKind = r.fillMode != 3;
    const bool hasTriangulation = !r.solidFill.indices.isEmpty() && r.solidFill.vertices.size() >= 6;
    const QList<QPolygonF> polygons = r.path.toSubpathPolygons();

    // 6. Hidden-line prism of an extruded shape.
    if (hiddenLine && !represented && h != 0.0 && pathKind && !tilted && hasTriangulation && r.fillMode == 1) {
        std::vector<glm::dvec3> soup;
        const QList<float> &xy = r.solidFill.vertices;
        const QList<quint32> &tri = r.solidFill.indices;
        const qsizetype points = xy.size() / 2;
        soup.reserve(size_t(tri.size()) * 2 + 64);
        for (qsizetype t = 0; t + 2 < tri.size(); t += 3) {
            if (qsizetype(tri[t]) >= points || qsizetype(tri[t + 1]) >= points || qsizetype(tri[t + 2]) >= points)
                continue;
            for (int k = 0; k < 3; ++k)
                soup.emplace_back(xy[2 * tri[t + k]], xy[2 * tri[t + k] + 1], z + h);
            for (int k = 2; k >= 0; --k)
                soup.emplace_back(xy[2 * tri[t + k]], xy[2 * tri[t + k] + 1], z);
        }
        for (const QPolygonF &polygon : polygons) {
            for (qsizetype i = 0; i < polygon.size(); ++i) {
                const QPointF pi = polygon[i];
                const QPointF pj = polygon[(i + 1) % polygon.size()];
                soup.emplace_back(pi.x(), pi.y(), z);
                soup.emplace_back(pj.x(), pj.y(), z);
                soup.emplace_back(pi.x(), pi.y(), z + h);
                soup.emplace_back(pi.x(), pi.y(), z + h);
                soup.emplace_back(pj.x(), pj.y(), z);
                soup.emplace_back(pj.x(), pj.y(), z + h);
            }
        }
        QColor fill = r.fillColor;
        fill.setAlphaF(float(std::clamp(r.fillColor.alphaF() * r.fillOpacity, 0.0, 1.0)));
        const QColor edge = r.strokeEnabled ? r.strokeColor : QColor(Qt::transparent);
        bakeHiddenLineSoup(settings, soup, 10.0, fill, edge, r.strokeWidth, o, entry, true, -1.0, nullptr, false);
        return;
    }

    // 7. Fill.
    const bool drawableFill = pathKind && r.fillMode == 1 && hasTriangulation && r.fillColor.alpha() >= 1
        && r.fillOpacity > 0.0;
    if (drawableFill && !represented) {
        const double a = r.fillColor.alphaF() * r.fillOpacity * o;
        MeshBuffer3D &bucket = a >= 0.999 ? entry.fillsOpaque : entry.fillsBlend;
        const MeshBuffer3D::Mark mark = bucket.mark();
        if (!tilted) {
            bucket.addPolygonFill(r.solidFill.vertices, r.solidFill.indices, origin, z + h, r.fillColor, 1.0, a, 1.0);
            if (h != 0.0) {
                bucket.addPolygonFill(r.solidFill.vertices, r.solidFill.indices, origin, z, r.fillColor, 0.78, a,
                                      -1.0);
                for (const QPolygonF &polygon : polygons)
                    bucket.addWalls(polygon, origin, z, z + h, r.fillColor, a);
            }
        } else {
            bucket.addTiltedFill(r.solidFill.vertices, r.solidFill.indices, settings.origin, plane, h, r.fillColor,
                                 1.0, a, 1.0);
            if (h != 0.0) {
                bucket.addTiltedFill(r.solidFill.vertices, r.solidFill.indices, settings.origin, plane, 0.0,
                                     r.fillColor, 0.78, a, -1.0);
                for (const QPolygonF &polygon : polygons)
                    bucket.addTiltedWalls(polygon, settings.origin, plane, h, r.fillColor, a);
            }
        }
        if (a < 0.999 && h == 0.0)
            bucket.mirrorSince(mark);
    }

    // 8. Walls of an extruded outline without a fill.
    bool wallsOnly = false;
    if (h != 0.0 && !represented && !drawableFill && !polygons.isEmpty()) {
        wallsOnly = true;
        const QColor colour = r.strokeEnabled ? r.strokeColor : QColor(150, 150, 150);
        const double a = colour.alphaF() * o;
        MeshBuffer3D &bucket = a >= 0.999 ? entry.fillsOpaque : entry.fillsBlend;
        const MeshBuffer3D::Mark mark = bucket.mark();
        for (const QPolygonF &polygon : polygons) {
            if (tilted)
                bucket.addTiltedWalls(polygon, settings.origin, plane, h, colour, a);
            else
                bucket.addWalls(polygon, origin, z, z + h, colour, a);
        }
        if (a < 0.999)
            bucket.mirrorSince(mark);
    }

    // 9. Image kinds: a textured quad, or a grey placeholder without a picture.
    const bool imageKind = r.fillMode == 3;
    if (imageKind && !represented && !wallsOnly) {
        QPointF corners[4];
        if (r.hasImageQuad) {
            for (int i = 0; i < 4; ++i)
                corners[i] = r.imageQuad[i];
        } else {
            corners[0] = b.topLeft();
            corners[1] = b.topRight();
            corners[2] = b.bottomLeft();
            corners[3] = b.bottomRight();
        }
        const double lift = child ? -1.0 : 0.0;
        glm::vec3 lifted[4];
        renderableBakeLifted(corners, settings, z, lift, tiltedPlane, lifted);
        if (!r.image.isNull() && r.image.width() > 0 && r.image.height() > 0) {
            glm::vec3 assigned[4];
            renderableBakeAssign(lifted, false, assigned);
            renderableBakeStoreQuad(entry, keyId, r.image, assigned, o);
        } else {
            MeshBuffer3D &bucket = entry.fillsBlend;
            const MeshBuffer3D::Mark mark = bucket.mark();
            const float a = float(0.45 * o);
            const float cr = 150.0f / 255.0f, cg = 150.0f / 255.0f, cb = 155.0f / 255.0f;
            glm::vec3 n = glm::cross(lifted[1] - lifted[0], lifted[2] - lifted[0]);
            const float length = glm::length(n);
            n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
            const std::uint32_t base = bucket.vertexCount();
            for (const glm::vec3 &p : lifted)
                bucket.addVertex(p.x, p.y, p.z, n.x, n.y, n.z, cr, cg, cb, a);
            bucket.indices.insert(bucket.indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
            bucket.mirrorSince(mark);
        }
    }

    // 10. Strokes at the elevation, and at the top of an extrusion.
    if (hasStroke && !represented) {
        const float sr = float(r.strokeColor.redF()), sg = float(r.strokeColor.greenF()),
                    sb = float(r.strokeColor.blueF());
        const float sa = float(r.strokeColor.alphaF() * o);
        for (const QPolygonF &polygon : polygons) {
            const QList<QPointF> points(polygon.begin(), polygon.end());
            if (!tilted) {
                entry.edges.addPolyline(points, origin, z, sr, sg, sb, sa);
                if (h != 0.0) {
                    entry.edges.addPolyline(points, origin, z + h, sr, sg, sb, sa);
                    entry.edges.addCornerEdges(points, origin, z, z + h, sr, sg, sb, sa);
                }
            } else {
                entry.edges.addTiltedPolyline(points, settings.origin, plane, 0.0, sr, sg, sb, sa);
                if (h != 0.0) {
                    entry.edges.addTiltedPolyline(points, settings.origin, plane, h, sr, sg, sb, sa);
                    entry.edges.addTiltedCornerEdges(points, settings.origin, plane, h, sr, sg, sb, sa);
                }
            }
        }
    }

    // 11. The 3D half of a computed-geometry object (unless an instance
    // table draws it).
    if (child) {
        if (!settings.instancedChildren || !settings.instancedChildren->contains(child->id())) {
            QColor fill;
            QColor edge;
            double crease = 0.0;
            meshChildLook(settings, r, *child, &fill, &edge, &crease);
            bakeSceneMesh3D(settings, child, fill, edge, r.strokeWidth, o, entry, crease);
        } else {
            entry.drawnByInstances = true;
        }
        // A plan renderable that draws nothing in plan yet (its art is made
        // when the canvas first paints it) takes the box of its mesh.
        if (b.width() == 0.0 && b.height() == 0.0) {
            const glm::dmat4 m = child->worldMatrix();
            const glm::dvec3 pivot = child->pivotOffsetAttribute().get();
            glm::dvec3 lo(1e300), hi(-1e300);
            for (const glm::dvec3 &v : child->meshVerticesAttribute().get()) {
                const glm::dvec3 w(m * glm::dvec4(v - pivot, 1.0));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            if (lo.x <= hi.x) {
                const glm::vec3 c = toRenderPoint((lo + hi) * 0.5, settings.origin);
                entry.box[0] = c.x;
                entry.box[1] = c.y;
                entry.box[2] = c.z;
                entry.box[3] = float((hi.x - lo.x) / 2.0);
                entry.box[4] = float((hi.z - lo.z) / 2.0);
                entry.box[5] = float((hi.y - lo.y) / 2.0);
            }
        }
    }

    // 12. The stroke width stamp of the silhouette effect.
    if (hiddenLine)
        stampHlWidthAlpha(settings, entry, r.strokeWidth);
}

} // namespace Vorn
