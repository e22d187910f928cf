#include "scene/data/TrussGeometry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

constexpr double kTrussTwoPi = 2.0 * std::numbers::pi;
constexpr int kTrussRoundSides = 24;
constexpr int kTrussMaxBays = 20000;

// A size counts only when it is finite and above 1e-9; NaN and infinities from
// damaged parameters give empty geometry like a zero size does.
bool trussGeometrySize(double value)
{
    return std::isfinite(value) && value > 1e-9;
}

double trussChordRadius(double chordDiameter)
{
    return !(chordDiameter >= 1.0) ? 0.5 : chordDiameter / 2.0;
}

double trussBraceRadius(double chordDiameter)
{
    return !(chordDiameter >= 1.0) ? 0.275 : chordDiameter * 0.5 * 0.55;
}

// A 24-segment circle around the x axis at `x`, centred on (y0, z0).
void trussAppendCircle(std::vector<glm::dvec3> &segments, double x, double y0, double z0, double radius)
{
    auto at = [&](int k) {
        const double theta = kTrussTwoPi * double(k) / double(kTrussRoundSides);
        return glm::dvec3(x, y0 + radius * std::cos(theta), z0 + radius * std::sin(theta));
    };
    for (int k = 0; k < kTrussRoundSides; ++k) {
        segments.push_back(at(k));
        segments.push_back(at((k + 1) % kTrussRoundSides));
    }
}

bool trussSizesUsable(double length, double width, double height)
{
    return trussGeometrySize(length) && trussGeometrySize(width) && trussGeometrySize(height);
}

} // namespace

CrossSectionShape parseCrossSectionShape(const QString &word)
{
    for (int shape = 1; shape <= 4; ++shape) {
        if (word.compare(crossSectionShapeName(shape), Qt::CaseInsensitive) == 0)
            return CrossSectionShape(shape);
    }
    return CrossSectionShape::Square;
}

QString crossSectionShapeName(int shape)
{
    switch (shape) {
    case 1:
        return QStringLiteral("Triangular");
    case 2:
        return QStringLiteral("Flat");
    case 3:
        return QStringLiteral("Circular");
    case 4:
        return QStringLiteral("Ladder");
    default:
        return QStringLiteral("Square");
    }
}

std::vector<glm::dvec2> trussChordOffsets(int shape, double width, double height)
{
    const double a = width / 2.0;
    const double b = height / 2.0;
    switch (shape) {
    case 1:
        return {{-a, -b}, {a, -b}, {0.0, b}};
    case 2:
    case 4:
        return {{-a, 0.0}, {a, 0.0}};
    case 3: {
        const double r = std::max(a, b);
        std::vector<glm::dvec2> out;
        for (int k = 0; k < 4; ++k) {
            const double theta = std::numbers::pi / 4.0 + k * std::numbers::pi / 2.0;
            out.emplace_back(r * std::cos(theta), r * std::sin(theta));
        }
        return out;
    }
    default:
        return {{-a, -b}, {a, -b}, {a, b}, {-a, b}};
    }
}

PerpendicularFrame perpendicularFrame(const glm::dvec3 &direction)
{
    const glm::dvec3 reference = std::abs(direction.z) < 0.9 ? glm::dvec3(0.0, 0.0, 1.0) : glm::dvec3(1.0, 0.0, 0.0);
    PerpendicularFrame frame;
    frame.u = glm::normalize(glm::cross(reference, direction));
    frame.v = glm::cross(direction, frame.u);
    return frame;
}

void trussTubeSegment(std::vector<glm::dvec3> &triangles, const glm::dvec3 &start, const glm::dvec3 &end,
                      double radius, int sides, bool caps)
{
    const double length = glm::length(end - start);
    if (!(length >= 1e-9) || !std::isfinite(length) || !trussGeometrySize(radius) || sides < 3)
        return;
    const glm::dvec3 d = (end - start) / length;
    const PerpendicularFrame frame = perpendicularFrame(d);
    std::vector<glm::dvec3> a(static_cast<size_t>(sides)), b(static_cast<size_t>(sides));
    for (int k = 0; k < sides; ++k) {
        const double theta = kTrussTwoPi * double(k) / double(sides);
        const glm::dvec3 offset = radius * (frame.u * std::cos(theta) + frame.v * std::sin(theta));
        a[size_t(k)] = start + offset;
        b[size_t(k)] = end + offset;
    }
    triangles.reserve(triangles.size() + size_t(sides) * (caps ? 12 : 6));
    for (int k = 0; k < sides; ++k) {
        const size_t i = size_t(k), j = size_t((k + 1) % sides);
        triangles.insert(triangles.end(), {a[i], a[j], b[j], a[i], b[j], b[i]});
    }
    if (!caps)
        return;
    for (int k = 0; k < sides; ++k) {
        const size_t i = size_t(k), j = size_t((k + 1) % sides);
        triangles.insert(triangles.end(), {end, b[i], b[j], start, a[j], a[i]});
    }
}

void appendRoundTube(std::vector<glm::dvec3> &triangles, const glm::dvec3 &start, const glm::dvec3 &end, double radius)
{
    trussTubeSegment(triangles, start, end, radius, kTrussRoundSides, true);
}

std::vector<glm::dvec3> pipeSegments(double length, double diameter)
{
    std::vector<glm::dvec3> out;
    if (!trussGeometrySize(length) || !trussGeometrySize(diameter))
        return out;
    out.reserve(98);
    out.emplace_back(-length / 2.0, 0.0, 0.0);
    out.emplace_back(length / 2.0, 0.0, 0.0);
    trussAppendCircle(out, -length / 2.0, 0.0, 0.0, diameter / 2.0);
    trussAppendCircle(out, length / 2.0, 0.0, 0.0, diameter / 2.0);
    return out;
}

std::vector<glm::dvec3> pipeMesh(double length, double diameter)
{
    std::vector<glm::dvec3> out;
    if (!trussGeometrySize(length) || !trussGeometrySize(diameter))
        return out;
    appendRoundTube(out, glm::dvec3(-length / 2.0, 0.0, 0.0), glm::dvec3(length / 2.0, 0.0, 0.0), diameter / 2.0);
    return out;
}

std::vector<glm::dvec3> trussChordSegments(int shape, double length, double width, double height,
                                           double chordDiameter)
{
    std::vector<glm::dvec3> out;
    if (!trussSizesUsable(length, width, height))
        return out;
    const double x0 = -length / 2.0, x1 = length / 2.0;
    for (const glm::dvec2 &chord : trussChordOffsets(shape, width, height)) {
        if (!(chordDiameter > 1e-9)) {
            out.emplace_back(x0, chord.x, chord.y);
            out.emplace_back(x1, chord.x, chord.y);
            continue;
        }
        const double r = trussChordRadius(chordDiameter);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const double theta = quarter * std::numbers::pi / 2.0;
            const double y = chord.x + r * std::cos(theta), z = chord.y + r * std::sin(theta);
            out.emplace_back(x0, y, z);
            out.emplace_back(x1, y, z);
        }
        trussAppendCircle(out, x0, chord.x, chord.y, r);
        trussAppendCircle(out, x1, chord.x, chord.y, r);
    }
    return out;
}

std::vector<glm::dvec3> trussChordMesh(int shape, double length, double width, double height, double chordDiameter)
{
    std::vector<glm::dvec3> out;
    if (!trussSizesUsable(length, width, height))
        return out;
    const double r = trussChordRadius(chordDiameter);
    for (const glm::dvec2 &chord : trussChordOffsets(shape, width, height))
        appendRoundTube(out, glm::dvec3(-length / 2.0, chord.x, chord.y), glm::dvec3(length / 2.0, chord.x, chord.y), r);
    return out;
}

std::vector<TrussBrace> trussBraceSegments(int shape, double length, double width, double height,
                                           double chordDiameter)
{
    std::vector<TrussBrace> out;
    if (!trussSizesUsable(length, width, height))
        return out;
    const double radius = trussBraceRadius(chordDiameter);
    // One bay per 500 mm, halves rounded away from zero; the cap is applied before
    // rounding so that a huge length cannot overflow the conversion.
    const double bays = length / 10000.0 * 2.0;
    const int n = std::clamp(bays >= double(kTrussMaxBays) ? kTrussMaxBays : int(std::lround(bays)), 1, kTrussMaxBays);
    const double step = length / double(n);
    auto station = [&](int i) { return double(i) * step - length / 2.0; };
    const std::vector<glm::dvec2> chords = trussChordOffsets(shape, width, height);

    if (shape == int(CrossSectionShape::Ladder)) {
        const glm::dvec2 first = chords.front(), last = chords.back();
        out.reserve(size_t(n) + 1);
        for (int i = 0; i <= n; ++i)
            out.push_back({glm::dvec3(station(i), first.x, first.y), glm::dvec3(station(i), last.x, last.y), radius});
        return out;
    }
    const int count = int(chords.size());
    const int faces = count == 2 ? 1 : count;
    out.reserve(size_t(faces) * size_t(n));
    for (int face = 0; face < faces; ++face) {
        const glm::dvec2 p = chords[size_t(face)];
        const glm::dvec2 q = chords[size_t((face + 1) % count)];
        for (int i = 0; i < n; ++i) {
            const glm::dvec2 from = i % 2 == 0 ? p : q;
            const glm::dvec2 to = i % 2 == 0 ? q : p;
            out.push_back({glm::dvec3(station(i), from.x, from.y), glm::dvec3(station(i + 1), to.x, to.y), radius});
        }
    }
    return out;
}

std::vector<glm::dvec3> trussBraceMesh(int shape, double length, double width, double height, double chordDiameter)
{
    std::vector<glm::dvec3> out;
    for (const TrussBrace &brace : trussBraceSegments(shape, length, width, height, chordDiameter))
        trussTubeSegment(out, brace.start, brace.end, brace.radius, 4, true);
    return out;
}

std::vector<glm::dvec3> trussMesh(int shape, double length, double width, double height, double chordDiameter)
{
    std::vector<glm::dvec3> out = trussChordMesh(shape, length, width, height, chordDiameter);
    if (!out.empty()) {
        const std::vector<glm::dvec3> braces = trussBraceMesh(shape, length, width, height, chordDiameter);
        out.insert(out.end(), braces.begin(), braces.end());
    }
    return out;
}

std::vector<glm::dvec3> trussWireframe(int shape, double length, double width, double height)
{
    std::vector<glm::dvec3> out = trussChordSegments(shape, length, width, height, 0.0);
    if (out.empty())
        return out;
    for (const TrussBrace &brace : trussBraceSegments(shape, length, width, height, 1.0)) {
        out.push_back(brace.start);
        out.push_back(brace.end);
    }
    return out;
}

} // namespace Vorn
