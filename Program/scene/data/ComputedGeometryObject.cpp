#include "scene/data/ComputedGeometryObject.h"

#include "scene/data/ListAttributes.h"
#include "scene/data/SceneObject2D.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Vorn {

namespace {

using ComputedGeometryTriple = std::array<int, 3>;

double computedGeometryCross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Inside or on the boundary: the three edge-side tests do not disagree strictly.
bool computedGeometryInTriangle(const QPointF &p, const QPointF &a, const QPointF &b, const QPointF &c)
{
    auto side = [](const QPointF &p1, const QPointF &p2, const QPointF &p3) {
        return (p1.x() - p3.x()) * (p2.y() - p3.y()) - (p2.x() - p3.x()) * (p1.y() - p3.y());
    };
    const double d1 = side(p, a, b);
    const double d2 = side(p, b, c);
    const double d3 = side(p, c, a);
    const bool negative = d1 < 0.0 || d2 < 0.0 || d3 < 0.0;
    const bool positive = d1 > 0.0 || d2 > 0.0 || d3 > 0.0;
    return !(negative && positive);
}

// Ear clipping of a counter-clockwise (shoelace sum >= 0) outline; the fan from
// the first point when some pass finds no ear (self-crossing outlines).
std::vector<ComputedGeometryTriple> computedGeometryCapTriangles(const QList<QPointF> &p)
{
    const int n = int(p.size());
    if (n == 3)
        return {{0, 1, 2}};
    std::vector<ComputedGeometryTriple> triples;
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
        if (computedGeometryCross(p[cur] - p[prev], p[next] - p[cur]) <= 0.0)
            continue;
        bool blocked = false;
        for (int other : w) {
            if (other != prev && other != cur && other != next
                && computedGeometryInTriangle(p[other], p[prev], p[cur], p[next])) {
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

// Walls, then top cap, then bottom cap of the outline extruded from z0 by height.
std::vector<glm::dvec3> computedGeometryPrismTriangles(QList<QPointF> p, double z0, double height, bool closed)
{
    std::vector<glm::dvec3> out;
    const int n = int(p.size());
    if (n < 2 || height == 0.0)
        return out;
    const bool wrap = closed && n > 2;
    if (wrap) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += computedGeometryCross(p[i], p[(i + 1) % n]);
        if (sum < 0.0)
            std::reverse(p.begin(), p.end());
    }
    const double z1 = z0 + height;
    const int segments = wrap ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF a = p[i];
        const QPointF b = p[(i + 1) % n];
        out.insert(out.end(), {glm::dvec3(a.x(), a.y(), z0), glm::dvec3(b.x(), b.y(), z0),
                               glm::dvec3(b.x(), b.y(), z1), glm::dvec3(a.x(), a.y(), z0),
                               glm::dvec3(b.x(), b.y(), z1), glm::dvec3(a.x(), a.y(), z1)});
    }
    if (!wrap)
        return out;
    const std::vector<ComputedGeometryTriple> caps = computedGeometryCapTriangles(p);
    auto at = [&p](int index, double z) { return glm::dvec3(p[index].x(), p[index].y(), z); };
    for (const ComputedGeometryTriple &t : caps)
        out.insert(out.end(), {at(t[0], z1), at(t[1], z1), at(t[2], z1)});
    for (const ComputedGeometryTriple &t : caps)
        out.insert(out.end(), {at(t[0], z0), at(t[2], z0), at(t[1], z0)});
    return out;
}

// Top and bottom edge of every segment, then a vertical edge at every corner
// (a turn of more than 20 degrees; always at the ends of an open outline).
std::vector<glm::dvec3> computedGeometryPrismEdges(const QList<QPointF> &p, double z0, double height, bool closed)
{
    std::vector<glm::dvec3> out;
    const int n = int(p.size());
    if (n < 2 || height == 0.0)
        return out;
    const bool wrap = closed && n > 2;
    const double z1 = z0 + height;
    const int segments = wrap ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF a = p[i];
        const QPointF b = p[(i + 1) % n];
        out.insert(out.end(), {glm::dvec3(a.x(), a.y(), z1), glm::dvec3(b.x(), b.y(), z1),
                               glm::dvec3(a.x(), a.y(), z0), glm::dvec3(b.x(), b.y(), z0)});
    }
    constexpr double kCos20 = 0.9396926207859084;
    for (int j = 0; j < n; ++j) {
        bool corner = true;
        if (wrap || (j > 0 && j < n - 1)) {
            const QPointF w1 = p[j] - p[(j - 1 + n) % n];
            const QPointF w2 = p[(j + 1) % n] - p[j];
            const double l1 = std::hypot(w1.x(), w1.y());
            const double l2 = std::hypot(w2.x(), w2.y());
            corner = l1 >= 1e-9 && l2 >= 1e-9 && QPointF::dotProduct(w1, w2) / (l1 * l2) < kCos20;
        }
        if (corner)
            out.insert(out.end(), {glm::dvec3(p[j].x(), p[j].y(), z0), glm::dvec3(p[j].x(), p[j].y(), z1)});
    }
    return out;
}

void computedGeometrySetMeshList(SceneObject *member, const QString &name, const std::vector<glm::dvec3> &points)
{
    if (auto *list = dynamic_cast<AttributeVectorList *>(member->attribute(name)))
        list->set(points);
}

// Points the link at `target`, or empties it, also when it holds an id that
// never resolved (a copy in another document).
void computedGeometryRelink(AttributeLink &link, DocumentObject *target)
{
    if (target)
        link.set(target);
    else if (link.target())
        link.clear();
    else
        link.setValue(QString());
}

} // namespace

ComputedGeometryObject::ComputedGeometryObject()
{
    registerAttribute(&m_object2D, QStringLiteral("Object2D"));
    registerAttribute(&m_object3D, QStringLiteral("Object3D"));
}

ComputedGeometryObject::~ComputedGeometryObject() = default;

QString ComputedGeometryObject::typeName() const
{
    return QStringLiteral("ComputedGeometryObject");
}

SceneObject2D *ComputedGeometryObject::object2D() const
{
    return qobject_cast<SceneObject2D *>(m_object2D.target());
}

SceneObject *ComputedGeometryObject::object3DMember() const
{
    return qobject_cast<SceneObject *>(m_object3D.target());
}

void ComputedGeometryObject::setGeometryChildren(SceneObject2D *object2D, SceneObject *object3D)
{
    if (object2D) {
        appendChild(object2D);
        m_object2D.set(object2D);
    }
    if (object3D) {
        appendChild(object3D);
        m_object3D.set(object3D);
    }
}

void ComputedGeometryObject::rebuildGeometry()
{
    SceneObject2D *plan = object2D();
    SceneObject *mesh = object3DMember();
    if (!plan || !mesh)
        return;
    const double height = plan->extrudeHeightAttribute().get();
    const QList<QPointF> outline = plan->outlinePoints(48);
    std::vector<glm::dvec3> triangles;
    std::vector<glm::dvec3> edges;
    if (outline.size() >= 2 && height != 0.0) {
        const bool closed = plan->isClosed();
        triangles = computedGeometryPrismTriangles(outline, 0.0, height, closed);
        edges = computedGeometryPrismEdges(outline, 0.0, height, closed);
        // The 3D member keeps the identity placement, so the mesh lies in the
        // composite's frame exactly where the 2D member lies.
        const glm::dmat4 local = transformMatrix(plan->localTransform());
        for (std::vector<glm::dvec3> *list : {&triangles, &edges}) {
            for (glm::dvec3 &point : *list)
                point = glm::dvec3(local * glm::dvec4(point, 1.0));
        }
    }
    computedGeometrySetMeshList(mesh, QStringLiteral("MeshVertices"), triangles);
    computedGeometrySetMeshList(mesh, QStringLiteral("MeshEdges"), edges);
}

SceneObject *ComputedGeometryObject::clone(Document *document)
{
    QHash<const DocumentObject *, SceneObject *> memberCopies;
    SceneGroup *made = cloneWithMembers(document, &memberCopies);
    auto *copy = qobject_cast<ComputedGeometryObject *>(made);
    if (!copy)
        return made;
    computedGeometryRelink(copy->m_object2D, memberCopies.value(m_object2D.target(), nullptr));
    computedGeometryRelink(copy->m_object3D, memberCopies.value(m_object3D.target(), nullptr));
    return copy;
}

} // namespace Vorn
