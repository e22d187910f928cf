#pragma once

#include "scene/data/DocumentObject.h"

namespace Vorn {

// ProceduralActor: a record of three texts (a definition name, a geometry kind
// and that geometry's parameters); the document core gives it no behaviour.
class ProceduralActor : public DocumentObject
{
    Q_OBJECT

public:
    ProceduralActor();

    QString typeName() const override { return QStringLiteral("ProceduralActor"); }

    AttributeString &defNameAttribute() { return m_defName; }
    AttributeString &geometryTypeAttribute() { return m_geometryType; }
    AttributeString &geometryParamsAttribute() { return m_geometryParams; }

private:
    AttributeString m_defName;
    AttributeString m_geometryType;
    AttributeString m_geometryParams;
};

} // namespace Vorn
