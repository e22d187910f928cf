// The SVG reader: one streaming pass with a transform stack and a style
// stack, no element tree. Definitions (gradients, filters, clip paths) are
// consumed by their own readers; shapes inside non-rendered containers are
// read but not kept.

#include "io/svg/SvgDocument.h"
#include "io/svg/SvgPathData.h"
#include "io/svg/SvgValues.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cmath>

namespace Vorn {

namespace {

constexpr std::array<const char *, 14> svgReaderPresentationAttributes = {
    "fill", "fill-opacity", "stroke", "stroke-width", "stroke-opacity", "stroke-linecap", "stroke-linejoin",
    "stroke-miterlimit", "opacity", "font-family", "font-size", "font-weight", "font-style", "text-anchor"};

// The attributes every element start looks at, found in one pass over the
// element's attributes (most elements carry only a few, and each lookup by
// name would scan them all again).
struct SvgReaderCommonAttributes
{
    std::array<QStringView, 14> presentation;
    std::array<bool, 14> present{};
    bool hasTransform = false;
    QStringView transform;
    bool hasStyle = false;
    QStringView style;
    // Whether the filter or clip-path reference needs reading at all.
    bool mayReference = false;
};

SvgReaderCommonAttributes svgReaderCommon(const QXmlStreamAttributes &attributes)
{
    SvgReaderCommonAttributes common;
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView name = attribute.qualifiedName();
        if (name == QLatin1String("transform")) {
            common.hasTransform = true;
            common.transform = attribute.value();
            continue;
        }
        if (name == QLatin1String("style")) {
            common.hasStyle = true;
            common.style = attribute.value();
            if (common.style.contains(QLatin1String("filter"), Qt::CaseInsensitive)
                || common.style.contains(QLatin1String("clip-path"), Qt::CaseInsensitive))
                common.mayReference = true;
            continue;
        }
        if (name == QLatin1String("filter") || name == QLatin1String("clip-path")) {
            common.mayReference = true;
            continue;
        }
        for (size_t i = 0; i < svgReaderPresentationAttributes.size(); ++i) {
            if (name == QLatin1String(svgReaderPresentationAttributes[i])) {
                // The first of a repeated name wins, as a lookup by name finds it.
                if (!common.present[i]) {
                    common.present[i] = true;
                    common.presentation[i] = attribute.value();
                }
                break;
            }
        }
    }
    return common;
}

SvgStyle svgReaderElementStyle(const SvgStyle &parent, const SvgReaderCommonAttributes &common)
{
    SvgStyle style = parent;
    for (size_t i = 0; i < svgReaderPresentationAttributes.size(); ++i) {
        if (common.present[i])
            applySvgStyleProperty(style, QLatin1String(svgReaderPresentationAttributes[i]),
                                  common.presentation[i].toString());
    }
    if (common.hasStyle) {
        const QStringList parts = common.style.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            const qsizetype colon = part.indexOf(QLatin1Char(':'));
            if (colon >= 0)
                applySvgStyleProperty(style, part.left(colon), part.mid(colon + 1));
        }
    }
    return style;
}

// The mapping of an "svg" element's viewBox into its width and height:
// always uniform and centred.
bool svgReaderViewBox(const QXmlStreamAttributes &attributes, QTransform &mapping)
{
    if (!attributes.hasAttribute(QLatin1String("viewBox")))
        return false;
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList parts =
        attributes.value(QLatin1String("viewBox")).toString().split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return false;
    const double minX = parts.at(0).toDouble();
    const double minY = parts.at(1).toDouble();
    const double boxWidth = parts.at(2).toDouble();
    const double boxHeight = parts.at(3).toDouble();
    if (!(boxWidth > 0.0) || !(boxHeight > 0.0))
        return false;
    const double width = parseSvgLength(attributes.value(QLatin1String("width")).toString());
    const double height = parseSvgLength(attributes.value(QLatin1String("height")).toString());
    double scale = 1.0;
    double tx = 0.0;
    double ty = 0.0;
    if (width > 0.0 && height > 0.0) {
        scale = std::min(width / boxWidth, height / boxHeight);
        tx = (width - boxWidth * scale) / 2.0;
        ty = (height - boxHeight * scale) / 2.0;
    } else if (width > 0.0) {
        scale = width / boxWidth;
    } else if (height > 0.0) {
        scale = height / boxHeight;
    }
    if (minX == 0.0 && minY == 0.0 && tx == 0.0 && ty == 0.0 && scale == 1.0)
        return false;
    mapping = QTransform(scale, 0, 0, scale, tx - minX * scale, ty - minY * scale);
    return true;
}

void svgReaderRectGeometry(const QXmlStreamAttributes &attributes, SvgShape &shape)
{
    shape.x = readSvgNumberAttribute(attributes, QStringLiteral("x"), 0.0);
    shape.y = readSvgNumberAttribute(attributes, QStringLiteral("y"), 0.0);
    shape.width = readSvgNumberAttribute(attributes, QStringLiteral("width"), 0.0);
    shape.height = readSvgNumberAttribute(attributes, QStringLiteral("height"), 0.0);
    const bool hasRx = attributes.hasAttribute(QLatin1String("rx"));
    const bool hasRy = attributes.hasAttribute(QLatin1String("ry"));
    const double rx = readSvgNumberAttribute(attributes, QStringLiteral("rx"), 0.0);
    const double ry = readSvgNumberAttribute(attributes, QStringLiteral("ry"), 0.0);
    shape.rx = hasRx ? rx : (hasRy ? ry : 0.0);
    shape.ry = hasRy ? ry : (hasRx ? rx : 0.0);
}

QList<QPointF> svgReaderRing(double cx, double cy, double rx, double ry)
{
    QList<QPointF> points;
    points.reserve(32);
    for (int k = 0; k < 32; ++k) {
        const double a = k * 2.0 * M_PI / 32.0;
        points.append(QPointF(cx + rx * std::cos(a), cy + ry * std::sin(a)));
    }
    return points;
}

// The clip polygon of one child of a clipPath element; empty when the child
// gives none.
QList<QPointF> svgReaderClipShape(QStringView name, const QXmlStreamAttributes &attributes)
{
    QList<QPointF> points;
    if (name == QLatin1String("rect")) {
        SvgShape rect;
        svgReaderRectGeometry(attributes, rect);
        const double rx = std::min(rect.rx, rect.width / 2.0);
        const double ry = std::min(rect.ry, rect.height / 2.0);
        if (rect.width > 0.0 && rect.height > 0.0) {
            const double x = rect.x;
            const double y = rect.y;
            const double w = rect.width;
            const double h = rect.height;
            if (rx > 0.0 && ry > 0.0) {
                appendQuarterEllipse(points, x + w - rx, y + ry, rx, ry, -M_PI / 2.0);
                appendQuarterEllipse(points, x + w - rx, y + h - ry, rx, ry, 0.0);
                appendQuarterEllipse(points, x + rx, y + h - ry, rx, ry, M_PI / 2.0);
                appendQuarterEllipse(points, x + rx, y + ry, rx, ry, M_PI);
            } else {
                points = {QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)};
            }
        }
    } else if (name == QLatin1String("polygon") || name == QLatin1String("polyline")) {
        points = parseSvgPoints(attributes.value(QLatin1String("points")).toString());
    } else if (name == QLatin1String("circle")) {
        const double r = readSvgNumberAttribute(attributes, QStringLiteral("r"), 0.0);
        if (r > 0.0)
            points = svgReaderRing(readSvgNumberAttribute(attributes, QStringLiteral("cx"), 0.0),
                                   readSvgNumberAttribute(attributes, QStringLiteral("cy"), 0.0), r, r);
    } else if (name == QLatin1String("ellipse")) {
        const double rx = readSvgNumberAttribute(attributes, QStringLiteral("rx"), 0.0);
        const double ry = readSvgNumberAttribute(attributes, QStringLiteral("ry"), 0.0);
        if (rx > 0.0 && ry > 0.0)
            points = svgReaderRing(readSvgNumberAttribute(attributes, QStringLiteral("cx"), 0.0),
                                   readSvgNumberAttribute(attributes, QStringLiteral("cy"), 0.0), rx, ry);
    } else if (name == QLatin1String("path")) {
        QByteArray flags;
        const QList<QList<QPointF>> subpaths =
            parseSvgPathData(attributes.value(QLatin1String("d")).toString(), flags, svgPointBudget);
        if (!subpaths.isEmpty())
            points = subpaths.first();
    }
    return points;
}

bool svgReaderIsShapeElement(QStringView name)
{
    return name == QLatin1String("rect") || name == QLatin1String("line") || name == QLatin1String("polyline")
           || name == QLatin1String("polygon") || name == QLatin1String("circle") || name == QLatin1String("ellipse");
}

bool svgReaderIsSkipContainer(QStringView name)
{
    return name == QLatin1String("defs") || name == QLatin1String("pattern") || name == QLatin1String("mask")
           || name == QLatin1String("symbol") || name == QLatin1String("marker");
}

// One reading pass and its stacks.
class SvgReaderPass
{
public:
    explicit SvgReaderPass(const QByteArray &xml)
        : reader(xml)
    {
        transforms.append(QTransform());
        styles.append(SvgStyle());
    }

    SvgDocument run();

private:
    void startElement();
    void endElement();
    void push(const QTransform &transform, const SvgStyle &style)
    {
        transforms.append(transform);
        styles.append(style);
    }
    void popGuarded()
    {
        if (transforms.size() > 1)
            transforms.removeLast();
        if (styles.size() > 1)
            styles.removeLast();
    }
    void popAlways()
    {
        if (!transforms.isEmpty())
            transforms.removeLast();
        if (!styles.isEmpty())
            styles.removeLast();
    }
    void keep(SvgShape &&shape)
    {
        if (skipDepth != 0)
            return;
        points += shape.points.size();
        document.shapes.append(std::move(shape));
    }
    void buildShape(QStringView name, const QXmlStreamAttributes &attributes, const QTransform &transform,
                    const SvgStyle &style, const QString &filterId, const QString &clipId);
    void buildPath(const QXmlStreamAttributes &attributes, const QTransform &transform, const SvgStyle &style,
                   const QString &filterId, const QString &clipId);

    QXmlStreamReader reader;
    SvgDocument document;
    QList<QTransform> transforms;
    QList<SvgStyle> styles;
    int skipDepth = 0;
    bool inText = false;
    SvgShape pendingText;
    QString textBuffer;
    qsizetype points = 0;
};

SvgDocument SvgReaderPass::run()
{
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            startElement();
        } else if (token == QXmlStreamReader::Characters) {
            if (inText && !reader.isWhitespace())
                textBuffer += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            endElement();
        }
    }
    document.ok = !reader.hasError();
    if (!document.ok)
        document.errorText = reader.errorString();
    return std::move(document);
}

void SvgReaderPass::startElement()
{
    const QString name = reader.name().toString();
    const QXmlStreamAttributes attributes = reader.attributes();
    const SvgReaderCommonAttributes common = svgReaderCommon(attributes);
    QTransform transform = transforms.isEmpty() ? QTransform() : transforms.last();
    if (common.hasTransform)
        transform = parseSvgTransform(common.transform.toString()) * transform;
    const SvgStyle style = svgReaderElementStyle(styles.isEmpty() ? SvgStyle() : styles.last(), common);

    if (name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient")) {
        parseSvgGradient(reader, name, attributes, document);
        return;
    }
    if (name == QLatin1String("filter")) {
        parseSvgFilter(reader, attributes, document);
        return;
    }
    if (name == QLatin1String("clipPath")) {
        parseSvgClipPath(reader, attributes, document);
        return;
    }
    const QString filterId = common.mayReference ? readSvgReference(attributes, QStringLiteral("filter")) : QString();
    const QString clipId = common.mayReference ? readSvgReference(attributes, QStringLiteral("clip-path")) : QString();

    if (name == QLatin1String("svg")) {
        QTransform mapping;
        if (svgReaderViewBox(attributes, mapping))
            transform = mapping * transform;
        push(transform, style);
    } else if (name == QLatin1String("g") || name == QLatin1String("a") || name == QLatin1String("switch")) {
        SvgStyle grouped = style;
        if (!clipId.isEmpty())
            grouped.clipChain.append(SvgClipUse{clipId, transform});
        push(transform, grouped);
    } else if (svgReaderIsSkipContainer(name)) {
        push(transform, style);
        ++skipDepth;
    } else if (svgReaderIsShapeElement(name)) {
        buildShape(name, attributes, transform, style, filterId, clipId);
    } else if (name == QLatin1String("path")) {
        ++document.pathCount;
        buildPath(attributes, transform, style, filterId, clipId);
    } else if (name == QLatin1String("image")) {
        ++document.imageCount;
    } else if (name == QLatin1String("text")) {
        ++document.textCount;
        textBuffer.clear();
        pendingText = SvgShape();
        pendingText.kind = SvgShape::Text;
        pendingText.transform = transform;
        pendingText.style = style;
        pendingText.x = readSvgNumberAttribute(attributes, QStringLiteral("x"), 0.0);
        pendingText.y = readSvgNumberAttribute(attributes, QStringLiteral("y"), 0.0);
        for (const char *field : {"freecad:editable", "data-field", "inkscape:label", "id"}) {
            if (attributes.hasAttribute(QLatin1String(field))) {
                pendingText.fieldName = attributes.value(QLatin1String(field)).toString();
                break;
            }
        }
        push(transform, style);
        inText = true;
    } else {
        push(transform, style);
    }
}

void SvgReaderPass::endElement()
{
    const QStringView name = reader.name();
    if (name == QLatin1String("text")) {
        popAlways();
        pendingText.text = textBuffer.trimmed();
        if (inText && !pendingText.text.isEmpty())
            keep(std::move(pendingText));
        pendingText = SvgShape();
        inText = false;
    } else if (name == QLatin1String("tspan") && inText) {
        popAlways();
    } else if (svgReaderIsShapeElement(name) || name == QLatin1String("path") || name == QLatin1String("image")) {
        // They pushed nothing.
    } else if (svgReaderIsSkipContainer(name)) {
        popGuarded();
        skipDepth = std::max(0, skipDepth - 1);
    } else {
        popGuarded();
    }
}

void SvgReaderPass::buildShape(QStringView name, const QXmlStreamAttributes &attributes, const QTransform &transform,
                               const SvgStyle &style, const QString &filterId, const QString &clipId)
{
    SvgShape shape;
    shape.transform = transform;
    shape.style = style;
    shape.filterId = filterId;
    shape.clipPathId = clipId;
    bool wanted = false;
    if (name == QLatin1String("rect")) {
        shape.kind = SvgShape::Rect;
        svgReaderRectGeometry(attributes, shape);
        wanted = shape.width > 0.0 && shape.height > 0.0;
    } else if (name == QLatin1String("line")) {
        shape.kind = SvgShape::Line;
        shape.x1 = readSvgNumberAttribute(attributes, QStringLiteral("x1"), 0.0);
        shape.y1 = readSvgNumberAttribute(attributes, QStringLiteral("y1"), 0.0);
        shape.x2 = readSvgNumberAttribute(attributes, QStringLiteral("x2"), 0.0);
        shape.y2 = readSvgNumberAttribute(attributes, QStringLiteral("y2"), 0.0);
        wanted = true;
    } else if (name == QLatin1String("polyline") || name == QLatin1String("polygon")) {
        shape.kind = SvgShape::Polyline;
        if (points < svgPointBudget)
            shape.points = parseSvgPoints(attributes.value(QLatin1String("points")).toString());
        else
            document.truncated = true;
        shape.closed = name == QLatin1String("polygon");
        wanted = shape.points.size() >= 2;
    } else if (name == QLatin1String("circle")) {
        shape.kind = SvgShape::Circle;
        shape.cx = readSvgNumberAttribute(attributes, QStringLiteral("cx"), 0.0);
        shape.cy = readSvgNumberAttribute(attributes, QStringLiteral("cy"), 0.0);
        shape.r = readSvgNumberAttribute(attributes, QStringLiteral("r"), 0.0);
        wanted = shape.r > 0.0;
    } else if (name == QLatin1String("ellipse")) {
        shape.kind = SvgShape::Ellipse;
        shape.cx = readSvgNumberAttribute(attributes, QStringLiteral("cx"), 0.0);
        shape.cy = readSvgNumberAttribute(attributes, QStringLiteral("cy"), 0.0);
        shape.rx = readSvgNumberAttribute(attributes, QStringLiteral("rx"), 0.0);
        shape.ry = readSvgNumberAttribute(attributes, QStringLiteral("ry"), 0.0);
        wanted = shape.rx > 0.0 && shape.ry > 0.0;
    }
    if (wanted)
        keep(std::move(shape));
}

void SvgReaderPass::buildPath(const QXmlStreamAttributes &attributes, const QTransform &transform,
                              const SvgStyle &style, const QString &filterId, const QString &clipId)
{
    const qsizetype budget = svgPointBudget - points;
    if (budget <= 0) {
        document.truncated = true;
        return;
    }
    QByteArray flags;
    bool truncated = false;
    const QList<QList<QPointF>> subpaths =
        parseSvgPathData(attributes.value(QLatin1String("d")).toString(), flags, budget, &truncated);
    if (truncated)
        document.truncated = true;
    for (qsizetype i = 0; i < subpaths.size(); ++i) {
        if (subpaths.at(i).size() < 2)
            continue;
        SvgShape shape;
        shape.kind = SvgShape::Path;
        shape.transform = transform;
        shape.style = style;
        shape.filterId = filterId;
        shape.clipPathId = clipId;
        shape.points = subpaths.at(i);
        shape.closed = i < flags.size() && flags.at(i) == 1;
        keep(std::move(shape));
    }
}

} // namespace

SvgDocument parseSvg(const QByteArray &xml)
{
    SvgReaderPass pass(xml);
    return pass.run();
}

void parseSvgClipPath(QXmlStreamReader &reader, const QXmlStreamAttributes &attributes, SvgDocument &document)
{
    const QString id = attributes.value(QLatin1String("id")).toString();
    const bool boundingBoxUnits =
        attributes.value(QLatin1String("clipPathUnits")).trimmed() == QLatin1String("objectBoundingBox");
    QList<QPointF> polygon;
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (polygon.isEmpty())
                polygon = svgReaderClipShape(reader.name(), reader.attributes());
        } else if (token == QXmlStreamReader::Invalid) {
            break;
        }
    }
    if (!id.isEmpty() && !polygon.isEmpty() && !boundingBoxUnits)
        document.clipPaths.insert(id, SvgClipPath{polygon});
}

} // namespace Vorn
