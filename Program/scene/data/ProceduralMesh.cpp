#include "scene/data/ProceduralMesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace Vorn {

namespace {

using ProceduralMeshTriple = std::array<int, 3>;

constexpr double kProceduralMeshCos20 = 0.9396926207859084;
constexpr double kProceduralMeshCos25 = 0.9063077870366499;
// Steps of one pass (posts along an edge, legs along an edge, grid rows and
// columns) above which a pass is skipped: only absurd sizes from damaged
// parameters get there, and they must not stall the program.
constexpr double kProceduralMeshMaxSteps = 100000.0;

double proceduralMeshCross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double proceduralMeshShoelace(const QList<QPointF> &p)
{
    double sum = 0.0;
    const qsizetype n = p.size();
    for (qsizetype i = 0; i < n; ++i)
        sum += proceduralMeshCross(p[i], p[(i + 1) % n]);
    return sum;
}

double proceduralMeshLength(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

glm::dvec3 proceduralMeshAt(QPointF p, double z)
{
    return glm::dvec3(p.x(), p.y(), z);
}

// Calls visit(a, b, outward normal) for every edge of the closed outline that
// has a length and an outward normal.
template <typename Visit>
void proceduralMeshEachEdge(const QList<QPointF> &outline, Visit visit)
{
    const double orientation = outlineOrientation(outline);
    const int n = int(outline.size());
    for (int j = 0; j < n; ++j) {
        const QPointF a = outline[j], b = outline[(j + 1) % n];
        if (proceduralMeshLength(b - a) < 1e-9)
            continue;
        const QPointF normal = outwardEdgeNormal(a, b, orientation);
        if (!normal.isNull())
            visit(a, b, normal);
    }
}

// Whether a pass of steps of `step` along `length` stays within reason.
bool proceduralMeshStepsBounded(double length, double step)
{
    return std::isfinite(length) && step > 0.0 && length / step < kProceduralMeshMaxSteps;
}

// Inside or on the boundary: the three edge-side tests do not disagree strictly.
bool proceduralMeshInTriangle(QPointF p, QPointF a, QPointF b, QPointF c)
{
    auto side = [](QPointF p1, QPointF p2, QPointF p3) {
        return (p1.x() - p3.x()) * (p2.y() - p3.y()) - (p2.x() - p3.x()) * (p1.y() - p3.y());
    };
    const double d1 = side(p, a, b);
    const double d2 = side(p, b, c);
    const double d3 = side(p, c, a);
    const bool negative = d1 < 0.0 || d2 < 0.0 || d3 < 0.0;
    const bool positive = d1 > 0.0 || d2 > 0.0 || d3 > 0.0;
    return !(negative && positive);
}

// Ear clipping of an outline with a shoelace sum >= 0; the fan from the first
// point when some pass finds no ear (collinear or self-crossing outlines).
std::vector<ProceduralMeshTriple> proceduralMeshCaps(const QList<QPointF> &p)
{
    const int n = int(p.size());
    if (n == 3)
        return {{0, 1, 2}};
    std::vector<ProceduralMeshTriple> triples;
    std::vector<int> w(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        w[size_t(i)] = i;
    int cursor = 0;
    int misses = 0;
    bool done = false;
    while (misses < int(w.size())) {
        const int size = int(w.size());
        if (size == 3) {
            triples.push_back({w[0], w[1], w[2]});
            done = true;
            break;
        }
        const int i = cursor % size;
        const int cur = w[size_t(i)];
        const int prev = w[size_t((i - 1 + size) % size)];
        const int next = w[size_t((i + 1) % size)];
        cursor = i + 1;
        ++misses;
        if (!(proceduralMeshCross(p[cur] - p[prev], p[next] - p[cur]) > 0.0))
            continue;
        bool blocked = false;
        for (int other : w) {
            if (other != prev && other != cur && other != next
                && proceduralMeshInTriangle(p[other], p[prev], p[cur], p[next])) {
                blocked = true;
                break;
            }
        }
        if (blocked)
            continue;
        triples.push_back({prev, cur, next});
        w.erase(w.begin() + i);
        cursor = i;
        misses = 0;
    }
    if (!done) {
        triples.clear();
        for (int i = 1; i + 1 < n; ++i)
            triples.push_back({0, i, i + 1});
    }
    return triples;
}

// Even-odd rule.
bool proceduralMeshInside(const QList<QPointF> &outline, QPointF c)
{
    bool inside = false;
    const qsizetype n = outline.size();
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const QPointF pi = outline[i], pj = outline[j];
        if ((c.y() < pi.y()) != (c.y() < pj.y())
            && c.x() < (c.y() - pi.y()) * (pj.x() - pi.x()) / (pj.y() - pi.y()) + pi.x())
            inside = !inside;
    }
    return inside;
}

// The legs placed so far, each tested against the rules of placement before it
// is accepted and its tube built.
class ProceduralMeshLegs
{
public:
    ProceduralMeshLegs(const QList<QPointF> &outline, double inset, double gap, double radius, double height,
                       std::vector<glm::dvec3> &out)
        : m_outline(outline), m_inset(inset), m_gap(gap), m_radius(radius), m_height(height), m_out(out)
    {
    }

    bool fitsInside(QPointF c) const
    {
        return proceduralMeshInside(m_outline, c) && distanceToOutline(m_outline, c) >= m_inset;
    }

    void offer(QPointF c)
    {
        if (!fitsInside(c))
            return;
        for (const QPointF &leg : m_legs) {
            if (proceduralMeshLength(leg - c) < m_gap)
                return;
        }
        m_legs.append(c);
        tubeBetween(m_out, proceduralMeshAt(c, 0.0), proceduralMeshAt(c, m_height), m_radius);
    }

    qsizetype count() const { return m_legs.size(); }

private:
    const QList<QPointF> &m_outline;
    double m_inset;
    double m_gap;
    double m_radius;
    double m_height;
    std::vector<glm::dvec3> &m_out;
    QList<QPointF> m_legs;
};

} // namespace

QList<QPointF> deckOutline(const QString &shape, double width, double depth, int segments)
{
    const double hw = std::max(width / 2.0, 250.0);
    const double hd = std::max(depth / 2.0, 250.0);
    if (shape.compare(QLatin1String("Triangular"), Qt::CaseInsensitive) == 0)
        return {QPointF(0.0, -hd), QPointF(hw, hd), QPointF(-hw, hd)};
    if (shape.compare(QLatin1String("Circular"), Qt::CaseInsensitive) == 0) {
        const int n = std::max(segments, 3);
        QList<QPointF> out;
        out.reserve(n);
        for (int i = 0; i < n; ++i) {
            const double theta = double(i) * 2.0 * std::numbers::pi / double(n);
            out.append(QPointF(std::cos(theta) * hw, std::sin(theta) * hd));
        }
        return out;
    }
    return {QPointF(-hw, -hd), QPointF(hw, -hd), QPointF(hw, hd), QPointF(-hw, hd)};
}

std::vector<glm::dvec3> extrudeOutlineTriangles(const QList<QPointF> &outline, double baseZ, double height,
                                                bool closed)
{
    std::vector<glm::dvec3> out;
    QList<QPointF> p = outline;
    const int n = int(p.size());
    if (n < 2 || height == 0.0)
        return out;
    const bool wrap = closed && n > 2;
    if (wrap && proceduralMeshShoelace(p) < 0.0)
        std::reverse(p.begin(), p.end());
    // A downward extrusion is built as the same prism from its lower face up, so
    // that its faces point outward like those of an upward one.
    const double z0 = height < 0.0 ? baseZ + height : baseZ;
    const double z1 = height < 0.0 ? baseZ : baseZ + height;
    const int segments = wrap ? n : n - 1;
    out.reserve(size_t(segments) * 6 + (wrap ? size_t(n - 2) * 6 : 0));
    for (int i = 0; i < segments; ++i) {
        const QPointF a = p[i];
        const QPointF b = p[(i + 1) % n];
        out.insert(out.end(), {proceduralMeshAt(a, z0), proceduralMeshAt(b, z0), proceduralMeshAt(b, z1),
                               proceduralMeshAt(a, z0), proceduralMeshAt(b, z1), proceduralMeshAt(a, z1)});
    }
    if (!wrap)
        return out;
    const std::vector<ProceduralMeshTriple> caps = proceduralMeshCaps(p);
    for (const ProceduralMeshTriple &t : caps)
        out.insert(out.end(), {proceduralMeshAt(p[t[0]], z1), proceduralMeshAt(p[t[1]], z1), proceduralMeshAt(p[t[2]], z1)});
    for (const ProceduralMeshTriple &t : caps)
        out.insert(out.end(), {proceduralMeshAt(p[t[0]], z0), proceduralMeshAt(p[t[2]], z0), proceduralMeshAt(p[t[1]], z0)});
    return out;
}

std::vector<glm::dvec3> extrudeOutlineEdges(const QList<QPointF> &p, double baseZ, double height, bool closed)
{
    std::vector<glm::dvec3> out;
    const int n = int(p.size());
    if (n < 2 || height == 0.0)
        return out;
    const bool wrap = closed && n > 2;
    const double z0 = baseZ;
    const double z1 = baseZ + height;
    const int segments = wrap ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF a = p[i];
        const QPointF b = p[(i + 1) % n];
        out.insert(out.end(), {proceduralMeshAt(a, z1), proceduralMeshAt(b, z1), proceduralMeshAt(a, z0),
                               proceduralMeshAt(b, z0)});
    }
    for (int j = 0; j < n; ++j) {
        bool corner = true;
        if (wrap || (j > 0 && j < n - 1)) {
            const QPointF w1 = p[j] - p[(j - 1 + n) % n];
            const QPointF w2 = p[(j + 1) % n] - p[j];
            const double l1 = proceduralMeshLength(w1);
            const double l2 = proceduralMeshLength(w2);
            corner = l1 >= 1e-9 && l2 >= 1e-9 && QPointF::dotProduct(w1, w2) / (l1 * l2) < kProceduralMeshCos20;
        }
        if (corner)
            out.insert(out.end(), {proceduralMeshAt(p[j], z0), proceduralMeshAt(p[j], z1)});
    }
    return out;
}

void tubeBetween(std::vector<glm::dvec3> &triangles, const glm::dvec3 &start, const glm::dvec3 &end, double radius)
{
    const double length = glm::length(end - start);
    if (!(length >= 1e-9) || !std::isfinite(length) || !(radius > 1e-9) || !std::isfinite(radius))
        return;
    const glm::dvec3 d = (end - start) / length;
    const glm::dvec3 reference = std::abs(d.z) < 0.9 ? glm::dvec3(0.0, 0.0, 1.0) : glm::dvec3(1.0, 0.0, 0.0);
    const glm::dvec3 u = glm::normalize(glm::cross(d, reference));
    const glm::dvec3 v = glm::cross(d, u);
    constexpr int kSides = 12;
    std::array<glm::dvec3, kSides> a, b;
    for (int i = 0; i < kSides; ++i) {
        const double theta = double(i) * 2.0 * std::numbers::pi / double(kSides);
        const glm::dvec3 offset = radius * (std::cos(theta) * u + std::sin(theta) * v);
        a[size_t(i)] = start + offset;
        b[size_t(i)] = end + offset;
    }
    triangles.reserve(triangles.size() + 144);
    // The ring runs counter-clockwise about d, so each side quad is wound
    // A_i, B_k, B_i / A_i, A_k, B_k to face away from the axis.
    for (int i = 0; i < kSides; ++i) {
        const size_t s = size_t(i), k = size_t((i + 1) % kSides);
        triangles.insert(triangles.end(), {a[s], b[k], b[s], a[s], a[k], b[k]});
    }
    for (int i = 0; i < kSides; ++i) {
        const size_t s = size_t(i), k = size_t((i + 1) % kSides);
        triangles.insert(triangles.end(), {start, a[k], a[s], end, b[s], b[k]});
    }
}

void appendBoxMesh(const std::array<glm::dvec3, 8> &c, std::vector<glm::dvec3> &triangles,
                   std::vector<glm::dvec3> &edges)
{
    static constexpr int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto &f : kFaces)
        triangles.insert(triangles.end(), {c[f[0]], c[f[1]], c[f[2]], c[f[0]], c[f[2]], c[f[3]]});
    for (const auto &e : kEdges)
        edges.insert(edges.end(), {c[e[0]], c[e[1]]});
}

std::vector<glm::dvec3> deckSlabTriangles(const StageParameters &parameters)
{
    if (parameters.outline.size() <= 2 || !(parameters.deckThickness > 1e-9))
        return {};
    return extrudeOutlineTriangles(parameters.outline, parameters.height - parameters.deckThickness,
                                   parameters.deckThickness, true);
}

std::vector<glm::dvec3> deckSlabEdges(const StageParameters &parameters)
{
    if (parameters.outline.size() <= 2 || !(parameters.deckThickness > 1e-9))
        return {};
    return extrudeOutlineEdges(parameters.outline, parameters.height - parameters.deckThickness,
                               parameters.deckThickness, true);
}

std::vector<glm::dvec3> legTriangles(const StageParameters &parameters)
{
    std::vector<glm::dvec3> out;
    const QList<QPointF> &outline = parameters.outline;
    const double legHeight = parameters.height - parameters.deckThickness;
    const double diameter = parameters.legDiameter;
    if (!parameters.legs || outline.size() <= 2 || !(legHeight > 1e-9) || !(diameter > 1e-9))
        return out;
    const int n = int(outline.size());
    const double s = outlineOrientation(outline);
    const double inset = diameter / 2.0 + 250.0;
    const double spacing = parameters.legSpacing > 1e-6
                               ? std::max({2000.0, parameters.legSpacing, 1.5 * diameter})
                               : std::max(12000.0, 1.5 * diameter);
    ProceduralMeshLegs legs(outline, inset, 1.5 * diameter, diameter / 2.0, legHeight, out);

    // Corners, then evenly along each edge.
    for (int j = 0; j < n; ++j) {
        const QPointF here = outline[j];
        const QPointF o = outline[(j + 1) % n] - here;
        const QPointF in = here - outline[(j - 1 + n) % n];
        const double lambda = proceduralMeshLength(o);
        const double mu = proceduralMeshLength(in);
        const QPointF nOut = lambda < 1e-9 ? QPointF() : s * QPointF(o.y(), -o.x()) / lambda;
        const QPointF nIn = mu < 1e-9 ? QPointF() : s * QPointF(in.y(), -in.x()) / mu;
        if (QPointF::dotProduct(nOut, nIn) < kProceduralMeshCos25) {
            const QPointF b = -(nOut + nIn);
            const double b2 = QPointF::dotProduct(b, b);
            legs.offer(b2 > 1e-9 ? here + b * (2.0 * inset / b2) : here);
        }
        if (!proceduralMeshStepsBounded(lambda, spacing))
            continue;
        for (double t = spacing; t < lambda - 1e-6; t += spacing)
            legs.offer(here + (t / lambda) * o - inset * nOut);
    }

    // A grid over the inside.
    QPointF lo = outline.front(), hi = lo;
    for (const QPointF &p : outline) {
        lo = QPointF(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()));
        hi = QPointF(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()));
    }
    if (proceduralMeshStepsBounded(hi.x() - lo.x(), spacing) && proceduralMeshStepsBounded(hi.y() - lo.y(), spacing)
        && (hi.x() - lo.x()) / spacing * (hi.y() - lo.y()) / spacing < kProceduralMeshMaxSteps) {
        for (double y = lo.y() + spacing; y < hi.y() - 1e-6; y += spacing) {
            for (double x = lo.x() + spacing; x < hi.x() - 1e-6; x += spacing)
                legs.offer(QPointF(x, y));
        }
    }

    // Too few legs: walk from near each corner of the box towards its centre to
    // the first point deep enough inside.
    if (legs.count() <= 3) {
        const QPointF m = (lo + hi) / 2.0;
        if (proceduralMeshInside(outline, m)) {
            const QPointF targets[] = {QPointF(lo.x() + inset, lo.y() + inset), QPointF(hi.x() - inset, lo.y() + inset),
                                       QPointF(lo.x() + inset, hi.y() - inset), QPointF(hi.x() - inset, hi.y() - inset)};
            for (const QPointF &target : targets) {
                for (int step = 0; step <= 20; ++step) {
                    const QPointF q = target + (double(step) * 0.05) * (m - target);
                    if (legs.fitsInside(q)) {
                        legs.offer(q);
                        break;
                    }
                }
            }
        }
    }
    return out;
}

std::vector<glm::dvec3> railingTriangles(const StageParameters &parameters)
{
    std::vector<glm::dvec3> out;
    const QList<QPointF> &outline = parameters.outline;
    if (outline.size() <= 2 || !(parameters.railingHeight > 1e-9) || !(parameters.railingTubeDiameter > 1e-9)
        || !(parameters.railingFront || parameters.railingBack || parameters.railingLeft || parameters.railingRight))
        return out;
    const double r = parameters.railingTubeDiameter / 2.0;
    const double gap = parameters.railingPostSpacing > 1e-6 ? parameters.railingPostSpacing : 15000.0;
    const double top = parameters.height;
    const double railTop = parameters.height + parameters.railingHeight;
    const double railMid = parameters.height + parameters.railingHeight / 2.0;
    proceduralMeshEachEdge(outline, [&](QPointF a, QPointF b, QPointF normal) {
        bool wanted = false;
        switch (railingSideOfNormal(normal)) {
        case RailingSide::Front:
            wanted = parameters.railingFront;
            break;
        case RailingSide::Back:
            wanted = parameters.railingBack;
            break;
        case RailingSide::Left:
            wanted = parameters.railingLeft;
            break;
        case RailingSide::Right:
            wanted = parameters.railingRight;
            break;
        }
        if (!wanted)
            return;
        const QPointF ra = a - parameters.railingInset * normal;
        const QPointF rb = b - parameters.railingInset * normal;
        const double length = proceduralMeshLength(rb - ra);
        if (length < 1e-9)
            return;
        tubeBetween(out, proceduralMeshAt(ra, railTop), proceduralMeshAt(rb, railTop), r);
        tubeBetween(out, proceduralMeshAt(ra, railMid), proceduralMeshAt(rb, railMid), r);
        tubeBetween(out, proceduralMeshAt(ra, top), proceduralMeshAt(ra, railTop), r);
        tubeBetween(out, proceduralMeshAt(rb, top), proceduralMeshAt(rb, railTop), r);
        if (!proceduralMeshStepsBounded(length, gap))
            return;
        for (double t = gap; t < length - 1e-6; t += gap) {
            const QPointF post = ra + (t / length) * (rb - ra);
            tubeBetween(out, proceduralMeshAt(post, top), proceduralMeshAt(post, railTop), r);
        }
    });
    return out;
}

namespace {

// Each facade panel's outline: a strip of the facade thickness inside one edge.
template <typename Build>
std::vector<glm::dvec3> proceduralMeshFacade(const StageParameters &parameters, Build build)
{
    std::vector<glm::dvec3> out;
    const QList<QPointF> &outline = parameters.outline;
    if (!parameters.facade || outline.size() <= 2 || !(parameters.height > 1e-9))
        return out;
    proceduralMeshEachEdge(outline, [&](QPointF a, QPointF b, QPointF normal) {
        const QList<QPointF> panel{a, b, b - parameters.facadeThickness * normal, a - parameters.facadeThickness * normal};
        const std::vector<glm::dvec3> part = build(panel, 0.0, parameters.height - parameters.deckThickness, true);
        out.insert(out.end(), part.begin(), part.end());
    });
    return out;
}

} // namespace

std::vector<glm::dvec3> facadeTriangles(const StageParameters &parameters)
{
    return proceduralMeshFacade(parameters, extrudeOutlineTriangles);
}

std::vector<glm::dvec3> facadeEdges(const StageParameters &parameters)
{
    return proceduralMeshFacade(parameters, extrudeOutlineEdges);
}

double outlineShoelaceSum(const QList<QPointF> &outline)
{
    return proceduralMeshShoelace(outline);
}

int outlineOrientation(const QList<QPointF> &outline)
{
    return proceduralMeshShoelace(outline) >= 0.0 ? 1 : -1;
}

QPointF outwardEdgeNormal(QPointF a, QPointF b, double factor)
{
    const QPointF d = b - a;
    const double length = proceduralMeshLength(d);
    if (length < 1e-9)
        return QPointF(0.0, 0.0);
    return QPointF(d.y(), -d.x()) / length * factor;
}

RailingSide railingSideOfNormal(QPointF normal)
{
    if (std::abs(normal.x()) > std::abs(normal.y()))
        return normal.x() > 0.0 ? RailingSide::Right : RailingSide::Left;
    return normal.y() > 0.0 ? RailingSide::Front : RailingSide::Back;
}

double distanceToOutline(const QList<QPointF> &outline, QPointF point)
{
    double best = std::numeric_limits<double>::max();
    const qsizetype n = outline.size();
    for (qsizetype i = 1; i <= n; ++i) {
        const QPointF a = outline[i - 1];
        const QPointF b = outline[i % n];
        const QPointF ab = b - a;
        const double ab2 = QPointF::dotProduct(ab, ab);
        QPointF nearest = a;
        if (ab2 > 1e-12) {
            const double t = QPointF::dotProduct(point - a, ab) / ab2;
            if (t > 1.0)
                nearest = b;
            else if (t >= 0.0)
                nearest = a + t * ab;
        }
        best = std::min(best, proceduralMeshLength(point - nearest));
    }
    return best;
}

} // namespace Vorn
