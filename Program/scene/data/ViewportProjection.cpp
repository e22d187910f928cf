#include "scene/data/ViewportProjection.h"

#include "scene/data/ListAttributes.h"
#include "scene/data/Viewport.h"

#include <cmath>

namespace Vorn {

namespace {

double viewportNumber(const Viewport *viewport, const char *name, double fallback)
{
    const auto *number = dynamic_cast<const AttributeFloat *>(viewport->attribute(QLatin1String(name)));
    return number ? number->get() : fallback;
}

bool viewportIsCamera(const Viewport *viewport)
{
    const auto *kind = dynamic_cast<const AttributeString *>(viewport->attribute(QStringLiteral("SourceKind")));
    return kind && kind->get().compare(QLatin1String("3d"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QPointF> projectModelPointToSheet(const Viewport *viewport, const glm::dvec3 &modelPoint)
{
    if (!viewport || viewportIsCamera(viewport))
        return std::nullopt;
    double scale = viewportNumber(viewport, "SourceScale", 50.0);
    if (!(scale > 0.0))
        scale = 1.0;
    glm::dvec3 centre(0.0);
    if (const auto *vector = dynamic_cast<const AttributeVector *>(viewport->attribute(QStringLiteral("SourceCenter"))))
        centre = vector->get();
    const QPointF local((modelPoint.x - centre.x) / scale, (modelPoint.y - centre.y) / scale);
    return viewport->mapToScene(local);
}

std::optional<double> projectAngleToSheet(const Viewport *viewport, const glm::dvec3 &modelPoint, double angle)
{
    const std::optional<QPointF> p = projectModelPointToSheet(viewport, modelPoint);
    const std::optional<QPointF> q = projectModelPointToSheet(
        viewport, glm::dvec3(modelPoint.x + std::cos(angle), modelPoint.y + std::sin(angle), modelPoint.z));
    if (!p || !q)
        return std::nullopt;
    const QPointF d = *q - *p;
    if (std::abs(d.x()) < 1e-9 && std::abs(d.y()) < 1e-9)
        return std::nullopt;
    return std::atan2(d.y(), d.x());
}

QRectF viewportFrameRect(const Viewport *viewport)
{
    if (!viewport)
        return QRectF();
    const double width = viewportNumber(viewport, "Width", 2000.0);
    const double height = viewportNumber(viewport, "Height", 1500.0);
    return QRectF(-width / 2.0, -height / 2.0, width, height);
}

QList<QPointF> viewportCropPolygon(const Viewport *)
{
    return {};
}

} // namespace Vorn
