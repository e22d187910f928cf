#pragma once

#include "scene/data/AssetInstance.h"

#include <QList>
#include <QPointF>

namespace Vorn {

class ObjectType;

// EquipmentObject: the plan object of every piece of equipment (stage deck,
// truss or pipe member, speaker, speaker array, hoist, lighting position, custom
// stage piece). Its kind is the name of its object type and its parameters are
// the dynamic attributes that the type's schema gives it; it declares none of
// its own. The parameter setters never create attributes: a key the schema did
// not provide is left alone, so a thin schema only loses that value.
//
// Its plan footprint (and with it its bounds and key points) is an explicit
// outline in the text parameter "footprint" when that holds three or more
// points, else the rectangle of its kind (equipmentFootprint).
class EquipmentObject : public AssetInstance
{
    Q_OBJECT

public:
    EquipmentObject();
    ~EquipmentObject() override;

    QString typeName() const override;
    // The scene box of the footprint rectangle; a zero box at the mapped origin
    // for a kind without footprint.
    QRectF boundingRect() const override;
    // The mapped origin, then the four mapped corners of the footprint rectangle.
    QList<QPointF> keyPoints() const override;
    bool hasParametric2D() const override;

    // The float parameter when it exists and is above 1e-9 (NaN, zero and
    // negative values included); else the fallback.
    double numberParameter(const QString &key, double fallback) const;
    QString stringParameter(const QString &key) const;
    bool boolParameter(const QString &key, bool fallback) const;

    // Recorded writes into existing attributes of the matching kind only.
    void setNumberParameter(const QString &key, double value);
    void setStringParameter(const QString &key, const QString &value);
    void setBoolParameter(const QString &key, bool value);

    // Writes the plan outline into the text parameter "footprint" as compact JSON
    // {"pts":[[x,y],...]}; nothing without that text attribute.
    void setFootprint(const QList<QPointF> &points);
    // The outline read back from "footprint": elements that are not pairs are
    // skipped, unreadable text gives none.
    QList<QPointF> footprintPoints() const;
};

// applyTypeSchema: gives the object the attribute schema of the type (missing
// dynamic attributes made with their defaults, the schema kept in
// "InstanceSchema"). A null object or type does nothing.
void applyTypeSchema(DocumentObject *object, ObjectType *type);
// applyTypeSchemaToDevice: the same, as the lighting device creators call it.
void applyTypeSchemaToDevice(DocumentObject *object, ObjectType *type);

} // namespace Vorn
