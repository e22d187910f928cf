#include "scene/data/SoftGoodsObject.h"

#include "scene/data/Connection.h"
#include "scene/data/CubicSpline.h"
#include "scene/data/Document.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/HoistObject.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SplineObject.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

// Samples of the footprint and the mesh are capped: only widths of kilometres
// from damaged files reach the caps, and they must not exhaust memory.
constexpr double kSoftGoodsMaxFootprintPoints = 4001.0;
constexpr double kSoftGoodsMaxControlPoints = 8001.0;

struct SoftGoodsWave
{
    double width = 0.0;
    double amplitude = 0.0;
    double waves = 0.0;

    QPointF at(double t) const
    {
        return QPointF(t * width - width / 2.0, amplitude * std::sin(2.0 * std::numbers::pi * waves * t));
    }
};

// The wave of the folds: three waves per metre, fold depth from the fullness.
SoftGoodsWave softGoodsWave(double width, double fullness)
{
    return {width, fullness * 0.008 * 3000.0, width / 10000.0 * 0.3 * 10.0};
}

// The sample count for `perWave` samples a wave (at least `least`), and the wave
// count, which is taken as 1 when the run holds one wave or less.
int softGoodsSampleCount(SoftGoodsWave &wave, double perWave, int least, int single, double cap)
{
    if (!(wave.waves > 1.0)) {
        wave.waves = 1.0;
        return single;
    }
    return int(std::max(double(least), std::min(std::trunc(perWave * wave.waves) + 1.0, cap)));
}

glm::dvec3 softGoodsApply(const glm::dmat4 &matrix, const glm::dvec3 &point)
{
    return glm::dvec3(matrix * glm::dvec4(point, 1.0));
}

double softGoodsPlanDistance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool softGoodsEndOf(Connection *connection, int end)
{
    const double x = connection->fromPointAttribute().get().x;
    return end == 1 ? x >= 0.0 : x < 0.0;
}

} // namespace

SoftGoodsObject::SoftGoodsObject()
{
    m_goodsWidth.set(30000.0);
    m_drop.set(40000.0);
    m_fullness.set(50.0);
    registerAttribute(&m_goodsWidth, QStringLiteral("GoodsWidth"));
    registerAttribute(&m_drop, QStringLiteral("Drop"));
    registerAttribute(&m_fullness, QStringLiteral("Fullness"));
}

// Every change of the run regenerates its footprint and mesh, also where no
// view is open (scripts, headless runs); nested calls return at once.
void SoftGoodsObject::followOwnChange()
{
    ComputedGeometryObject::followOwnChange();
    footprintOutline();
}

SoftGoodsObject::~SoftGoodsObject() = default;

QString SoftGoodsObject::typeName() const
{
    return QStringLiteral("SoftGoodsObject");
}

void SoftGoodsObject::recompute()
{
    footprintOutline();
}

QList<EditableAttribute> SoftGoodsObject::editableAttributes() const
{
    auto &self = const_cast<SoftGoodsObject &>(*this);
    EditableAttribute fullness = EditableAttribute::row(QStringLiteral("Fullness %"), &self.m_fullness, EditableAttribute::Number);
    fullness.hasRange = true;
    fullness.rangeMin = 0.0;
    fullness.rangeMax = 100.0;
    return {EditableAttribute::row(QStringLiteral("Width"), &self.m_goodsWidth, EditableAttribute::Length),
            EditableAttribute::row(QStringLiteral("Drop"), &self.m_drop, EditableAttribute::Length), fullness};
}

void SoftGoodsObject::footprintOutline()
{
    auto *spline = qobject_cast<SplineObject *>(object2DLink().target());
    if (m_outlining || !spline || !object3D())
        return;
    m_outlining = true;
    std::vector<glm::dvec3> points;
    SoftGoodsWave wave = softGoodsWave(m_goodsWidth.get(), m_fullness.get());
    if (wave.width > 1e-9 && std::isfinite(wave.width)) {
        const int n = softGoodsSampleCount(wave, 4.0, 3, 5, kSoftGoodsMaxFootprintPoints);
        points.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const QPointF p = wave.at(double(i) / double(n - 1));
            points.emplace_back(p.x(), p.y(), 0.0);
        }
    }
    spline->fitPointsAttribute().set(points);
    rebuildGeometry();
    m_outlining = false;
}

void SoftGoodsObject::rebuildGeometry()
{
    followHosts();
    SceneObject3D *mesh = object3D();
    if (!mesh)
        return;
    const double width = m_goodsWidth.get();
    const double drop = m_drop.get();
    if (!(width > 1e-9) || !(drop > 1e-9) || !std::isfinite(width) || !std::isfinite(drop)) {
        mesh->setMesh({}, {});
        return;
    }
    SoftGoodsWave wave = softGoodsWave(width, m_fullness.get());
    const int n = softGoodsSampleCount(wave, 8.0, 5, 9, kSoftGoodsMaxControlPoints);
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QPointF p = wave.at(double(i) / double(n - 1));
        x[size_t(i)] = p.x();
        y[size_t(i)] = p.y();
    }
    // Natural cubic spline through the samples: M at both ends 0.
    std::vector<double> m(size_t(n), 0.0);
    if (n > 2) {
        const int inner = n - 2;
        const auto size = static_cast<size_t>(inner);
        std::vector<double> sub(size), diagonal(size), super(size), rhs(size);
        for (int i = 1; i <= n - 2; ++i) {
            const double h0 = x[size_t(i)] - x[size_t(i - 1)];
            const double h1 = x[size_t(i + 1)] - x[size_t(i)];
            sub[size_t(i - 1)] = h0;
            diagonal[size_t(i - 1)] = 2.0 * (h0 + h1);
            super[size_t(i - 1)] = h1;
            rhs[size_t(i - 1)] = 6.0 * ((y[size_t(i + 1)] - y[size_t(i)]) / h1 - (y[size_t(i)] - y[size_t(i - 1)]) / h0);
        }
        const std::vector<double> solved = solveTridiagonal(sub, diagonal, super, rhs);
        std::copy(solved.begin(), solved.end(), m.begin() + 1);
    }
    const int intervals = 4 * (n - 1);
    std::vector<glm::dvec3> curve(size_t(intervals) + 1);
    int k = 0;
    for (int j = 0; j <= intervals; ++j) {
        const double px = double(j) / double(intervals) * width - width / 2.0;
        while (k < n - 2 && px > x[size_t(k + 1)])
            ++k;
        const double h = x[size_t(k + 1)] - x[size_t(k)];
        const double a = (x[size_t(k + 1)] - px) / h;
        const double b = (px - x[size_t(k)]) / h;
        const double py = a * y[size_t(k)] + b * y[size_t(k + 1)]
                          + ((a * a * a - a) * m[size_t(k)] + (b * b * b - b) * m[size_t(k + 1)]) * h * h / 6.0;
        curve[size_t(j)] = glm::dvec3(px, py, 0.0);
    }
    std::vector<glm::dvec3> triangles;
    triangles.reserve(size_t(intervals) * 12);
    for (int j = 0; j < intervals; ++j) {
        for (int band = 0; band < 2; ++band) {
            const double z0 = band * 0.5 * drop, z1 = (band + 1) * 0.5 * drop;
            const glm::dvec3 a(curve[size_t(j)].x, curve[size_t(j)].y, z0);
            const glm::dvec3 b(curve[size_t(j + 1)].x, curve[size_t(j + 1)].y, z0);
            const glm::dvec3 c(curve[size_t(j)].x, curve[size_t(j)].y, z1);
            const glm::dvec3 e(curve[size_t(j + 1)].x, curve[size_t(j + 1)].y, z1);
            triangles.insert(triangles.end(), {a, c, e, a, e, b});
        }
    }
    std::vector<glm::dvec3> edges;
    const int stride = intervals <= 127 ? 1 : intervals / 64;
    for (int j = 0; j < intervals; j += stride)
        edges.insert(edges.end(), {curve[size_t(j)], curve[size_t(std::min(intervals, j + stride))]});
    const double half = width / 2.0;
    edges.insert(edges.end(), {glm::dvec3(-half, 0.0, 0.0), glm::dvec3(half, 0.0, 0.0),
                               glm::dvec3(-half, -200.0, 0.0), glm::dvec3(half, -200.0, 0.0),
                               glm::dvec3(-half, 0.0, 0.0), glm::dvec3(-half, -200.0, 0.0),
                               glm::dvec3(half, 0.0, 0.0), glm::dvec3(half, -200.0, 0.0)});
    mesh->setMesh(triangles, edges);
}

Connection *SoftGoodsObject::hangingConnection(int end) const
{
    if (end < 0 || end > 1 || !document())
        return nullptr;
    for (Connection *connection : hangingConnectionsOf(document(), const_cast<SoftGoodsObject *>(this))) {
        if (softGoodsEndOf(connection, end))
            return connection;
    }
    return nullptr;
}

std::optional<glm::dvec3> SoftGoodsObject::hostPoint(Connection *connection) const
{
    if (!connection || !document())
        return std::nullopt;
    auto *host = qobject_cast<SceneObject *>(document()->findObject(connection->toObjectAttribute().targetId()));
    if (!host)
        return std::nullopt;
    const auto *hoist = qobject_cast<HoistObject *>(host);
    const glm::dvec3 local = hoist ? hoist->chainEnd() : connection->toPointAttribute().get();
    return softGoodsApply(host->worldMatrix(), local);
}

std::vector<RigConnectionPoint> SoftGoodsObject::connectionPoints() const
{
    std::vector<RigConnectionPoint> out;
    const glm::dmat4 world = worldMatrix();
    const double half = m_goodsWidth.get() / 2.0;
    for (int end = 0; end < 2; ++end) {
        RigConnectionPoint point;
        point.ownerId = id();
        point.end = end;
        point.position = softGoodsApply(world, glm::dvec3(end == 0 ? -half : half, 0.0, 0.0));
        point.kind = RigPointKind::HangPoint;
        if (Connection *connection = hangingConnection(end))
            point.connectionId = connection->id();
        out.push_back(point);
    }
    return out;
}

QList<QPointF> SoftGoodsObject::pipeEnds() const
{
    const double half = m_goodsWidth.get() / 2.0;
    return {mapToScene3D(QPointF(-half, 0.0)), mapToScene3D(QPointF(half, 0.0))};
}

void SoftGoodsObject::followHosts()
{
    if (qobject_cast<SceneObject *>(attachParentLink().target())) {
        const SceneTransform world = decomposeTransform(worldMatrix());
        attachParentLink().clear();
        setLocalTransform(world);
    }
    std::array<SceneObject *, 2> hosts{nullptr, nullptr};
    if (Document *doc = document()) {
        for (int end = 0; end < 2; ++end) {
            if (Connection *connection = hangingConnection(end)) {
                auto *host = qobject_cast<SceneObject *>(doc->findObject(connection->toObjectAttribute().targetId()));
                hosts[size_t(end)] = host == this ? nullptr : host;
            }
        }
    }
    if (hosts[1] == hosts[0])
        hosts[1] = nullptr;
    for (size_t end = 0; end < 2; ++end) {
        SceneObject *host = hosts[end];
        if (host == m_hosts[end].data() && bool(m_hostConnections[end]) == (host != nullptr))
            continue;
        QObject::disconnect(m_hostConnections[end]);
        m_hostConnections[end] = QMetaObject::Connection();
        m_hosts[end] = host;
        if (host)
            m_hostConnections[end] = connect(host, &DocumentObject::objectChanged, this, &SoftGoodsObject::syncEndConnections);
    }
}

void SoftGoodsObject::syncEndConnections()
{
    if (m_syncing || !document())
        return;
    const std::optional<glm::dvec3> h0 = hostPoint(hangingConnection(0));
    const std::optional<glm::dvec3> h1 = hostPoint(hangingConnection(1));
    if (!h0 && !h1)
        return;
    const QList<QPointF> ends = pipeEnds();
    QPointF q0, q1;
    double height = 0.0;
    if (h0 && h1) {
        q0 = QPointF(h0->x, h0->y);
        q1 = QPointF(h1->x, h1->y);
        height = std::min(h0->z, h1->z);
    } else if (h0) {
        q0 = QPointF(h0->x, h0->y);
        q1 = ends[1] + (q0 - ends[0]);
        height = h0->z;
    } else {
        q1 = QPointF(h1->x, h1->y);
        q0 = ends[0] + (q1 - ends[1]);
        height = h1->z;
    }
    if (softGoodsPlanDistance(q0, ends[0]) < 1e-6 && softGoodsPlanDistance(q1, ends[1]) < 1e-6
        && std::abs(height - worldTransform().location.z) < 1e-6)
        return;
    m_syncing = true;
    reshapeTo(q0, q1, height);
    m_syncing = false;
}

void SoftGoodsObject::setEndHost(int end, const RigDropTarget &target)
{
    Document *doc = document();
    if (!doc || end < 0 || end > 1 || target.hostId == id())
        return;
    const double half = std::max(m_goodsWidth.get() / 2.0, 1.0);
    const glm::dvec3 point(end == 0 ? -half : half, 0.0, 0.0);
    setRiggingAttachment(doc, this, target, point, false,
                         [end](Connection *connection) { return softGoodsEndOf(connection, end); });
    followHosts();
}

void SoftGoodsObject::reshapeTo(QPointF a, QPointF b, std::optional<double> height)
{
    const double distance = softGoodsPlanDistance(a, b);
    if (!(distance >= 1.0) || !std::isfinite(distance))
        return;
    const SceneTransform current = worldTransform();
    SceneTransform wanted = current;
    const QPointF middle = (a + b) / 2.0;
    wanted.location = glm::dvec3(middle.x(), middle.y(), height.value_or(current.location.z));
    wanted.rotation.z = std::atan2(b.y() - a.y(), b.x() - a.x());
    setWorldMatrix(transformMatrix(wanted));
    m_goodsWidth.set(distance);
    footprintOutline();
}

void SoftGoodsObject::reshapeDrag(QPointF a, QPointF b)
{
    reshapeTo(a, b);
}

void SoftGoodsObject::attachEnd(int end, const RigDropTarget &target, bool connect)
{
    if (end < 0 || end > 1)
        return;
    QList<QPointF> ends = pipeEnds();
    ends[end] = QPointF(target.position.x, target.position.y);
    std::optional<double> height;
    if (!target.hostId.isNull())
        height = target.position.z;
    if (const std::optional<glm::dvec3> other = hostPoint(hangingConnection(1 - end)))
        height = height ? std::min(*height, other->z) : other->z;
    reshapeTo(ends[0], ends[1], height);
    if (!connect)
        return;
    setEndHost(end, target);
    syncEndConnections();
}

void SoftGoodsObject::createGeometryChildren(Document *document)
{
    if (!document || object2DLink().target())
        return;
    DocumentObject *layer = designLayerLink().target();
    DocumentObject *type = objectTypeLink().target();
    auto *spline = document->createObject<SplineObject>(layer, type);
    auto *mesh = document->createObject<SceneObject3D>(layer, type);
    spline->labelAttribute().set(QStringLiteral("Drape Footprint"));
    spline->strokeFill().isClosed.set(false);
    setGeometryChildren(spline, mesh);
    footprintOutline();
}

} // namespace Vorn
