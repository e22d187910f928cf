#pragma once

// Small document object classes for the document-core tests: one item with an
// attribute of every kind, a container that holds children through a link list,
// and a plain object. They are registered in the factory under test-only type
// names, so the tests depend on no class of the application.

#include "scene/data/Attribute.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ListAttributes.h"

#include <QString>

#include <memory>
#include <vector>

namespace Vorn::Testing {

inline const QString kTestItemType = QStringLiteral("VornTestItem");
inline const QString kTestContainerType = QStringLiteral("VornTestContainer");
inline const QString kTestPlainType = QStringLiteral("VornTestPlain");

// Clears every link and list entry of `attributes` that points at `removed`
// through the recording link operations, the way object classes extend dropLinksTo.
inline void testDropLinks(const std::vector<Attribute *> &attributes, DocumentObject *removed)
{
    const UniqueId removedId = removed->id();
    for (Attribute *attr : attributes) {
        if (auto *link = dynamic_cast<AttributeLink *>(attr)) {
            if (link->targetId() == removedId)
                link->clear();
        } else if (auto *list = dynamic_cast<AttributeLinkList *>(attr)) {
            while (list->containsId(removedId)) {
                const int before = list->size();
                list->remove(removed);
                if (list->size() == before)
                    break;
            }
        }
    }
}

// TestItem: one attribute of every kind, two single links (so one source can
// reach one target through two attributes) and the three organisation links.
class TestItem : public DocumentObject
{
public:
    TestItem()
    {
        registerAttribute(&number, QStringLiteral("Number"));
        registerAttribute(&count, QStringLiteral("Count"));
        registerAttribute(&flag, QStringLiteral("Flag"));
        registerAttribute(&text, QStringLiteral("Text"));
        registerAttribute(&floats, QStringLiteral("Floats"));
        registerAttribute(&ints, QStringLiteral("Ints"));
        registerAttribute(&strings, QStringLiteral("Strings"));
        registerAttribute(&vector, QStringLiteral("Vector"));
        registerAttribute(&points, QStringLiteral("Points"));
        registerAttribute(&placement, QStringLiteral("Placement"));
        registerAttribute(&link, QStringLiteral("Link"));
        registerAttribute(&partner, QStringLiteral("Partner"));
        registerAttribute(&links, QStringLiteral("Links"));
        registerAttribute(&designLayer, QStringLiteral("DesignLayer"));
        registerAttribute(&objectType, QStringLiteral("ObjectType"));
        registerAttribute(&department, QStringLiteral("Department"));
    }

    QString typeName() const override { return kTestItemType; }

    QList<EditableAttribute> editableAttributes() const override
    {
        EditableAttribute textRow;
        textRow.label = QStringLiteral("Text");
        textRow.attribute = const_cast<AttributeString *>(&text);
        textRow.kind = EditableAttribute::Text;
        EditableAttribute lengthRow;
        lengthRow.label = QStringLiteral("Number");
        lengthRow.attribute = const_cast<AttributeFloat *>(&number);
        lengthRow.kind = EditableAttribute::Length;
        return {textRow, lengthRow};
    }

    void dropLinksTo(DocumentObject *removed) override
    {
        DocumentObject::dropLinksTo(removed);
        if (removed)
            testDropLinks({&link, &partner, &links, &designLayer, &objectType, &department}, removed);
    }

    void ensureSortKey() override
    {
        if (sortKey().isEmpty())
            sortKeyAttribute().set(QStringLiteral("a1"));
    }

    AttributeFloat number;
    AttributeInt count;
    AttributeBool flag;
    AttributeString text;
    AttributeFloatList floats;
    AttributeIntList ints;
    AttributeStringList strings;
    AttributeVector vector;
    AttributeVectorList points;
    AttributePlacement placement;
    AttributeLink link;
    AttributeLink partner;
    AttributeLinkList links;
    AttributeLink designLayer;
    AttributeLink objectType;
    AttributeLink department;
};

// TestContainer: holds children through its "Objects" list; model space unless told otherwise.
class TestContainer : public DocumentObject
{
public:
    TestContainer() { registerAttribute(&children, QStringLiteral("Objects")); }

    QString typeName() const override { return kTestContainerType; }
    bool acceptsChild(DocumentObject *object) const override { return object && object != this; }
    bool containsChild(DocumentObject *object) const override { return object && children.containsId(object->id()); }
    void addChild(DocumentObject *object) override { children.append(object); }
    void removeChild(DocumentObject *object) override
    {
        if (object && children.containsId(object->id()))
            children.remove(object);
    }
    bool isModelSpace() const override { return modelSpace; }
    void dropLinksTo(DocumentObject *removed) override
    {
        DocumentObject::dropLinksTo(removed);
        if (removed)
            testDropLinks({&children}, removed);
    }

    AttributeLinkList children;
    bool modelSpace = true;
};

// TestPlain: nothing beyond the base attributes (used as layer, type, department).
class TestPlain : public DocumentObject
{
public:
    QString typeName() const override { return kTestPlainType; }
};

inline void registerTestTypes()
{
    DocumentObjectFactory::registerClass<TestItem>(kTestItemType);
    DocumentObjectFactory::registerClass<TestContainer>(kTestContainerType);
    DocumentObjectFactory::registerClass<TestPlain>(kTestPlainType);
}

// Adds a new object of class T with the given label (set before adding, so silently).
template <typename T, typename Doc>
T *addTestObject(Doc &doc, const QString &label)
{
    auto owned = std::make_unique<T>();
    owned->labelAttribute().set(label);
    T *raw = owned.get();
    doc.addObject(std::move(owned));
    return raw;
}

} // namespace Vorn::Testing
