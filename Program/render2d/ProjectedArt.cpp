#include "render2d/ProjectedArt.h"

#include "render2d/GroundInk.h"
#include "render2d/Tessellation.h"
#include "render2d/ViewProviderStyle.h"
#include "render2d/ViewProviderTheme.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/StrokeFillAttributes.h"

#include <QPolygonF>
#include <QSet>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorn {

namespace {

constexpr int kProjectedMaxDepth = 16;

// Per coordinate: within 1e-12 relative, or absolute when either is zero.
bool projectedSamePoint(const QPointF &a, const QPointF &b)
{
    const auto same = [](double u, double v) {
        if (u == 0.0 || v == 0.0)
            return std::abs(u - v) <= 1e-12;
        return std::abs(u - v) <= 1e-12 * std::min(std::abs(u), std::abs(v));
    };
    return same(a.x(), b.x()) && same(a.y(), b.y());
}

glm::dvec3 projectedMap(const glm::dmat4 &m, const glm::dvec3 &p)
{
    return glm::dvec3(m * glm::dvec4(p, 1.0));
}

ProjectedVertex projectedVertex(const glm::dvec3 &p)
{
    return ProjectedVertex{float(p.x), float(p.y), float(p.z)};
}

// The style and whether its line and face colours came from the source.
struct ProjectedStyleSources
{
    ProjectedArtStyle style;
    bool edgeFromSource = false;
    bool fillFromSource = false;
};

ProjectedStyleSources projectedStyleOf(SceneObject2D *source)
{
    ProjectedStyleSources result;
    result.style.edgeColour = themeTextColour();
    result.style.fillColour = themeSurfaceColour();
    if (!source)
        return result;
    const StrokeFillAttributes &attributes = source->strokeFill();
    const QColor stroke = effectiveStrokeColor(source);
    if (stroke.alpha() > 0) {
        result.style.edgeColour = stroke;
        result.edgeFromSource = true;
    }
    if (attributes.fillType.get() == 0) {
        const QColor fill = effectiveFillColor(source);
        if (fill.alpha() > 0) {
            result.style.fillColour = fill;
            result.style.fillOpacity = attributes.fillOpacity.get();
            result.fillFromSource = true;
        }
    }
    const double width = attributes.strokeWidth.get();
    result.style.edgeWidth = width > 0.0 ? std::max(width * 0.37795275590551186, 1.0) : 0.0;
    return result;
}

} // namespace

ProjectedArtStyle projectedArtStyle(SceneObject2D *source)
{
    return projectedStyleOf(source).style;
}

ProjectedArtStyle shownProjectedArtStyle(SceneObject2D *source, bool darkGround)
{
    ProjectedStyleSources found = projectedStyleOf(source);
    if (found.edgeFromSource)
        found.style.edgeColour = groundInk(found.style.edgeColour, darkGround);
    if (found.fillFromSource)
        found.style.fillColour = groundInk(found.style.fillColour, darkGround);
    return found.style;
}

SceneObject *outermostSceneGroup(SceneObject *object)
{
    SceneObject *top = object;
    QSet<SceneObject *> seen{object};
    for (auto *group = object ? qobject_cast<SceneGroup *>(object->parentGroupLink().target()) : nullptr;
         group && !seen.contains(group); group = qobject_cast<SceneGroup *>(group->parentGroupLink().target())) {
        seen.insert(group);
        top = group;
    }
    return top;
}

SceneObject2D *findSceneObject2D(QObject *object, int depth)
{
    if (!object || depth > kProjectedMaxDepth)
        return nullptr;
    if (auto *shape = qobject_cast<SceneObject2D *>(object))
        return shape;
    auto *group = qobject_cast<SceneGroup *>(object);
    if (!group)
        return nullptr;
    for (DocumentObject *child : group->childrenLinks().targets())
        if (SceneObject2D *found = findSceneObject2D(child, depth + 1))
            return found;
    return nullptr;
}

void removeOccludedLines(ProjectedGeometry &geometry)
{
    if (geometry.lines.isEmpty() || geometry.indices.size() < 3)
        return;
    std::vector<glm::dvec3> occluders;
    occluders.reserve(size_t(geometry.indices.size()));
    double zmin = std::numeric_limits<double>::infinity();
    double zmax = -zmin;
    for (qsizetype i = 0; i + 2 < geometry.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const ProjectedVertex v = geometry.vertices.value(qsizetype(geometry.indices[i + k]));
            occluders.emplace_back(double(v.x), double(v.y), double(v.z));
            zmin = std::min(zmin, double(v.z));
            zmax = std::max(zmax, double(v.z));
        }
    }
    const double bias = std::max(0.001, 0.001 * (zmax - zmin));
    const MeshLineArt::OcclusionGrid grid(std::move(occluders), bias);
    QList<ProjectedGeometry::Line> kept;
    for (const ProjectedGeometry::Line &line : std::as_const(geometry.lines)) {
        const glm::dvec3 p0(line.start.x, line.start.y, line.start.z);
        const glm::dvec3 p1(line.end.x, line.end.y, line.end.z);
        const double length = glm::length(p1 - p0);
        const int n = std::isfinite(length) ? std::clamp(int(std::min(std::ceil(length / 100.0), 1024.0)), 12, 1024) : 12;
        const auto visibleAt = [&](int i) {
            const glm::dvec3 x = p0 + (p1 - p0) * ((2.0 * i + 1.0) / (2.0 * n));
            return !grid.isOccluded(x.x, x.y, x.z);
        };
        const auto keepRun = [&](double t0, double t1) {
            const glm::dvec3 a = p0 + (p1 - p0) * t0;
            const glm::dvec3 b = p0 + (p1 - p0) * t1;
            ProjectedGeometry::Line run = line;
            run.start = projectedVertex(a);
            run.end = projectedVertex(b);
            kept.append(run);
        };
        double runStart = 0.0;
        bool previous = visibleAt(0);
        for (int i = 1; i < n; ++i) {
            const bool visible = visibleAt(i);
            if (visible == previous)
                continue;
            if (previous)
                keepRun(runStart, double(i) / n);
            runStart = double(i) / n;
            previous = visible;
        }
        if (previous)
            keepRun(runStart, 1.0);
    }
    geometry.lines = kept;
}

PlacedArt tiltedOutlineArt(SceneObject2D *object)
{
    if (!object)
        return {};
    const QList<QPointF> outline = object->outlinePoints(48);
    if (outline.size() < 2)
        return {};
    const glm::dmat4 world = object->worldMatrix();
    auto art = std::make_shared<ProjectedLineArtCache::Art>();
    const bool closed = object->isClosed() && outline.size() > 2;
    std::vector<glm::dvec3> points;
    points.reserve(size_t(outline.size()));
    for (const QPointF &p : outline)
        points.push_back(projectedMap(world, glm::dvec3(p.x(), p.y(), 0.0)));
    const auto addLine = [&art](const glm::dvec3 &a, const glm::dvec3 &b) {
        MeshLineArt::Segment segment;
        segment.start = a;
        segment.end = b;
        segment.kind = MeshLineArt::Silhouette;
        segment.angleDeg = 0.0;
        segment.strength = 1.0;
        art->segments.append(segment);
    };
    for (size_t i = 1; i < points.size(); ++i)
        addLine(points[i - 1], points[i]);
    // A closed outline that already ends where it starts needs no closing line.
    if (closed && !projectedSamePoint(outline.last(), outline.first()))
        addLine(points.back(), points.front());
    if (closed) {
        // Triangulated in the object's own plane, every corner then placed
        // in 3D: a tilted face keeps its own heights.
        QPainterPath path;
        path.addPolygon(QPolygonF(outline));
        path.closeSubpath();
        const FillGeometry fill = triangulateFill(path);
        art->fill.reserve(size_t(fill.indices.size()));
        for (quint32 index : fill.indices) {
            const glm::dvec3 local(fill.vertices.value(qsizetype(2 * index)), fill.vertices.value(qsizetype(2 * index + 1)),
                                   0.0);
            art->fill.push_back(projectedMap(world, local));
        }
    }
    PlacedArt placed;
    placed.art = std::move(art);
    return placed;
}

void appendPipeTicks(ProjectedGeometry &geometry, RigMemberObject *member, const ProjectedArtStyle &style)
{
    if (!member || member->memberKind() != RigMemberKind::Pipe)
        return;
    const double length = member->length();
    const double r = member->width() / 2.0;
    if (!(length > 5000.0) || !(r > 0.0))
        return;
    const glm::dmat4 world = member->worldMatrix();
    const int n = int(std::floor(length * 0.5 / 5000.0));
    for (int i = -n; i <= n; ++i) {
        const double w = i * 5000.0;
        ProjectedGeometry::Line tick;
        tick.start = projectedVertex(projectedMap(world, glm::dvec3(w, -r, r)));
        tick.end = projectedVertex(projectedMap(world, glm::dvec3(w, r, r)));
        tick.width = 0.605f;
        tick.colour = style.edgeColour;
        tick.strong = false;
        geometry.lines.append(tick);
    }
}

void buildProjectedArtGeometry(ProjectedGeometry &geometry, QPainterPath &outline, const PlacedArt &placed,
                               const ProjectedArtStyle &style)
{
    if (!placed.art)
        return;
    const ProjectedLineArtCache::Art &art = *placed.art;
    const double c = placed.rotationCos;
    const double s = placed.rotationSin;
    const auto place = [&](const glm::dvec3 &p) {
        return ProjectedVertex{float(p.x * c - p.y * s + placed.offset.x), float(p.x * s + p.y * c + placed.offset.y),
                               float(p.z + placed.offset.z)};
    };
    if (art.fill.size() > 2) {
        for (size_t i = 0; i + 2 < art.fill.size(); i += 3) {
            const quint32 n = quint32(geometry.vertices.size());
            ProjectedVertex corners[3];
            for (int k = 0; k < 3; ++k) {
                corners[k] = place(art.fill[i + size_t(k)]);
                geometry.vertices.append(corners[k]);
                geometry.indices.append(n + quint32(k));
            }
            outline.moveTo(corners[0].x, corners[0].y);
            outline.lineTo(corners[1].x, corners[1].y);
            outline.lineTo(corners[2].x, corners[2].y);
            outline.closeSubpath();
        }
    }
    geometry.fillColour = style.fillColour;
    geometry.fillOpacity = style.fillOpacity;
    geometry.lines.reserve(geometry.lines.size() + art.segments.size());
    for (const MeshLineArt::Segment &segment : art.segments) {
        ProjectedGeometry::Line line;
        line.start = place(segment.start);
        line.end = place(segment.end);
        line.colour = style.edgeColour;
        line.strong = segment.kind == MeshLineArt::Silhouette || segment.kind == MeshLineArt::Contour;
        line.width = line.strong ? 1.1f : 0.605f;
        geometry.lines.append(line);
    }
}

} // namespace Vorn
