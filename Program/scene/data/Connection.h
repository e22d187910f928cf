#pragma once

#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ListAttributes.h"

namespace Vorn {

// Connection: records that two objects of the drawing are joined, with a free
// text kind and the two end points. When an end object is removed, the link to
// it is cleared through the recording path, so undoing the removal restores it.
class Connection : public DocumentObject
{
    Q_OBJECT

public:
    Connection();

    QString typeName() const override { return QStringLiteral("Connection"); }
    void recompute() override;
    void dropLinksTo(DocumentObject *removed) override;

    AttributeLink &fromObjectAttribute() { return m_fromObject; }
    AttributeLink &toObjectAttribute() { return m_toObject; }
    AttributeString &connectionTypeAttribute() { return m_connectionType; }
    AttributeVector &fromPointAttribute() { return m_fromPoint; }
    AttributeVector &toPointAttribute() { return m_toPoint; }
    DocumentObject *fromObject() const { return m_fromObject.target(); }
    DocumentObject *toObject() const { return m_toObject.target(); }

private:
    AttributeLink m_fromObject;
    AttributeLink m_toObject;
    AttributeString m_connectionType;
    AttributeVector m_fromPoint;
    AttributeVector m_toPoint;
};

} // namespace Vorn
