#pragma once

#include "scene/data/DocumentObject.h"

namespace Vorn {

// Symdef: names a symbol definition by three texts. Not a placed object, and
// deliberately not creatable through the object factory: nothing in the program
// makes one, so a stored row of this type is reported as unknown on load.
class Symdef : public DocumentObject
{
    Q_OBJECT

public:
    Symdef();
    ~Symdef() override;

    QString typeName() const override;

    AttributeString &defNameAttribute() { return m_defName; }
    AttributeString &geometryTypeAttribute() { return m_geometryType; }
    AttributeString &geometryParamsAttribute() { return m_geometryParams; }
    const AttributeString &defNameAttribute() const { return m_defName; }
    const AttributeString &geometryTypeAttribute() const { return m_geometryType; }
    const AttributeString &geometryParamsAttribute() const { return m_geometryParams; }

private:
    AttributeString m_defName;        // the symbol definition's name
    AttributeString m_geometryType;   // the kind of geometry that defines it
    AttributeString m_geometryParams; // that geometry's parameters, as text
};

} // namespace Vorn
