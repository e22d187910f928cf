#include "scene/data/EquipmentObject.h"

#include "scene/data/EquipmentFootprint.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PlanBounds.h"
#include "scene/data/SharedSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vorn {

namespace {

const QString kEquipmentFootprintKey = QStringLiteral("footprint");

} // namespace

EquipmentObject::EquipmentObject() = default;

EquipmentObject::~EquipmentObject() = default;

QString EquipmentObject::typeName() const
{
    return QStringLiteral("EquipmentObject");
}

bool EquipmentObject::hasParametric2D() const
{
    return true;
}

QRectF EquipmentObject::boundingRect() const
{
    return mappedRectBounds(*this, equipmentFootprint(this));
}

QList<QPointF> EquipmentObject::keyPoints() const
{
    const QRectF r = equipmentFootprint(this);
    return {mapToScene(QPointF(0.0, 0.0)), mapToScene(r.topLeft()), mapToScene(r.topRight()),
            mapToScene(r.bottomRight()), mapToScene(r.bottomLeft())};
}

double EquipmentObject::numberParameter(const QString &key, double fallback) const
{
    const auto *number = dynamic_cast<const AttributeFloat *>(attribute(key));
    // The negated comparison also sends NaN to the fallback.
    if (!number || !(number->get() > 1e-9))
        return fallback;
    return number->get();
}

QString EquipmentObject::stringParameter(const QString &key) const
{
    const auto *text = dynamic_cast<const AttributeString *>(attribute(key));
    return text ? text->get() : QString();
}

bool EquipmentObject::boolParameter(const QString &key, bool fallback) const
{
    const auto *flag = dynamic_cast<const AttributeBool *>(attribute(key));
    return flag ? flag->get() : fallback;
}

void EquipmentObject::setNumberParameter(const QString &key, double value)
{
    if (auto *number = dynamic_cast<AttributeFloat *>(attribute(key)))
        number->set(value);
}

void EquipmentObject::setStringParameter(const QString &key, const QString &value)
{
    if (auto *text = dynamic_cast<AttributeString *>(attribute(key)))
        text->set(value);
}

void EquipmentObject::setBoolParameter(const QString &key, bool value)
{
    if (auto *flag = dynamic_cast<AttributeBool *>(attribute(key)))
        flag->set(value);
}

void EquipmentObject::setFootprint(const QList<QPointF> &points)
{
    if (!dynamic_cast<AttributeString *>(attribute(kEquipmentFootprintKey)))
        return;
    QJsonArray array;
    for (const QPointF &p : points)
        array.append(QJsonArray{p.x(), p.y()});
    const QJsonObject object{{QStringLiteral("pts"), array}};
    setStringParameter(kEquipmentFootprintKey, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

QList<QPointF> EquipmentObject::footprintPoints() const
{
    QList<QPointF> out;
    const QString text = stringParameter(kEquipmentFootprintKey);
    if (text.isEmpty())
        return out;
    const QJsonArray points = QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("pts")).toArray();
    for (const QJsonValue &element : points) {
        const QJsonArray pair = element.toArray();
        if (element.isArray() && pair.size() == 2)
            out.append(QPointF(pair.at(0).toDouble(), pair.at(1).toDouble()));
    }
    return out;
}

void applyTypeSchema(DocumentObject *object, ObjectType *type)
{
    if (object && type)
        applySharedSchema(object, *type->sharedSchema());
}

void applyTypeSchemaToDevice(DocumentObject *object, ObjectType *type)
{
    applyTypeSchema(object, type);
}

} // namespace Vorn
