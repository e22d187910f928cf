#include "render2d/FillGradient.h"

#include "render2d/FillJsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

constexpr double kGradientDegenerate = 1e-9;
const QPointF kGradientAxisCentre(0.5, 0.5);

double gradientToLinear(int channel)
{
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

int gradientFromLinear(double m)
{
    if (m < 0.0)
        return 0;
    m = std::min(m, 1.0);
    const double v = m <= 0.0031308 ? 12.92 * m : 1.055 * std::pow(m, 1.0 / 2.4) - 0.055;
    return std::clamp(int(std::lround(v * 255.0)), 0, 255);
}

QColor gradientMix(const QColor &a, const QColor &b, double t)
{
    const auto mix = [t](int ca, int cb) {
        return gradientFromLinear((1.0 - t) * gradientToLinear(ca) + t * gradientToLinear(cb));
    };
    const int alpha = std::clamp(int(std::lround((1.0 - t) * a.alpha() + t * b.alpha())), 0, 255);
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), alpha);
}

bool gradientIsDegenerate(const FillGradient &g)
{
    const QPointF d = g.end - g.start;
    return std::abs(d.x()) < kGradientDegenerate && std::abs(d.y()) < kGradientDegenerate;
}

QPointF gradientAxisUnit(double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return QPointF(std::cos(radians), std::sin(radians));
}

double gradientDot(const QPointF &a, const QPointF &b)
{
    return a.x() * b.x() + a.y() * b.y();
}

void gradientPlaceOnAxis(FillGradient &g, const QPointF &u, double a, double b)
{
    g.start = kGradientAxisCentre + (a - 0.5) * u;
    g.end = kGradientAxisCentre + (b - 0.5) * u;
}

} // namespace

FillGradient FillGradient::twoColour(const QColor &from, const QColor &to)
{
    FillGradient g;
    g.stops = {{0.0, from}, {1.0, to}};
    return g;
}

double FillGradient::linearAngle() const
{
    if (gradientIsDegenerate(*this))
        return 0.0;
    const QPointF d = end - start;
    return std::atan2(d.y(), d.x()) * 180.0 / std::numbers::pi;
}

std::pair<double, double> FillGradient::linearOffsets() const
{
    if (gradientIsDegenerate(*this))
        return {start.x(), end.x()};
    const QPointF u = gradientAxisUnit(linearAngle());
    const QPointF origin = kGradientAxisCentre - u / 2.0;
    return {gradientDot(start - origin, u), gradientDot(end - origin, u)};
}

void FillGradient::setLinearAngle(double degrees)
{
    const auto [a, b] = linearOffsets();
    gradientPlaceOnAxis(*this, gradientAxisUnit(degrees), a, b);
}

void FillGradient::setLinearOffsets(double startOffset, double endOffset)
{
    if (gradientIsDegenerate(*this)) {
        start = QPointF(startOffset, 0.5);
        end = QPointF(endOffset, 0.5);
        return;
    }
    gradientPlaceOnAxis(*this, gradientAxisUnit(linearAngle()), startOffset, endOffset);
}

QString fillGradientToJson(const FillGradient &gradient)
{
    QJsonObject object;
    QJsonArray coords;
    if (gradient.type == 1) {
        object.insert(QStringLiteral("type"), QStringLiteral("radial"));
        coords = {gradient.center.x(), gradient.center.y(), gradient.radius, gradient.focalPoint.x(),
                  gradient.focalPoint.y()};
    } else {
        object.insert(QStringLiteral("type"), QStringLiteral("linear"));
        coords = {gradient.start.x(), gradient.start.y(), gradient.end.x(), gradient.end.y()};
    }
    object.insert(QStringLiteral("coords"), coords);
    object.insert(QStringLiteral("spread"), gradient.spread == 1   ? QStringLiteral("reflect")
                                            : gradient.spread == 2 ? QStringLiteral("repeat")
                                                                   : QStringLiteral("pad"));
    QJsonArray stops;
    for (const QGradientStop &stop : gradient.stops)
        stops.append(QJsonArray{stop.first, fillColourText(stop.second)});
    object.insert(QStringLiteral("stops"), stops);
    // QJsonObject keeps its keys sorted, which is the written order.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

FillGradient fillGradientFromJson(const QString &text)
{
    FillGradient g;
    const QJsonDocument doc = fillJsonDocument(text);
    if (!doc.isObject())
        return g;
    const QJsonObject object = doc.object();

    g.type = object.value(QStringLiteral("type")).toString() == QStringLiteral("radial") ? 1 : 0;
    const QString spread = object.value(QStringLiteral("spread")).toString();
    g.spread = spread == QStringLiteral("reflect") ? 1 : spread == QStringLiteral("repeat") ? 2 : 0;

    const QJsonArray coords = object.value(QStringLiteral("coords")).toArray();
    const auto e = [&coords](int i) { return coords.at(i).toDouble(); };
    if (g.type == 0 && coords.size() >= 4) {
        g.start = QPointF(e(0), e(1));
        g.end = QPointF(e(2), e(3));
    } else if (g.type == 1 && coords.size() >= 3) {
        g.center = QPointF(e(0), e(1));
        g.radius = e(2);
        g.focalPoint = coords.size() >= 5 ? QPointF(e(3), e(4)) : g.center;
    }

    for (const QJsonValue &value : object.value(QStringLiteral("stops")).toArray()) {
        if (!value.isArray())
            continue;
        const QJsonArray pair = value.toArray();
        if (pair.size() < 2)
            continue;
        const double position = std::clamp(pair.at(0).toDouble(), 0.0, 1.0);
        bool ok = false;
        const QColor colour = fillColourFromText(pair.at(1).toString(), &ok);
        g.stops.append({position, ok ? colour : QColor(0, 0, 0, 255)});
    }
    std::stable_sort(g.stops.begin(), g.stops.end(),
                     [](const QGradientStop &a, const QGradientStop &b) { return a.first < b.first; });
    return g;
}

QBrush fillGradientBrush(const FillGradient &gradient)
{
    if (gradient.stops.isEmpty())
        return QBrush();
    const auto spread = gradient.spread == 1   ? QGradient::ReflectSpread
                        : gradient.spread == 2 ? QGradient::RepeatSpread
                                               : QGradient::PadSpread;
    const auto finish = [&](QGradient &g) {
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setSpread(spread);
        addGradientStops(g, gradient.stops);
        return QBrush(g);
    };
    if (gradient.type == 1) {
        QRadialGradient radial(gradient.center, gradient.radius, gradient.focalPoint);
        return finish(radial);
    }
    QLinearGradient linear(gradient.start, gradient.end);
    return finish(linear);
}

void addGradientStops(QGradient &gradient, const QGradientStops &stops)
{
    if (stops.isEmpty())
        return;
    gradient.setColorAt(stops.first().first, stops.first().second);
    for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
        const QGradientStop &a = stops.at(i);
        const QGradientStop &b = stops.at(i + 1);
        const double span = b.first - a.first;
        if (span > 1e-6 && a.second.rgba() != b.second.rgba()) {
            for (int j = 1; j <= 7; ++j) {
                const double t = j / 8.0;
                gradient.setColorAt(a.first + t * span, gradientMix(a.second, b.second, t));
            }
        }
        gradient.setColorAt(b.first, b.second);
    }
}

} // namespace Vorn
