#pragma once

#include "scene/data/DocumentObject.h"

namespace Vorn {

// Department: a named production department that scene objects belong to.
// Departments form no tree; their "Visibility" is an opacity factor without
// inheritance.
class Department : public DocumentObject
{
    Q_OBJECT

public:
    Department();

    QString typeName() const override { return QStringLiteral("Department"); }

    AttributeString &nameAttribute() { return m_name; }
    AttributeString &descriptionAttribute() { return m_description; }
    AttributeFloat &visibilityAttribute() { return m_visibility; }
    AttributeInt &stackOrderAttribute() { return m_stackOrder; }
    QString name() const { return m_name.get(); }
    double visibility() const { return m_visibility.get(); }
    qint32 stackOrder() const { return m_stackOrder.get(); }

private:
    AttributeString m_name;
    AttributeString m_description;
    AttributeFloat m_visibility;
    AttributeInt m_stackOrder;
};

} // namespace Vorn
