#include "scene/data/Viewport.h"

#include <QLineF>

namespace Vorn {

namespace {

QRectF viewportBounds(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return QRectF();
    double left = points.first().x(), right = left, top = points.first().y(), bottom = top;
    for (const QPointF &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

} // namespace

Viewport::Viewport()
{
    labelAttribute().set(QStringLiteral("Viewport"));
    m_sourceScale.set(50.0);
    m_width.set(2000.0);
    m_height.set(1500.0);
    m_sourceKind.set(QStringLiteral("2d"));
    registerAttribute(&m_width, QStringLiteral("Width"));
    registerAttribute(&m_height, QStringLiteral("Height"));
    registerAttribute(&m_sourceKind, QStringLiteral("SourceKind"));
    registerAttribute(&m_renderAs, QStringLiteral("RenderAs"));
    registerAttribute(&m_cropPolygon, QStringLiteral("CropPolygon"));
    registerAttribute(&m_sourceScale, QStringLiteral("SourceScale"));
    registerAttribute(&m_sourceCenter, QStringLiteral("SourceCenter"));
    m_cameraYaw.set(45.0);
    m_cameraPitch.set(-35.264);
    m_cameraDistance.set(100000.0);
    registerAttribute(&m_projection, QStringLiteral("Projection"));
    registerAttribute(&m_cameraTarget, QStringLiteral("CameraTarget"));
    registerAttribute(&m_cameraYaw, QStringLiteral("CameraYaw"));
    registerAttribute(&m_cameraPitch, QStringLiteral("CameraPitch"));
    registerAttribute(&m_cameraDistance, QStringLiteral("CameraDistance"));
    registerAttribute(&m_cameraRevision, QStringLiteral("CameraRevision"));
    registerAttribute(&m_cropRevision, QStringLiteral("CropRevision"));
    registerAttribute(&m_designLayerVisibility, QStringLiteral("DesignLayerVisibility"));
    registerAttribute(&m_objectTypeVisibility, QStringLiteral("ObjectTypeVisibility"));
    registerAttribute(&m_departmentVisibility, QStringLiteral("DepartmentVisibility"));
    registerAttribute(&m_completedScopeSnapshot, QStringLiteral("CompletedScopeSnapshot"));
    registerAttribute(&m_visibleObjectIds, QStringLiteral("VisibleObjectIds"));
}

Viewport::~Viewport() = default;

QString Viewport::typeName() const
{
    return QStringLiteral("Viewport");
}

double Viewport::effectiveSourceScale() const
{
    const double s = m_sourceScale.get();
    return s > 0.0 ? s : 1.0;
}

QPointF Viewport::modelToSheet(QPointF model) const
{
    const glm::dvec3 &c = m_sourceCenter.get();
    const double s = effectiveSourceScale();
    return mapToScene(QPointF((model.x() - c.x) / s, (model.y() - c.y) / s));
}

QPointF Viewport::sheetToModel(QPointF sheet) const
{
    const QPointF local = mapFromScene(sheet);
    const glm::dvec3 &c = m_sourceCenter.get();
    const double s = effectiveSourceScale();
    return QPointF(local.x() * s + c.x, local.y() * s + c.y);
}

bool Viewport::visibleIndexContains(const UniqueId &id) const
{
    return m_visibleIndexValid && !id.isNull() && m_visibleIndex.contains(id);
}

void Viewport::setVisibleIndex(const QSet<UniqueId> &ids)
{
    m_visibleIndex = ids;
    m_visibleIndexValid = true;
    Q_EMIT visibleObjectIndexChanged();
}

void Viewport::invalidateVisibleIndex()
{
    m_visibleIndexValid = false;
    Q_EMIT visibleObjectIndexChanged();
    Q_EMIT visibleObjectIndexInvalidated();
}

QList<Viewport::IndexEntry> Viewport::visibleObjectIndex() const
{
    return m_visibleIndexValid ? m_visibleEntries : QList<IndexEntry>();
}

void Viewport::setVisibleEntries(const QList<IndexEntry> &entries)
{
    m_visibleEntries = entries;
    QSet<UniqueId> ids;
    for (const IndexEntry &entry : entries)
        ids.insert(entry.objectId);
    setVisibleIndex(ids);
}

bool Viewport::isThreeD() const
{
    return m_sourceKind.get().compare(QStringLiteral("3d"), Qt::CaseInsensitive) == 0;
}

bool Viewport::rendersAsLines() const
{
    return m_renderAs.get().compare(QStringLiteral("lines"), Qt::CaseInsensitive) == 0;
}

QList<QPointF> Viewport::cropPolygon() const
{
    if (m_cropEditing)
        return m_cropWorking;
    QList<QPointF> polygon;
    for (const glm::dvec3 &p : m_cropPolygon.get())
        polygon.append(QPointF(p.x, p.y));
    return polygon.size() >= 3 ? polygon : QList<QPointF>();
}

QRectF Viewport::frameRect() const
{
    const QList<QPointF> crop = cropPolygon();
    if (!crop.isEmpty())
        return viewportBounds(crop);
    const double w = m_width.get();
    const double h = m_height.get();
    return QRectF(-w / 2.0, -h / 2.0, w, h);
}

QList<QPointF> Viewport::cropOutline() const
{
    const QList<QPointF> crop = cropPolygon();
    if (!crop.isEmpty())
        return crop;
    const QRectF r = frameRect();
    return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
}

void Viewport::beginCropEdit()
{
    if (m_cropEditing)
        return;
    m_cropWorking = cropPolygon();
    m_cropEditing = true;
    Q_EMIT cropEditChanged();
}

QString Viewport::validateCrop(const QList<QPointF> &input)
{
    QList<QPointF> points = input;
    if (points.size() > 1 && points.first() == points.last())
        points.removeLast();
    if (points.size() < 3)
        return QStringLiteral("Crop must be one closed path with at least three points.");
    const QRectF box = viewportBounds(points);
    if (!(box.width() > 0.0) || !(box.height() > 0.0))
        return QStringLiteral("Crop rectangle must have positive size.");
    const int n = int(points.size());
    for (int i = 0; i < n; ++i) {
        if (QLineF(points[i], points[(i + 1) % n]).length() <= 1e-9)
            return QStringLiteral("Crop contains a degenerate segment.");
    }
    for (int i = 0; i < n; ++i) {
        const QLineF a(points[i], points[(i + 1) % n]);
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            const QLineF b(points[j], points[(j + 1) % n]);
            if (a.intersects(b, nullptr) == QLineF::BoundedIntersection)
                return QStringLiteral("Crop path self-intersects.");
        }
    }
    return QString();
}

bool Viewport::applyCropShape(int kind, const QList<QPointF> &points, QString *reason)
{
    if (!m_cropEditing || kind != 1)
        return false;
    const QString why = validateCrop(points);
    if (!why.isEmpty()) {
        if (reason)
            *reason = why;
        Q_EMIT cropEditRejected(why);
        return false;
    }
    m_cropWorking = points;
    if (m_cropWorking.size() > 1 && m_cropWorking.first() == m_cropWorking.last())
        m_cropWorking.removeLast();
    Q_EMIT cropEditChanged();
    return true;
}

bool Viewport::finishCropEdit(bool commit, QString *message)
{
    if (!m_cropEditing)
        return false;
    if (commit && !m_cropWorking.isEmpty()) {
        const QString why = validateCrop(m_cropWorking);
        if (!why.isEmpty()) {
            if (message)
                *message = why;
            return false;
        }
    }
    m_cropEditing = false;
    if (commit) {
        std::vector<glm::dvec3> stored;
        for (const QPointF &p : std::as_const(m_cropWorking))
            stored.emplace_back(p.x(), p.y(), 0.0);
        if (stored != m_cropPolygon.get())
            m_cropPolygon.set(stored);
    }
    m_cropWorking.clear();
    Q_EMIT cropEditChanged();
    return true;
}

} // namespace Vorn
