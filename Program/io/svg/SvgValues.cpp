#include "io/svg/SvgValues.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

const QRegularExpression &svgValuesLengthPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^([+-]?[0-9]*\\.?[0-9]+(?:[eE][+-]?[0-9]+)?)\\s*([a-zA-Z%]*)$"));
    return pattern;
}

const QRegularExpression &svgValuesTransformPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(matrix|translate|scale|rotate|skewX|skewY)\\s*\\(([^)]*)\\)"));
    return pattern;
}

// The number before a trailing run of letters and percent signs, as the
// numeric attributes, stroke widths and font sizes read it.
double svgValuesStripUnit(const QString &text, bool *ok)
{
    qsizetype end = text.size();
    while (end > 0) {
        const QChar c = text.at(end - 1);
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || c == QLatin1Char('%'))
            --end;
        else
            break;
    }
    return text.left(end).toDouble(ok);
}

double svgValuesClamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// An opacity: a text that is no number reads as 0.
double svgValuesOpacity(const QString &value)
{
    return svgValuesClamp01(value.trimmed().toDouble());
}

// The id after the first "#" up to the next ")" or the end, trimmed.
QString svgValuesIdAfterHash(const QString &text)
{
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return QString();
    const qsizetype close = text.indexOf(QLatin1Char(')'), hash + 1);
    return text.mid(hash + 1, close < 0 ? -1 : close - hash - 1).trimmed();
}

// The numbers of a list split at runs of ASCII white space and commas (as the
// pattern "[\\s,]+" splits it); a part that is no number reads as 0.
QList<double> svgValuesNumbers(QStringView text)
{
    QList<double> numbers;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto separator = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u',' || u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
    };
    while (i < n) {
        while (i < n && separator(text.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < n && !separator(text.at(i)))
            ++i;
        if (i > start)
            numbers.append(text.mid(start, i - start).toDouble());
    }
    return numbers;
}

qint64 svgValuesRoundHalfAway(double value)
{
    return static_cast<qint64>(std::llround(value));
}

} // namespace

double parseSvgLength(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    const QRegularExpressionMatch match = svgValuesLengthPattern().match(trimmed);
    if (!match.hasMatch())
        return 0.0;
    bool ok = false;
    const double number = match.captured(1).toDouble(&ok);
    if (!ok)
        return 0.0;
    const QString unit = match.captured(2).toLower();
    if (unit.isEmpty() || unit == QLatin1String("px"))
        return number;
    if (unit == QLatin1String("mm"))
        return number * 96.0 / 25.4;
    if (unit == QLatin1String("cm"))
        return number * 96.0 / 2.54;
    if (unit == QLatin1String("in"))
        return number * 96.0;
    if (unit == QLatin1String("pt"))
        return number * 96.0 / 72.0;
    if (unit == QLatin1String("pc"))
        return number * 96.0 / 6.0;
    return 0.0;
}

double parseSvgNumberOrPercent(const QString &text, double fallback)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    if (trimmed.endsWith(QLatin1Char('%')))
        return trimmed.chopped(1).toDouble() / 100.0;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    return ok ? number : fallback;
}

void readSvgNumberOrPercentAttribute(const QXmlStreamAttributes &attributes, const QString &name, double &value,
                                     bool &present)
{
    if (!attributes.hasAttribute(name))
        return;
    value = parseSvgNumberOrPercent(attributes.value(name).toString(), value);
    present = true;
}

double readSvgNumberAttribute(const QXmlStreamAttributes &attributes, const QString &name, double fallback)
{
    if (!attributes.hasAttribute(name))
        return fallback;
    bool ok = false;
    const double number = svgValuesStripUnit(attributes.value(name).toString().trimmed(), &ok);
    return ok ? number : fallback;
}

QString parseSvgUrlReference(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1String("url("), Qt::CaseInsensitive))
        return QString();
    return svgValuesIdAfterHash(trimmed);
}

QString readSvgReference(const QXmlStreamAttributes &attributes, const QString &property)
{
    if (attributes.hasAttribute(property)) {
        const QString id = parseSvgUrlReference(attributes.value(property).toString());
        if (!id.isEmpty())
            return id;
    }
    if (!attributes.hasAttribute(QLatin1String("style")))
        return QString();
    const QString style = attributes.value(QLatin1String("style")).toString();
    const QStringList parts = style.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        if (part.left(colon).trimmed().compare(property, Qt::CaseInsensitive) == 0)
            return parseSvgUrlReference(part.mid(colon + 1));
    }
    return QString();
}

int parseSvgColourComponent(const QString &text)
{
    const QString trimmed = text.trimmed();
    double value = 0.0;
    if (trimmed.endsWith(QLatin1Char('%')))
        value = trimmed.chopped(1).toDouble() * 2.55;
    else
        value = trimmed.toDouble();
    return static_cast<int>(std::clamp<qint64>(svgValuesRoundHalfAway(value), -1000000, 1000000));
}

bool parseSvgPaint(const QString &text, QColor &colour, bool &isNone, bool &isUrl)
{
    isNone = false;
    isUrl = false;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (trimmed.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        isNone = true;
        return true;
    }
    if (trimmed.startsWith(QLatin1String("url("), Qt::CaseInsensitive)) {
        isUrl = true;
        return true;
    }
    if (trimmed.compare(QLatin1String("currentColor"), Qt::CaseInsensitive) == 0) {
        colour = QColor(0, 0, 0);
        return true;
    }
    if (trimmed.startsWith(QLatin1String("rgb"), Qt::CaseInsensitive)) {
        const qsizetype open = trimmed.indexOf(QLatin1Char('('));
        const qsizetype close = trimmed.indexOf(QLatin1Char(')'));
        if (open < 0 || close < 0 || open > close)
            return false;
        const QStringList parts = trimmed.mid(open + 1, close - open - 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.size() < 3)
            return false;
        QColor rgb(std::clamp(parseSvgColourComponent(parts.at(0)), 0, 255),
                   std::clamp(parseSvgColourComponent(parts.at(1)), 0, 255),
                   std::clamp(parseSvgColourComponent(parts.at(2)), 0, 255));
        if (parts.size() >= 4)
            rgb.setAlphaF(static_cast<float>(svgValuesClamp01(parts.at(3).trimmed().toDouble())));
        colour = rgb;
        return true;
    }
    const QColor named = QColor::fromString(trimmed);
    if (!named.isValid())
        return false;
    colour = named;
    return true;
}

void applySvgStyleProperty(SvgStyle &style, const QString &name, const QString &value)
{
    const QString property = name.trimmed().toLower();
    const QString text = value.trimmed();
    if (text.isEmpty())
        return;
    if (property == QLatin1String("fill")) {
        QColor colour;
        bool none = false;
        bool url = false;
        if (!parseSvgPaint(text, colour, none, url))
            return;
        if (none) {
            style.fillEnabled = false;
            style.fillSolid = true;
            style.fillGradientId.clear();
        } else if (url) {
            style.fillEnabled = true;
            style.fillSolid = false;
            style.usesPaintServer = true;
            if (text.contains(QLatin1Char('#')))
                style.fillGradientId = svgValuesIdAfterHash(text);
        } else {
            style.fillEnabled = true;
            style.fillSolid = true;
            style.fillColour = colour;
            style.fillGradientId.clear();
        }
    } else if (property == QLatin1String("fill-opacity")) {
        style.fillOpacity = svgValuesOpacity(text);
    } else if (property == QLatin1String("stroke")) {
        QColor colour;
        bool none = false;
        bool url = false;
        if (!parseSvgPaint(text, colour, none, url))
            return;
        if (none) {
            style.strokeEnabled = false;
        } else if (url) {
            style.strokeEnabled = true;
            style.strokeSolid = false;
            style.usesPaintServer = true;
        } else {
            style.strokeEnabled = true;
            style.strokeSolid = true;
            style.strokeColour = colour;
        }
    } else if (property == QLatin1String("stroke-width")) {
        bool ok = false;
        const double width = svgValuesStripUnit(text, &ok);
        if (ok)
            style.strokeWidth = width;
    } else if (property == QLatin1String("stroke-opacity")) {
        style.strokeOpacity = svgValuesOpacity(text);
    } else if (property == QLatin1String("stroke-linecap")) {
        const QString cap = text.toLower();
        style.lineCap = cap == QLatin1String("round") ? 1 : cap == QLatin1String("square") ? 2 : 0;
    } else if (property == QLatin1String("stroke-linejoin")) {
        const QString join = text.toLower();
        style.lineJoin = join == QLatin1String("round") ? 1 : join == QLatin1String("bevel") ? 2 : 0;
    } else if (property == QLatin1String("stroke-miterlimit")) {
        bool ok = false;
        const double limit = text.toDouble(&ok);
        if (ok && limit >= 1.0)
            style.miterLimit = limit;
    } else if (property == QLatin1String("opacity")) {
        const double opacity = svgValuesOpacity(text);
        style.fillOpacity *= opacity;
        style.strokeOpacity *= opacity;
    } else if (property == QLatin1String("font-family")) {
        QString families = text;
        families.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        const QStringList parts = families.split(QLatin1Char(','), Qt::SkipEmptyParts);
        style.fontFamily = parts.isEmpty() ? QString() : parts.first().trimmed();
    } else if (property == QLatin1String("font-size")) {
        bool ok = false;
        const double size = svgValuesStripUnit(text, &ok);
        if (ok)
            style.fontSize = size;
    } else if (property == QLatin1String("font-weight")) {
        bool whole = false;
        const int weight = text.toInt(&whole);
        style.bold = text.compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0 || (whole && weight > 599);
    } else if (property == QLatin1String("font-style")) {
        style.italic = text.compare(QLatin1String("italic"), Qt::CaseInsensitive) == 0
                       || text.compare(QLatin1String("oblique"), Qt::CaseInsensitive) == 0;
    } else if (property == QLatin1String("text-anchor")) {
        const QString anchor = text.toLower();
        style.textAnchor = anchor == QLatin1String("middle") ? 1 : anchor == QLatin1String("end") ? 2 : 0;
    }
}

QTransform parseSvgTransform(const QString &text)
{
    QTransform accumulated;
    QRegularExpressionMatchIterator matches = svgValuesTransformPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString function = match.captured(1);
        const QList<double> n = svgValuesNumbers(match.capturedView(2));
        const auto arg = [&n](qsizetype i) { return i < n.size() ? n.at(i) : 0.0; };
        QTransform step;
        if (function == QLatin1String("matrix")) {
            if (n.size() < 6)
                continue;
            step = QTransform(n.at(0), n.at(1), n.at(2), n.at(3), n.at(4), n.at(5));
        } else if (function == QLatin1String("translate")) {
            step = QTransform::fromTranslate(arg(0), arg(1));
        } else if (function == QLatin1String("scale")) {
            step = QTransform::fromScale(arg(0), n.size() >= 2 ? n.at(1) : arg(0));
        } else if (function == QLatin1String("rotate")) {
            if (n.size() >= 3) {
                step.translate(n.at(1), n.at(2));
                step.rotate(arg(0));
                step.translate(-n.at(1), -n.at(2));
            } else {
                step.rotate(arg(0));
            }
        } else if (function == QLatin1String("skewX")) {
            step = QTransform(1, 0, std::tan(arg(0) * M_PI / 180.0), 1, 0, 0);
        } else if (function == QLatin1String("skewY")) {
            step = QTransform(1, std::tan(arg(0) * M_PI / 180.0), 0, 1, 0, 0);
        }
        accumulated = step * accumulated;
    }
    return accumulated;
}

QList<QPointF> parseSvgPoints(const QString &text)
{
    const QList<double> numbers = svgValuesNumbers(text);
    QList<QPointF> points;
    points.reserve(numbers.size() / 2);
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
        points.append(QPointF(numbers.at(i), numbers.at(i + 1)));
    return points;
}

} // namespace Vorn
