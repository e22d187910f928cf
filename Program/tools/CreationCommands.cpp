#include "tools/CreationCommands.h"

#include "ops/OperationStep.h"

#include "scene/data/CircleObject.h"
#include "scene/data/DimensionAlignedObject.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/DimensionRadiusObject.h"
#include "scene/data/Document.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/StageObject.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"
#include "scene/data/ToolDefaults.h"

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

bool creationFinite(double v)
{
    return std::abs(v) <= std::numeric_limits<double>::max();
}

bool creationFinitePoint(QPointF p)
{
    return creationFinite(p.x()) && creationFinite(p.y());
}

// The geometry shared by linear and aligned dimensions.
void creationDimensionGeometry(DimensionLinearObject *dimension, Document *document, QPointF point1,
                               QPointF point2, QPointF linePoint, const DimensionAttachment &attach1,
                               const DimensionAttachment &attach2)
{
    dimension->arrowSizeAttribute().set(dimension->arrowSizeAttribute().get() * textPointScale(dimension));
    const QPointF m = (point1 + point2) / 2.0;
    dimension->locationAttribute().set(m.x(), m.y(), 0.0);
    dimension->point1Attribute().set(point1.x() - m.x(), point1.y() - m.y(), 0.0);
    dimension->point2Attribute().set(point2.x() - m.x(), point2.y() - m.y(), 0.0);
    dimension->linePointAttribute().set(linePoint.x() - m.x(), linePoint.y() - m.y(), 0.0);
    attach1.writeTo(dimension, 0);
    attach2.writeTo(dimension, 1);
    dimension->createParts(document);
}

} // namespace

LineObject *drawLine(Document *document, QPointF start, QPointF end)
{
    if (!document || !creationFinitePoint(start) || !creationFinitePoint(end) || start == end)
        return nullptr;
    Ops::OperationStep step(*document, QStringLiteral("Draw Line"));
    auto *line = document->createObject<LineObject>();
    ToolDefaults::instance().applyTo(line, false);
    const QPointF m = (start + end) / 2.0;
    line->locationAttribute().set(m.x(), m.y(), 0.0);
    line->startPointAttribute().set(start.x() - m.x(), start.y() - m.y(), 0.0);
    line->endPointAttribute().set(end.x() - m.x(), end.y() - m.y(), 0.0);
    step.commit();
    return line;
}

CircleObject *drawCircle(Document *document, QPointF centre, double radius)
{
    if (!document || !creationFinitePoint(centre) || !creationFinite(radius) || !(radius > 0.0))
        return nullptr;
    Ops::OperationStep step(*document, QStringLiteral("Draw Circle"));
    auto *circle = document->createObject<CircleObject>();
    ToolDefaults::instance().applyTo(circle, false);
    circle->locationAttribute().set(centre.x(), centre.y(), 0.0);
    circle->radiusAttribute().set(radius);
    step.commit();
    return circle;
}

RectangleObject *drawRectangle(Document *document, QPointF corner1, QPointF corner2)
{
    if (!document || !creationFinitePoint(corner1) || !creationFinitePoint(corner2) || corner1.x() == corner2.x()
        || corner1.y() == corner2.y())
        return nullptr;
    Ops::OperationStep step(*document, QStringLiteral("Draw Rectangle"));
    auto *rectangle = document->createObject<RectangleObject>();
    ToolDefaults::instance().applyTo(rectangle, false);
    const QPointF c = (corner1 + corner2) / 2.0;
    const double hx = std::abs(corner2.x() - corner1.x()) / 2.0;
    const double hy = std::abs(corner2.y() - corner1.y()) / 2.0;
    rectangle->locationAttribute().set(c.x(), c.y(), 0.0);
    rectangle->corner1Attribute().set(-hx, -hy, 0.0);
    rectangle->corner2Attribute().set(hx, hy, 0.0);
    step.commit();
    return rectangle;
}

PolylineObject *drawPolyline(Document *document, const QList<QPointF> &points, bool closed)
{
    if (!document || points.size() < (closed ? 3 : 2))
        return nullptr;
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const QPointF &p : points) {
        if (!creationFinitePoint(p))
            return nullptr;
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    if (maxX == minX && maxY == minY)
        return nullptr;
    Ops::OperationStep step(*document, QStringLiteral("Draw Polyline"));
    auto *polyline = document->createObject<PolylineObject>();
    ToolDefaults::instance().applyTo(polyline, false);
    polyline->strokeFill().isClosed.set(closed);
    const QPointF c((minX + maxX) / 2.0, (minY + maxY) / 2.0);
    polyline->locationAttribute().set(c.x(), c.y(), 0.0);
    std::vector<glm::dvec3> local;
    local.reserve(std::size_t(points.size()));
    for (const QPointF &p : points)
        local.emplace_back(p.x() - c.x(), p.y() - c.y(), 0.0);
    polyline->pointsAttribute().set(local);
    step.commit();
    return polyline;
}

EllipseObject *drawEllipse(Document *document, QPointF centre, double semiMajor, double semiMinor, double rotation)
{
    if (!document || !creationFinitePoint(centre) || !creationFinite(semiMajor) || !creationFinite(semiMinor)
        || !creationFinite(rotation) || !(semiMajor > 0.0) || !(semiMinor > 0.0))
        return nullptr;
    Ops::OperationStep step(*document, QStringLiteral("Draw Ellipse"));
    auto *ellipse = document->createObject<EllipseObject>();
    ToolDefaults::instance().applyTo(ellipse, false);
    ellipse->locationAttribute().set(centre.x(), centre.y(), 0.0);
    ellipse->rotationAttribute().set(0.0, 0.0, rotation);
    ellipse->semiMajorAttribute().set(semiMajor);
    ellipse->semiMinorAttribute().set(semiMinor);
    step.commit();
    return ellipse;
}

TextObject *drawText(Document *document, QRectF rect, const QString &richText)
{
    const QRectF r = rect.normalized();
    if (!document || !creationFinite(r.x()) || !creationFinite(r.y()) || !creationFinite(r.width())
        || !creationFinite(r.height()) || (r.width() == 0.0 && r.height() == 0.0))
        return nullptr;
    Ops::OperationStep step(*document, QStringLiteral("Draw Text"));
    auto *text = document->createObject<TextObject>();
    text->locationAttribute().set(r.left(), r.top(), 0.0);
    text->widthAttribute().set(r.width());
    text->heightAttribute().set(r.height());
    text->richTextAttribute().set(richText);
    text->textColorAttribute().set(qint32(ToolDefaults::instance().strokeColor()));
    step.commit();
    return text;
}

DimensionLinearObject *insertLinearDimension(Document *document, QPointF point1, QPointF point2, QPointF linePoint,
                                             double angle, const DimensionAttachment &attach1,
                                             const DimensionAttachment &attach2)
{
    if (!document)
        return nullptr;
    Ops::OperationStep step(*document, QStringLiteral("Linear Dimension"));
    auto *dimension = document->createObject<DimensionLinearObject>();
    dimension->dimLineAngleAttribute().set(angle);
    creationDimensionGeometry(dimension, document, point1, point2, linePoint, attach1, attach2);
    step.commit();
    return dimension;
}

DimensionAlignedObject *insertAlignedDimension(Document *document, QPointF point1, QPointF point2,
                                               QPointF linePoint, const DimensionAttachment &attach1,
                                               const DimensionAttachment &attach2)
{
    if (!document)
        return nullptr;
    Ops::OperationStep step(*document, QStringLiteral("Aligned Dimension"));
    auto *dimension = document->createObject<DimensionAlignedObject>();
    creationDimensionGeometry(dimension, document, point1, point2, linePoint, attach1, attach2);
    step.commit();
    return dimension;
}

DimensionRadiusObject *insertRadiusDimension(Document *document, QPointF centre, QPointF arcPoint,
                                             const DimensionAttachment &attach1, const DimensionAttachment &attach2)
{
    if (!document)
        return nullptr;
    Ops::OperationStep step(*document, QStringLiteral("Radius Dimension"));
    auto *dimension = document->createObject<DimensionRadiusObject>();
    dimension->arrowSizeAttribute().set(dimension->arrowSizeAttribute().get() * textPointScale(dimension));
    dimension->locationAttribute().set(centre.x(), centre.y(), 0.0);
    dimension->arcPointAttribute().set(arcPoint.x() - centre.x(), arcPoint.y() - centre.y(), 0.0);
    attach1.writeTo(dimension, 0);
    attach2.writeTo(dimension, 1);
    dimension->createParts(document);
    step.commit();
    return dimension;
}

StageObject *placeStageDeck(Document *document, const StageDeckParameters &parameters, QPointF point)
{
    if (!document)
        return nullptr;
    Ops::OperationStep step(*document, QStringLiteral("Place Stage Deck"));
    ObjectType *type = ensureObjectType(document, QStringLiteral("Stage Deck"));
    if (!type)
        return nullptr; // the step rolls back when this command opened it
    auto *equipment = document->createObject<EquipmentObject>(nullptr, type);
    equipment->labelAttribute().set(parameters.label.isEmpty() ? QStringLiteral("Stage Deck") : parameters.label);
    applyTypeSchema(equipment, type);
    equipment->setNumberParameter(QStringLiteral("width"), parameters.width);
    equipment->setNumberParameter(QStringLiteral("depth"), parameters.depth);
    equipment->setNumberParameter(QStringLiteral("height"), parameters.height);
    equipment->setStringParameter(QStringLiteral("deckShape"), parameters.deckShape);
    equipment->representation2DAttribute().set(AssetInstance::RepresentationParametric);
    ToolDefaults::instance().applyTo(equipment, false);
    equipment->strokeFill().isClosed.set(true);
    equipment->strokeFill().useClassFillColor.set(true);
    equipment->strokeFill().useClassStrokeColor.set(true);
    StageObject *stage = StageObject::create(document, equipment, glm::dvec3(point.x(), point.y(), 0.0));
    if (stage) {
        stage->rotationAttribute().set(0.0, 0.0, parameters.rotation);
        if (!parameters.label.isEmpty())
            stage->labelAttribute().set(parameters.label);
    }
    step.commit();
    return stage;
}

QList<QObject *> lightingDevicesIn(Document *document)
{
    QList<QObject *> out;
    if (!document)
        return out;
    for (const auto &object : document->objects()) {
        if (auto *device = qobject_cast<LightingDevice *>(object.get()))
            out.append(device);
    }
    return out;
}

} // namespace Vorn
