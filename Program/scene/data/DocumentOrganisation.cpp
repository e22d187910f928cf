// The organisation side of Document: creating, naming and removing design
// layers, object types and departments. None of these opens a transaction; the
// caller wraps them in one to make them undoable.
#include "scene/data/Document.h"

#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ObjectType.h"

#include <QDebug>

namespace Vorn {

namespace {

const QString kOrganisationName = QStringLiteral("Name");

void setOrganisationNameQuietly(DocumentObject *object, const QString &name)
{
    if (Attribute *attr = object->attribute(kOrganisationName))
        attr->setValue(name);
}

void renameOrganisationObject(DocumentObject *object, const QString &name)
{
    if (!object)
        return;
    if (auto *attr = dynamic_cast<AttributeString *>(object->attribute(kOrganisationName)))
        attr->set(name);
}

// A fresh object from the factory, or null when the factory yields nothing or
// something of another class.
template <typename T>
std::unique_ptr<T> createOrganisationObject(const QString &typeName)
{
    std::unique_ptr<DocumentObject> created(DocumentObjectFactory::create(typeName));
    if (auto *typed = qobject_cast<T *>(created.get())) {
        created.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}

} // namespace

template <typename T>
T *Document::addOrganisationObject(const QString &typeName, const QString &name, bool trimAndRefuse,
                                   const char *warningContext, void (Document::*activate)(DocumentObject *))
{
    QString finalName = name;
    if (trimAndRefuse) {
        finalName = name.trimmed();
        if (finalName.isEmpty()) {
            qWarning().noquote() << QLatin1String(warningContext);
            return nullptr;
        }
    }
    std::unique_ptr<T> created = createOrganisationObject<T>(typeName);
    if (!created)
        return nullptr;
    setOrganisationNameQuietly(created.get(), finalName);
    auto *object = static_cast<T *>(addObject(std::move(created)));
    // After the object's own announcement, so receivers of the active-changed
    // signal already know the object.
    (this->*activate)(object);
    return object;
}

DesignLayer *Document::addDesignLayer(const QString &name)
{
    return addOrganisationObject<DesignLayer>(
        QStringLiteral("DesignLayer"), name, true,
        "Document::addDesignLayer: refusing to create a design layer with an empty name",
        &Document::setActiveDesignLayer);
}

void Document::renameDesignLayer(DesignLayer *layer, const QString &name)
{
    renameOrganisationObject(layer, name);
}

ObjectType *Document::addObjectType(const QString &name)
{
    return addOrganisationObject<ObjectType>(QStringLiteral("ObjectType"), name, false, "",
                                             &Document::setActiveObjectType);
}

Department *Document::addDepartment(const QString &name)
{
    return addOrganisationObject<Department>(
        QStringLiteral("Department"), name, true,
        "Document::addDepartment: refusing to create a department with an empty name",
        &Document::setActiveDepartment);
}

ObjectType *Document::findChildObjectType(ObjectType *parent, const QString &name) const
{
    const UniqueId parentId = parent ? parent->id() : UniqueId();
    const QString objectTypeName = QStringLiteral("ObjectType");
    for (const auto &object : m_objects) {
        if (object->typeName() != objectTypeName)
            continue;
        const Attribute *nameAttr = object->attribute(kOrganisationName);
        if (!nameAttr || nameAttr->value().toString() != name)
            continue;
        const auto *link = asLink(object->attribute(QStringLiteral("Parent")));
        const UniqueId storedParent = link ? link->targetId() : UniqueId();
        if (storedParent == parentId)
            return qobject_cast<ObjectType *>(object.get());
    }
    return nullptr;
}

ObjectType *Document::addObjectTypePath(const QString &path, ObjectType *startParent)
{
    QStringList names;
    for (const QString &piece : path.split(QLatin1Char('-'), Qt::KeepEmptyParts)) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            names.append(trimmed);
    }
    if (names.isEmpty()) {
        const QString whole = path.trimmed();
        if (whole.isEmpty()) {
            qWarning().noquote()
                << "Document::addObjectTypePath: refusing to create an object type with an empty name";
            return nullptr;
        }
        names.append(whole); // a path of separators only, such as "-", names one type
    }

    ObjectType *parent = startParent;
    for (const QString &name : std::as_const(names)) {
        if (ObjectType *existing = findChildObjectType(parent, name)) {
            parent = existing;
            continue;
        }
        std::unique_ptr<ObjectType> created = createOrganisationObject<ObjectType>(QStringLiteral("ObjectType"));
        if (!created)
            return nullptr; // the types made for earlier names stay
        created->nameAttribute().setValue(name);
        if (parent) {
            created->strokeColourAttribute().setValue(parent->strokeColourAttribute().value());
            created->fillColourAttribute().setValue(parent->fillColourAttribute().value());
        }
        auto *type = static_cast<ObjectType *>(addObject(std::move(created)));
        if (parent)
            type->parentAttribute().set(parent);
        parent = type;
    }
    setActiveObjectType(parent);
    return parent;
}

void Document::renameObjectType(ObjectType *type, const QString &name)
{
    renameOrganisationObject(type, name);
}

void Document::removeDesignLayer(DesignLayer *layer)
{
    if (layer)
        removeObject(layer->id());
}

void Document::removeObjectType(ObjectType *type)
{
    if (type)
        removeObject(type->id());
}

void Document::removeDepartment(Department *department)
{
    if (department)
        removeObject(department->id());
}

} // namespace Vorn
