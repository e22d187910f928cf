#pragma once

#include "scene/data/SceneObject2D.h"

namespace Vorn {

class ObjectType;

// EquipmentObject: the plan object of a piece of equipment (truss member, hoist,
// speaker, ...). Its kind is the name of its object type and its parameters are
// the dynamic attributes that the type's schema gives it; it declares none of
// its own. The parameter setters never create attributes: a key the schema did
// not provide is left alone, so a thin schema only loses that value.
class EquipmentObject : public SceneObject2D
{
    Q_OBJECT

public:
    EquipmentObject();
    ~EquipmentObject() override;

    QString typeName() const override;

    // The float parameter when it exists and is above 1e-9; else the fallback.
    double numberParameter(const QString &key, double fallback) const;
    QString stringParameter(const QString &key) const;
    bool boolParameter(const QString &key, bool fallback) const;

    // Recorded writes into existing attributes of the matching kind only.
    void setNumberParameter(const QString &key, double value);
    void setStringParameter(const QString &key, const QString &value);
    void setBoolParameter(const QString &key, bool value);
};

// applyTypeSchema: gives the object the attribute schema of the type (missing
// dynamic attributes made with their defaults). A null object or type does nothing.
void applyTypeSchema(DocumentObject *object, ObjectType *type);

// objectTypeNameOf: the "Name" of the object's object type; empty without one.
QString objectTypeNameOf(const SceneObject *object);

} // namespace Vorn
