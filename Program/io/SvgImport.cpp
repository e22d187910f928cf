// The SVG import: flat shape records become native lines, rectangles,
// circles, ellipses, polylines, hatches and texts; what the objects cannot
// express is counted, so that the caller can say what was left out.

#include "io/SvgImport.h"

#include "render2d/FillFilter.h"
#include "render2d/FillGradient.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/CircleObject.h"
#include "scene/data/Document.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/HatchObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vorn {

namespace {

// Strokes wider than this (scene units) become filled outlines: the 2D
// objects draw their strokes thin.
constexpr double svgImportThickStroke = 21.1;

qint32 svgImportArgb(const QColor &colour)
{
    return static_cast<qint32>(colour.rgba());
}

qint32 svgImportOpaque(const QColor &colour)
{
    return static_cast<qint32>(qRgb(colour.red(), colour.green(), colour.blue()));
}

std::vector<glm::dvec3> svgImportRelative(const QList<QPointF> &points, const QPointF &origin)
{
    std::vector<glm::dvec3> relative;
    relative.reserve(size_t(points.size()));
    for (const QPointF &p : points)
        relative.emplace_back(p.x() - origin.x(), p.y() - origin.y(), 0.0);
    return relative;
}

// The per-shape scales: k maps points, s scales lengths.
struct SvgImportScales
{
    double k = 1.0;
    double s = 1.0;
    QTransform transform;

    QPointF map(const QPointF &p) const { return transform.map(p) * k; }
    QList<QPointF> map(const QList<QPointF> &points) const
    {
        QList<QPointF> mapped;
        mapped.reserve(points.size());
        for (const QPointF &p : points)
            mapped.append(map(p));
        return mapped;
    }
    QPainterPath map(const QPainterPath &path) const
    {
        return QTransform::fromScale(k, k).map(transform.map(path));
    }
};

SvgImportScales svgImportScales(const SvgShape &shape, double k)
{
    SvgImportScales scales;
    scales.k = k;
    scales.transform = shape.transform;
    const QTransform &t = shape.transform;
    const double product = std::hypot(t.m11(), t.m12()) * std::hypot(t.m21(), t.m22());
    scales.s = product > 0.0 ? std::sqrt(product) * k : k;
    return scales;
}

QRectF svgImportShapeBox(const SvgShape &shape)
{
    switch (shape.kind) {
    case SvgShape::Rect:
        return QRectF(shape.x, shape.y, shape.width, shape.height);
    case SvgShape::Polyline:
    case SvgShape::Path:
        return pointsBoundingRect(shape.points);
    case SvgShape::Circle:
        return QRectF(shape.cx - shape.r, shape.cy - shape.r, 2 * shape.r, 2 * shape.r);
    case SvgShape::Ellipse:
        return QRectF(shape.cx - shape.rx, shape.cy - shape.ry, 2 * shape.rx, 2 * shape.ry);
    default:
        return QRectF();
    }
}

void svgImportAppendArc(QList<QPointF> &points, double cx, double cy, double rx, double ry, double a0, double a1)
{
    for (int i = 0; i <= 6; ++i) {
        const double a = a0 + i / 6.0 * (a1 - a0);
        points.append(QPointF(cx + rx * std::cos(a), cy + ry * std::sin(a)));
    }
}

SceneObject2D *svgImportPolyline(Document *document, const QList<QPointF> &mapped)
{
    auto *polyline = document->createObject<PolylineObject>();
    const QPointF origin = pointsBoundingRect(mapped).center();
    polyline->locationAttribute().set(origin.x(), origin.y(), 0.0);
    polyline->pointsAttribute().set(svgImportRelative(mapped, origin));
    return polyline;
}

SceneObject2D *svgImportText(Document *document, const SvgShape &shape, const SvgImportScales &scales)
{
    const SvgStyle &style = shape.style;
    const double h = std::max(style.fontSize * scales.s, 1.0);
    const double width = double(shape.text.size()) * h * 0.55;
    const double offset = style.textAnchor == 1 ? -0.5 * width : style.textAnchor == 2 ? -width : 0.0;
    const QPointF anchor = scales.map(QPointF(shape.x, shape.y));
    auto *text = document->createObject<TextObject>();
    text->locationAttribute().set(anchor.x() + offset, anchor.y() - 0.8 * h, 0.0);
    const double angle = std::atan2(shape.transform.m12(), shape.transform.m11());
    if (std::abs(angle) > 1e-9)
        text->rotationAttribute().set(0.0, 0.0, angle);
    text->richTextAttribute().set(QStringLiteral("<p>%1</p>").arg(shape.text.toHtmlEscaped()));
    text->fontSizeAttribute().set(h / 254.0);
    if (!style.fontFamily.isEmpty())
        text->fontFamilyAttribute().set(style.fontFamily);
    text->fontBoldAttribute().set(style.bold);
    text->fontItalicAttribute().set(style.italic);
    if (style.textAnchor == 1 || style.textAnchor == 2)
        text->alignmentAttribute().set(style.textAnchor);
    if (style.fillEnabled && style.fillSolid && style.fillColour.isValid())
        text->textColorAttribute().set(static_cast<qint32>(colourWithOpacity(style.fillColour, style.fillOpacity)));
    text->strokeFill().fillOpacity.set(0.0);
    text->strokeFill().strokeWidth.set(0.0);
    if (!shape.fieldName.isEmpty()) {
        text->isDynamicAttribute().set(true);
        text->dynamicTagAttribute().set(shape.fieldName);
        text->dynamicDefaultAttribute().set(shape.text);
        text->labelAttribute().set(shape.fieldName);
    }
    return text;
}

// The base object of a shape, unclipped; null when its geometry gives none.
SceneObject2D *svgImportBase(Document *document, const SvgShape &shape, const SvgStyle &style,
                             const SvgImportScales &scales)
{
    const QTransform &t = shape.transform;
    switch (shape.kind) {
    case SvgShape::Rect: {
        if (std::abs(t.m12()) < 1e-9 && std::abs(t.m21()) < 1e-9 && shape.rx <= 0.0 && shape.ry <= 0.0) {
            const QRectF box = QRectF(scales.map(QPointF(shape.x, shape.y)),
                                      scales.map(QPointF(shape.x + shape.width, shape.y + shape.height)))
                                   .normalized();
            auto *rect = document->createObject<RectangleObject>();
            rect->locationAttribute().set(box.center().x(), box.center().y(), 0.0);
            rect->corner1Attribute().set(-box.width() / 2, -box.height() / 2, 0.0);
            rect->corner2Attribute().set(box.width() / 2, box.height() / 2, 0.0);
            applySvgStyleToObject(rect, style, scales.s, true);
            return rect;
        }
        SceneObject2D *outline = svgImportPolyline(document, scales.map(svgRectOutline(shape)));
        outline->strokeFill().isClosed.set(true);
        applySvgStyleToObject(outline, style, scales.s, true);
        return outline;
    }
    case SvgShape::Line: {
        const QPointF a = scales.map(QPointF(shape.x1, shape.y1));
        const QPointF b = scales.map(QPointF(shape.x2, shape.y2));
        const QPointF mid = (a + b) / 2.0;
        auto *line = document->createObject<LineObject>();
        line->locationAttribute().set(mid.x(), mid.y(), 0.0);
        line->startPointAttribute().set(a.x() - mid.x(), a.y() - mid.y(), 0.0);
        line->endPointAttribute().set(b.x() - mid.x(), b.y() - mid.y(), 0.0);
        applySvgStyleToObject(line, style, scales.s, false);
        line->strokeFill().isClosed.set(false);
        line->strokeFill().fillOpacity.set(0.0);
        return line;
    }
    case SvgShape::Polyline:
    case SvgShape::Path: {
        if (shape.points.size() < 2)
            return nullptr;
        SceneObject2D *polyline = svgImportPolyline(document, scales.map(shape.points));
        applySvgStyleToObject(polyline, style, scales.s, shape.closed);
        return polyline;
    }
    case SvgShape::Circle: {
        const QPointF centre = scales.map(QPointF(shape.cx, shape.cy));
        auto *circle = document->createObject<CircleObject>();
        circle->locationAttribute().set(centre.x(), centre.y(), 0.0);
        circle->radiusAttribute().set(shape.r * scales.s);
        applySvgStyleToObject(circle, style, scales.s, true);
        return circle;
    }
    case SvgShape::Ellipse: {
        const QPointF centre = scales.map(QPointF(shape.cx, shape.cy));
        auto *ellipse = document->createObject<EllipseObject>();
        ellipse->locationAttribute().set(centre.x(), centre.y(), 0.0);
        ellipse->rotationAttribute().set(0.0, 0.0, std::atan2(t.m12(), t.m11()));
        ellipse->semiMajorAttribute().set(shape.rx * scales.s);
        ellipse->semiMinorAttribute().set(shape.ry * scales.s);
        applySvgStyleToObject(ellipse, style, scales.s, true);
        return ellipse;
    }
    case SvgShape::Text:
        return svgImportText(document, shape, scales);
    }
    return nullptr;
}

// The clip region of a shape's clip chain in scene units; false when no entry
// of the chain names a known clip path.
bool svgImportClipRegion(const SvgShape &shape, const SvgDocument &svg, double k, QPainterPath &region)
{
    bool found = false;
    for (const SvgClipUse &use : shape.style.clipChain) {
        const auto it = svg.clipPaths.constFind(use.clipPathId);
        if (it == svg.clipPaths.constEnd())
            continue;
        QPolygonF polygon;
        for (const QPointF &p : it->points)
            polygon.append(use.transform.map(p) * k);
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        region = found ? region.intersected(path) : path;
        found = true;
    }
    return found;
}

HatchObject *svgImportStrokeOutline(Document *document, const SvgShape &shape, const SvgImportScales &scales,
                                    const QPainterPath *clip)
{
    const SvgStyle &style = shape.style;
    const double width = scales.s * style.strokeWidth;
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(style.lineCap == 1 ? Qt::RoundCap : style.lineCap == 2 ? Qt::SquareCap : Qt::FlatCap);
    stroker.setJoinStyle(style.lineJoin == 1   ? Qt::RoundJoin
                         : style.lineJoin == 2 ? Qt::BevelJoin
                                               : Qt::SvgMiterJoin);
    stroker.setMiterLimit(style.miterLimit / 2.0);
    stroker.setCurveThreshold(std::max(0.01 * width, 0.05));
    QPainterPath outline = stroker.createStroke(scales.map(svgShapePath(shape, false))).simplified();
    if (clip)
        outline = outline.intersected(*clip);
    HatchObject *hatch = createHatchFromPath(document, outline);
    if (!hatch)
        return nullptr;
    const QColor colour = style.strokeSolid && style.strokeColour.isValid() ? style.strokeColour : QColor(80, 80, 80);
    hatch->strokeFill().fillColor.set(svgImportOpaque(colour));
    hatch->strokeFill().fillOpacity.set(std::clamp(colour.alphaF() * style.strokeOpacity, 0.0, 1.0));
    hatch->strokeFill().fillType.set(0);
    hatch->strokeFill().strokeWidth.set(0.0);
    return hatch;
}

void svgImportFilter(SceneObject2D *object, const SvgShape &shape, const SvgDocument &svg, SvgImportResult &result)
{
    const auto it = svg.filters.constFind(shape.filterId);
    if (it == svg.filters.constEnd()) {
        ++result.filtersDropped;
        return;
    }
    const auto limit = [](double v) { return std::clamp(v, 0.0, 200.0); };
    FillFilter filter;
    if (it->kind == SvgFilterEffect::DropShadow) {
        filter = FillFilter::defaults(1);
        filter.dx = limit(it->dx);
        filter.dy = limit(it->dy);
        filter.blur = limit(it->stdDeviation);
        filter.color = it->colour;
    } else {
        filter = FillFilter::defaults(2);
        filter.radius = limit(it->stdDeviation);
    }
    object->strokeFill().fillFilter.set(fillFiltersToJson(filter));
}

void svgImportOwnClip(SceneObject2D *object, const SvgShape &shape, const SvgDocument &svg, double k,
                      SvgImportResult &result)
{
    const auto it = svg.clipPaths.constFind(shape.clipPathId);
    if (it == svg.clipPaths.constEnd()) {
        ++result.clipPathsDropped;
        return;
    }
    const glm::dvec3 location = object->locationAttribute().get();
    QJsonArray points;
    for (const QPointF &p : it->points) {
        const QPointF mapped = shape.transform.map(p) * k;
        points.append(QJsonArray{mapped.x() - location.x, mapped.y() - location.y});
    }
    object->strokeFill().fillClip.set(
        QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("pts"), points}}).toJson(QJsonDocument::Compact)));
}

void svgImportPaintServer(SceneObject2D *object, const SvgShape &shape, const SvgDocument &svg,
                          SvgImportResult &result)
{
    const QString &id = shape.style.fillGradientId;
    if (id.isEmpty())
        return;
    if (svg.gradients.contains(id)) {
        const SvgGradient gradient = resolveSvgGradient(id, svg.gradients, 0);
        if (!gradient.stops.isEmpty()) {
            object->strokeFill().fillGradient.set(svgGradientToFillGradient(gradient, svgImportShapeBox(shape)));
            object->strokeFill().fillType.set(2);
            object->strokeFill().isClosed.set(true);
            return;
        }
    }
    ++result.fillsFlattened;
}

} // namespace

quint32 colourWithOpacity(const QColor &colour, double opacity)
{
    QColor c = colour;
    c.setAlphaF(static_cast<float>(std::clamp(colour.alphaF() * opacity, 0.0, 1.0)));
    return c.rgba();
}

QRectF pointsBoundingRect(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return QRectF();
    double left = points.first().x();
    double right = left;
    double top = points.first().y();
    double bottom = top;
    for (const QPointF &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QList<QPointF> svgRectOutline(const SvgShape &shape)
{
    const double x = shape.x;
    const double y = shape.y;
    const double w = shape.width;
    const double h = shape.height;
    const double rx = std::min(w / 2.0, shape.rx);
    const double ry = std::min(h / 2.0, shape.ry);
    QList<QPointF> points;
    if (rx <= 0.0 && ry <= 0.0)
        return {QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)};
    svgImportAppendArc(points, x + w - rx, y + ry, rx, ry, -M_PI / 2.0, 0.0);
    svgImportAppendArc(points, x + w - rx, y + h - ry, rx, ry, 0.0, M_PI / 2.0);
    svgImportAppendArc(points, x + rx, y + h - ry, rx, ry, M_PI / 2.0, M_PI);
    svgImportAppendArc(points, x + rx, y + ry, rx, ry, M_PI, 3.0 * M_PI / 2.0);
    return points;
}

QPainterPath svgShapePath(const SvgShape &shape, bool forceClose)
{
    QPainterPath path;
    switch (shape.kind) {
    case SvgShape::Rect: {
        path.addPolygon(QPolygonF(svgRectOutline(shape)));
        path.closeSubpath();
        break;
    }
    case SvgShape::Line:
        path.moveTo(shape.x1, shape.y1);
        path.lineTo(shape.x2, shape.y2);
        break;
    case SvgShape::Circle:
        path.addEllipse(QPointF(shape.cx, shape.cy), shape.r, shape.r);
        break;
    case SvgShape::Ellipse:
        path.addEllipse(QPointF(shape.cx, shape.cy), shape.rx, shape.ry);
        break;
    case SvgShape::Polyline:
    case SvgShape::Path:
        if (shape.points.size() >= 2) {
            path.moveTo(shape.points.first());
            for (qsizetype i = 1; i < shape.points.size(); ++i)
                path.lineTo(shape.points.at(i));
            if (shape.closed || forceClose)
                path.closeSubpath();
        }
        break;
    case SvgShape::Text:
        break;
    }
    return path;
}

SvgGradient resolveSvgGradient(const QString &id, const QHash<QString, SvgGradient> &gradients, int depth)
{
    SvgGradient gradient;
    const auto it = gradients.constFind(id);
    if (it != gradients.constEnd())
        gradient = *it;
    if (depth >= 8 || gradient.href.isEmpty() || !gradients.contains(gradient.href))
        return gradient;
    const SvgGradient base = resolveSvgGradient(gradient.href, gradients, depth + 1);
    if (gradient.stops.isEmpty())
        gradient.stops = base.stops;
    if (!gradient.hasGeometry) {
        gradient.x1 = base.x1;
        gradient.y1 = base.y1;
        gradient.x2 = base.x2;
        gradient.y2 = base.y2;
        gradient.cx = base.cx;
        gradient.cy = base.cy;
        gradient.r = base.r;
        gradient.fx = base.fx;
        gradient.fy = base.fy;
        gradient.hasFx = base.hasFx;
        gradient.hasFy = base.hasFy;
        gradient.userSpaceOnUse = base.userSpaceOnUse;
    }
    if (!gradient.hasGradientTransform && base.hasGradientTransform) {
        gradient.gradientTransform = base.gradientTransform;
        gradient.hasGradientTransform = true;
    }
    if (gradient.spreadMethod == QLatin1String("pad") && base.spreadMethod != QLatin1String("pad"))
        gradient.spreadMethod = base.spreadMethod;
    return gradient;
}

QString svgGradientToFillGradient(const SvgGradient &gradient, const QRectF &box)
{
    FillGradient fill;
    fill.type = gradient.radial ? 1 : 0;
    fill.spread = gradient.spreadMethod == QLatin1String("reflect")  ? 1
                  : gradient.spreadMethod == QLatin1String("repeat") ? 2
                                                                      : 0;
    const auto place = [&gradient, &box](QPointF p) {
        if (gradient.hasGradientTransform)
            p = gradient.gradientTransform.map(p);
        if (gradient.userSpaceOnUse) {
            if (box.width() > 0.0)
                p.setX((p.x() - box.x()) / box.width());
            if (box.height() > 0.0)
                p.setY((p.y() - box.y()) / box.height());
        }
        return p;
    };
    if (gradient.radial) {
        fill.center = place(QPointF(gradient.cx, gradient.cy));
        fill.focalPoint = place(QPointF(gradient.hasFx ? gradient.fx : gradient.cx,
                                        gradient.hasFy ? gradient.fy : gradient.cy));
        fill.radius = gradient.r;
        if (gradient.userSpaceOnUse && box.width() > 0.0)
            fill.radius /= box.width();
    } else {
        fill.start = place(QPointF(gradient.x1, gradient.y1));
        fill.end = place(QPointF(gradient.x2, gradient.y2));
    }
    for (const SvgGradientStop &stop : gradient.stops)
        fill.stops.append(QGradientStop(stop.offset, stop.colour));
    return fillGradientToJson(fill);
}

void applySvgStyleToObject(SceneObject2D *object, const SvgStyle &style, double s, bool closed)
{
    StrokeFillAttributes &paint = object->strokeFill();
    if (style.fillEnabled && !style.fillSolid) {
        paint.fillColor.set(svgImportOpaque(QColor(200, 200, 200)));
        paint.fillOpacity.set(style.fillOpacity);
        paint.fillType.set(0);
        closed = true;
    } else if (style.fillEnabled && style.fillColour.isValid()) {
        paint.fillColor.set(svgImportOpaque(style.fillColour));
        paint.fillOpacity.set(std::clamp(style.fillColour.alphaF() * style.fillOpacity, 0.0, 1.0));
        paint.fillType.set(0);
        closed = true;
    } else {
        paint.fillOpacity.set(0.0);
    }
    paint.isClosed.set(closed);
    if (style.strokeEnabled && style.strokeSolid && !style.strokeColour.isValid()) {
        paint.strokeWidth.set(0.0);
        return;
    }
    if (style.strokeEnabled) {
        QColor colour = style.strokeSolid ? style.strokeColour : QColor(80, 80, 80);
        colour.setAlphaF(static_cast<float>(std::clamp(colour.alphaF() * style.strokeOpacity, 0.0, 1.0)));
        paint.strokeColor.set(svgImportArgb(colour));
        const double width = s * style.strokeWidth;
        paint.strokeWidth.set(width > 0.0 ? width : 0.0);
    } else {
        paint.strokeWidth.set(0.0);
    }
}

HatchObject *createHatchFromPath(Document *document, const QPainterPath &path)
{
    QList<QPolygonF> kept;
    QRectF united;
    for (const QPolygonF &polygon : path.toSubpathPolygons()) {
        if (polygon.size() <= 2)
            continue;
        kept.append(polygon);
        united = united.united(polygon.boundingRect());
    }
    if (kept.isEmpty())
        return nullptr;
    const QPointF origin = united.center();
    std::vector<glm::dvec3> points;
    std::vector<double> loops;
    for (const QPolygonF &polygon : std::as_const(kept)) {
        for (const QPointF &p : polygon)
            points.emplace_back(p.x() - origin.x(), p.y() - origin.y(), 0.0);
        loops.push_back(double(polygon.size()));
    }
    auto *hatch = document->createObject<HatchObject>();
    hatch->locationAttribute().set(origin.x(), origin.y(), 0.0);
    hatch->pointsAttribute().set(points);
    hatch->loopSizesAttribute().set(loops);
    return hatch;
}

SvgImportResult importSvg(Document *document, const SvgDocument &svg, const QString &name, double unitScale,
                          double extraScale, bool placeActor)
{
    SvgImportResult result;
    if (!document)
        return result;
    result.imagesDropped = svg.imageCount;
    result.textLooksOutlined = svg.textCount == 0 && svg.pathCount > 3;
    const double k = unitScale * extraScale;
    QList<SceneObject2D *> created;

    for (const SvgShape &shape : svg.shapes) {
        const SvgImportScales scales = svgImportScales(shape, k);
        const bool thick = shape.kind != SvgShape::Text && shape.style.strokeEnabled
                           && shape.style.strokeWidth * scales.s > svgImportThickStroke;
        SvgStyle style = shape.style;
        if (thick)
            style.strokeEnabled = false;
        QPainterPath region;
        const bool clipped = svgImportClipRegion(shape, svg, k, region);
        const bool filled = shape.style.fillEnabled;
        const bool lineOrText = shape.kind == SvgShape::Line || shape.kind == SvgShape::Text;

        SceneObject2D *object = nullptr;
        if (thick && (shape.kind == SvgShape::Line || !filled)) {
            // Only the outline stands for the shape.
        } else if (!clipped || !filled || lineOrText) {
            object = svgImportBase(document, shape, style, scales);
        } else {
            const QPainterPath outline = scales.map(svgShapePath(shape, true));
            if (region.contains(outline)) {
                object = svgImportBase(document, shape, style, scales);
            } else if (HatchObject *hatch = createHatchFromPath(document, outline.intersected(region))) {
                SvgStyle fillOnly = style;
                fillOnly.strokeEnabled = false;
                applySvgStyleToObject(hatch, fillOnly, scales.s, true);
                object = hatch;
            }
        }
        if (object) {
            if (!lineOrText) {
                svgImportPaintServer(object, shape, svg, result);
                if (!shape.filterId.isEmpty())
                    svgImportFilter(object, shape, svg, result);
                if (!shape.clipPathId.isEmpty())
                    svgImportOwnClip(object, shape, svg, k, result);
            }
            created.append(object);
        }
        if (thick) {
            if (HatchObject *outline = svgImportStrokeOutline(document, shape, scales, clipped ? &region : nullptr))
                created.append(outline);
        }
    }

    if (created.isEmpty())
        return result;
    QRectF bounds;
    for (SceneObject2D *object : std::as_const(created))
        bounds = bounds.united(object->boundingRect());
    const QPointF centre = bounds.isNull() ? QPointF() : bounds.center();
    auto *asset = document->createObject<Asset>();
    asset->nameAttribute().set(name.isEmpty() ? QStringLiteral("SVG Import") : name);
    for (SceneObject2D *object : std::as_const(created)) {
        const glm::dvec3 location = object->locationAttribute().get();
        object->locationAttribute().set(location.x - centre.x(), location.y - centre.y(), location.z);
        object->designLayerLink().clear();
        object->parentAssetLink().set(asset);
        if (document->activeContainer())
            document->removeFromContainers(object);
        asset->childObjectsAttribute().append(object);
        result.objects.append(object);
    }
    result.asset = asset;
    result.objectCount = int(created.size());
    result.objects.append(asset);
    result.bounds = bounds;
    if (placeActor) {
        auto *actor = document->createObject<Actor>();
        actor->locationAttribute().set(centre.x(), centre.y(), 0.0);
        actor->assetDefLink().set(asset);
        result.actor = actor;
        result.objects.append(actor);
    }
    return result;
}

} // namespace Vorn
