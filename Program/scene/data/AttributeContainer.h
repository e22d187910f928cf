#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace Vorn {

class Attribute;
struct AttributeLayout;
class Document;
class DocumentObject;

// AttributeContainer: the ordered attribute list of one object with a name index.
// It owns neither the attributes nor the document; attributes reach the document
// only through their container. Never notifies: values() and setValues() are the
// capture and restore path of files, undo records, copies and the clipboard.
class AttributeContainer
{
public:
    AttributeContainer() = default;
    virtual ~AttributeContainer();
    AttributeContainer(const AttributeContainer &) = delete;
    AttributeContainer &operator=(const AttributeContainer &) = delete;

    // Appends without any check; a repeated name re-points the index to the newer one.
    void registerAttribute(Attribute *attribute, const QString &name);
    Attribute *attribute(const QString &name) const;
    const std::vector<Attribute *> &attributes() const { return m_attributes; }
    // The attributes of the link kinds (family other than Plain), in registration
    // order: what passes over links walk instead of every attribute.
    const std::vector<Attribute *> &linkAttributes() const { return m_linkAttributes; }

    void setDocument(Document *document) { m_document = document; }
    Document *document() const { return m_document; }

    // The document object this container is part of (null for a bare container).
    DocumentObject *containerObject() const { return m_object; }

    QVariantMap values() const;
    void setValues(const QVariantMap &values);
    QVariantMap modifiedStamps() const;
    void setModifiedStamps(const QVariantMap &stamps);

protected:
    // Set once by DocumentObject so attributes find their object without a cast.
    void setContainerObject(DocumentObject *object) { m_object = object; }

private:
    void buildIndex() const;

    std::vector<Attribute *> m_attributes;
    std::vector<Attribute *> m_linkAttributes;
    // The name index is built on the first lookup. Objects of one class register
    // the same names in the same order, so they share one name-to-position table
    // instead of each paying for a hash of its own; a container whose list differs
    // from its class's table (dynamic attributes, repeated names) gets its own.
    mutable std::shared_ptr<const AttributeLayout> m_layout;
    mutable std::unique_ptr<QHash<QString, Attribute *>> m_ownIndex;
    Document *m_document = nullptr;
    DocumentObject *m_object = nullptr;
};

} // namespace Vorn
