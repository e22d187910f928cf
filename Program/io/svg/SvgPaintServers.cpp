#include "io/svg/SvgPaintServers.h"

#include "io/svg/SvgDocument.h"
#include "io/svg/SvgValues.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace Vorn {

namespace {

// The colour of a colour property, when the text is one (not none, not url).
bool svgPaintServersColour(const QString &text, QColor &colour)
{
    QColor read = colour;
    bool none = false;
    bool url = false;
    if (!parseSvgPaint(text, read, none, url) || none || url)
        return false;
    colour = read;
    return true;
}

double svgPaintServersOpacity(const QString &text)
{
    return std::clamp(text.trimmed().toDouble(), 0.0, 1.0);
}

SvgGradientStop svgPaintServersStop(const QXmlStreamAttributes &attributes)
{
    SvgGradientStop stop;
    stop.offset = std::clamp(parseSvgNumberOrPercent(attributes.value(QLatin1String("offset")).toString(), 0.0), 0.0, 1.0);
    QColor colour(0, 0, 0);
    double opacity = 1.0;
    if (attributes.hasAttribute(QLatin1String("stop-color")))
        svgPaintServersColour(attributes.value(QLatin1String("stop-color")).toString(), colour);
    if (attributes.hasAttribute(QLatin1String("stop-opacity")))
        opacity = svgPaintServersOpacity(attributes.value(QLatin1String("stop-opacity")).toString());
    const QStringList parts =
        attributes.value(QLatin1String("style")).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString name = part.left(colon).trimmed().toLower();
        const QString value = part.mid(colon + 1).trimmed();
        if (name == QLatin1String("stop-color"))
            svgPaintServersColour(value, colour);
        else if (name == QLatin1String("stop-opacity"))
            opacity = svgPaintServersOpacity(value);
    }
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    stop.colour = colour;
    return stop;
}

} // namespace

void parseSvgGradient(QXmlStreamReader &reader, const QString &elementName, const QXmlStreamAttributes &attributes,
                      SvgDocument &document)
{
    SvgGradient gradient;
    const QString id = attributes.value(QLatin1String("id")).toString();
    gradient.radial = elementName == QLatin1String("radialGradient");
    if (attributes.hasAttribute(QLatin1String("gradientUnits")))
        gradient.userSpaceOnUse =
            attributes.value(QLatin1String("gradientUnits")).trimmed() == QLatin1String("userSpaceOnUse");
    if (attributes.hasAttribute(QLatin1String("spreadMethod")))
        gradient.spreadMethod = attributes.value(QLatin1String("spreadMethod")).toString().trimmed().toLower();
    if (attributes.hasAttribute(QLatin1String("gradientTransform"))) {
        gradient.gradientTransform = parseSvgTransform(attributes.value(QLatin1String("gradientTransform")).toString());
        gradient.hasGradientTransform = true;
    }
    const QString reference = attributes.hasAttribute(QLatin1String("xlink:href"))
                                  ? attributes.value(QLatin1String("xlink:href")).toString()
                                  : attributes.value(QLatin1String("href")).toString();
    if (reference.startsWith(QLatin1Char('#')))
        gradient.href = reference.mid(1);

    bool present = false;
    if (gradient.radial) {
        readSvgNumberOrPercentAttribute(attributes, QStringLiteral("cx"), gradient.cx, present);
        readSvgNumberOrPercentAttribute(attributes, QStringLiteral("cy"), gradient.cy, present);
        readSvgNumberOrPercentAttribute(attributes, QStringLiteral("r"), gradient.r, present);
        readSvgNumberOrPercentAttribute(attributes, QStringLiteral("fx"), gradient.fx, gradient.hasFx);
        readSvgNumberOrPercentAttribute(attributes, QStringLiteral("fy"), gradient.fy, gradient.hasFy);
        present = present || gradient.hasFx || gradient.hasFy;
    } else {
        readSvgNumberOrPercentAttribute(attributes, QStringLiteral("x1"), gradient.x1, present);
        readSvgNumberOrPercentAttribute(attributes, QStringLiteral("y1"), gradient.y1, present);
        readSvgNumberOrPercentAttribute(attributes, QStringLiteral("x2"), gradient.x2, present);
        readSvgNumberOrPercentAttribute(attributes, QStringLiteral("y2"), gradient.y2, present);
    }
    gradient.hasGeometry = present;

    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (reader.name() == QLatin1String("stop"))
                gradient.stops.append(svgPaintServersStop(reader.attributes()));
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Invalid) {
            break;
        }
    }
    if (!id.isEmpty())
        document.gradients.insert(id, gradient);
}

void parseSvgFilter(QXmlStreamReader &reader, const QXmlStreamAttributes &attributes, SvgDocument &document)
{
    SvgFilterEffect effect;
    const QString id = attributes.value(QLatin1String("id")).toString();
    double blur = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    QColor flood(0, 0, 0);
    bool hasFloodOpacity = false;
    double floodOpacity = 1.0;
    bool blurSeen = false;
    bool offsetSeen = false;

    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token == QXmlStreamReader::Invalid)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = reader.name();
        const QXmlStreamAttributes primitive = reader.attributes();
        if (name.startsWith(QLatin1String("fe")))
            ++effect.primitiveCount;
        if (name == QLatin1String("feDropShadow")) {
            effect.kind = SvgFilterEffect::DropShadow;
            effect.dx = readSvgNumberAttribute(primitive, QStringLiteral("dx"), 2.0);
            effect.dy = readSvgNumberAttribute(primitive, QStringLiteral("dy"), 2.0);
            effect.stdDeviation = readSvgNumberAttribute(primitive, QStringLiteral("stdDeviation"), 2.0);
            if (primitive.hasAttribute(QLatin1String("flood-color")))
                svgPaintServersColour(primitive.value(QLatin1String("flood-color")).toString(), effect.colour);
            if (primitive.hasAttribute(QLatin1String("flood-opacity")))
                effect.colour.setAlphaF(static_cast<float>(
                    svgPaintServersOpacity(primitive.value(QLatin1String("flood-opacity")).toString())));
        } else if (name == QLatin1String("feGaussianBlur")) {
            blur = readSvgNumberAttribute(primitive, QStringLiteral("stdDeviation"), 0.0);
            blurSeen = true;
        } else if (name == QLatin1String("feOffset")) {
            offsetX = readSvgNumberAttribute(primitive, QStringLiteral("dx"), 0.0);
            offsetY = readSvgNumberAttribute(primitive, QStringLiteral("dy"), 0.0);
            offsetSeen = true;
        } else if (name == QLatin1String("feFlood")) {
            if (primitive.hasAttribute(QLatin1String("flood-color")))
                svgPaintServersColour(primitive.value(QLatin1String("flood-color")).toString(), flood);
            if (primitive.hasAttribute(QLatin1String("flood-opacity"))) {
                floodOpacity = svgPaintServersOpacity(primitive.value(QLatin1String("flood-opacity")).toString());
                hasFloodOpacity = true;
            }
        }
    }
    if (effect.kind == SvgFilterEffect::None && blurSeen) {
        effect.stdDeviation = blur;
        if (offsetSeen) {
            effect.kind = SvgFilterEffect::DropShadow;
            effect.dx = offsetX;
            effect.dy = offsetY;
            effect.colour = flood;
            if (hasFloodOpacity)
                effect.colour.setAlphaF(static_cast<float>(floodOpacity));
        } else {
            effect.kind = SvgFilterEffect::Blur;
        }
    }
    if (!id.isEmpty() && effect.kind != SvgFilterEffect::None)
        document.filters.insert(id, effect);
}

} // namespace Vorn
