#include "store/LoadedObjectRow.h"

#include "scene/data/AttributeCapacityScope.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ListAttributes.h"
#include "store/DocumentStore.h"
#include "store/StoredRowDecoder.h"

#include <QHash>
#include <QThread>

#include <algorithm>
#include <vector>

namespace Vorn {

namespace {

constexpr char kLoadedObjectRowSchema[] = "InstanceSchema";

// The receiving form of each attribute kind: what its setValue() makes of a
// value is what the typed form hands over.
StoredRowTarget::Kind loadedObjectRowKind(const Attribute *attribute)
{
    using Kind = StoredRowTarget::Kind;
    if (!attribute)
        return Kind::Skip;
    if (dynamic_cast<const AttributeFloat *>(attribute))
        return Kind::Double;
    if (dynamic_cast<const AttributeInt *>(attribute))
        return Kind::Int;
    if (dynamic_cast<const AttributeBool *>(attribute))
        return Kind::Bool;
    if (dynamic_cast<const AttributeString *>(attribute))
        return Kind::Text;
    if (asLink(attribute))
        return Kind::Id;
    if (dynamic_cast<const AttributeVector *>(attribute))
        return Kind::Vector;
    if (dynamic_cast<const AttributeVectorList *>(attribute))
        return Kind::VectorList;
    if (dynamic_cast<const AttributeFloatList *>(attribute))
        return Kind::DoubleList;
    return Kind::Variant;
}

// Rows of one class list the same keys in the same order, and objects of one class
// register the same attributes in the same order. Per thread and class layout, a
// plan remembers for the n-th key of the last row which attribute took it (its
// position among the object's attributes, the choice's slot) and in which form,
// so the next row of that class finds its attributes by comparing key bytes. A
// key that differs from the plan is looked up by name and corrects it.
struct LoadedObjectRowPlan
{
    const QMetaObject *type = nullptr;
    std::vector<QString> names; // the attribute names, to see that an object matches
    StoredRowPlan rows;
};

class LoadedObjectRowPlans
{
public:
    // The plan for the object's class and attribute list, new or emptied when no
    // plan matches the object's attribute names.
    LoadedObjectRowPlan &planFor(const DocumentObject &object)
    {
        const QMetaObject *type = object.metaObject();
        const std::vector<Attribute *> &attributes = object.attributes();
        for (LoadedObjectRowPlan &plan : m_plans) {
            if (plan.type == type && plan.names.size() == attributes.size()) {
                if (!matches(plan, attributes))
                    reset(plan, attributes);
                return plan;
            }
        }
        if (m_plans.size() >= kMaxPlans)
            m_plans.clear();
        m_plans.emplace_back();
        LoadedObjectRowPlan &plan = m_plans.back();
        plan.type = type;
        reset(plan, attributes);
        return plan;
    }

private:
    static bool matches(const LoadedObjectRowPlan &plan, const std::vector<Attribute *> &attributes)
    {
        for (size_t i = 0; i < attributes.size(); ++i) {
            // Names registered from one literal share their characters.
            const QString &name = attributes[i]->name();
            if (name.constData() != plan.names[i].constData() && name != plan.names[i])
                return false;
        }
        return true;
    }

    static void reset(LoadedObjectRowPlan &plan, const std::vector<Attribute *> &attributes)
    {
        plan.names.clear();
        for (const Attribute *attribute : attributes)
            plan.names.push_back(attribute->name());
        plan.rows.entries.clear();
    }

    static constexpr size_t kMaxPlans = 64;
    std::vector<LoadedObjectRowPlan> m_plans;
};

// Sets each value of a row on the object as it comes out of the bytes.
class LoadedObjectRowTarget final : public StoredRowTarget
{
public:
    explicit LoadedObjectRowTarget(DocumentObject *object)
        : m_object(object), m_attributes(object->attributes().data()), m_plan(plans().planFor(*object))
    {
    }

    StoredRowPlan &plan() { return m_plan.rows; }

    Choice select(QByteArrayView key) override
    {
        // "InstanceSchema" is taken by no attribute of the plan: such a row goes
        // through maps, and its values here are only checked.
        if (key == QByteArrayView(kLoadedObjectRowSchema))
            return Choice();
        Attribute *attribute = m_object->attribute(QString::fromLatin1(key));
        if (!attribute)
            return Choice();
        const std::vector<Attribute *> &attributes = m_object->attributes();
        const auto at = std::find(attributes.begin(), attributes.end(), attribute);
        return Choice{loadedObjectRowKind(attribute), qint32(at - attributes.begin())};
    }

    void takeVariant(qint32 slot, const QVariant &value) override { m_attributes[slot]->setValue(value); }
    void takeDouble(qint32 slot, double value) override { as<AttributeFloat>(slot)->assign(value); }
    void takeInt(qint32 slot, qint32 value) override { as<AttributeInt>(slot)->assign(value); }
    void takeBool(qint32 slot, bool value) override { as<AttributeBool>(slot)->assign(value); }
    void takeText(qint32 slot, QString value) override { as<AttributeString>(slot)->assign(std::move(value)); }
    void takeId(qint32 slot, const UniqueId &id) override { as<AttributeLink>(slot)->assignTargetId(id); }
    void takeVector(qint32 slot, const glm::dvec3 &value) override { as<AttributeVector>(slot)->assign(value); }
    void takeVectors(qint32 slot, std::vector<glm::dvec3> value) override
    {
        as<AttributeVectorList>(slot)->assign(std::move(value));
    }
    void takeDoubles(qint32 slot, std::vector<double> value) override
    {
        as<AttributeFloatList>(slot)->assign(std::move(value));
    }
    void stamp(const QString &name, const QVariant &value) override
    {
        if (Attribute *target = m_object->attribute(name))
            target->setModifiedStamp(value.toUInt());
    }

private:
    static LoadedObjectRowPlans &plans()
    {
        static thread_local LoadedObjectRowPlans threadPlans;
        return threadPlans;
    }

    // The kind select() chose for the slot's attribute.
    template <typename T>
    T *as(qint32 slot) const
    {
        return static_cast<T *>(m_attributes[slot]);
    }

    DocumentObject *m_object;
    Attribute *const *m_attributes;
    LoadedObjectRowPlan &m_plan;
};

// Collects the decoded values into the maps of a parsed row.
class LoadedObjectRowMapSink final : public StoredRowSink
{
public:
    void attribute(const QString &name, const QVariant &value) override { attributes.insert(name, value); }
    void stamp(const QString &name, const QVariant &value) override { stamps.insert(name, value); }

    QVariantMap attributes;
    QVariantMap stamps;
};

void loadedObjectRowApplyMaps(DocumentObject *object, const QVariantMap &attributes, const QVariantMap &stamps)
{
    object->materializeDynamicAttributes(attributes);
    object->setValues(attributes);
    if (!stamps.isEmpty())
        object->setModifiedStamps(stamps);
}

// Per thread, how many attributes the last object of each class registered in its
// constructor: the next one of that class reserves just that room.
std::size_t &loadedObjectRowAttributeCount(const QString &typeName)
{
    static thread_local QHash<QString, std::size_t> counts;
    return counts[typeName];
}

std::unique_ptr<DocumentObject> loadedObjectRowCreate(const QString &typeName, const UniqueId &id,
                                                      LoadedObjectRow::Maker *maker)
{
    const bool made = maker && maker->create;
    std::size_t &attributeCount = made ? maker->attributeCount : loadedObjectRowAttributeCount(typeName);
    DocumentObject::KnownIdScope knownId;
    AttributeCapacityScope capacity(attributeCount);
    std::unique_ptr<DocumentObject> object(made ? maker->create() : DocumentObjectFactory::create(typeName));
    if (object) {
        object->setId(id);
        attributeCount = object->attributes().size();
    }
    return object;
}

} // namespace

LoadedObjectRow::Maker LoadedObjectRow::makerOf(const QString &typeName)
{
    return Maker{DocumentObjectFactory::creatorOf(typeName), 0};
}

std::unique_ptr<DocumentObject> LoadedObjectRow::build(const QString &typeName, bool migrations, const UniqueId &id,
                                                       QByteArrayView data, QThread *home, Maker *maker)
{
    std::unique_ptr<DocumentObject> object = loadedObjectRowCreate(typeName, id, maker);
    if (!object)
        return object;
    const QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    bool done = false;
    bool schema = false;
    if (!migrations) {
        LoadedObjectRowTarget target(object.get());
        StoredRowShape shape;
        done = applyStoredRow(data, target, target.plan(), &shape) && !shape.hasSchema;
        schema = shape.hasSchema;
        if (!done) // part of the values may be in: start again from the defaults
            object = loadedObjectRowCreate(typeName, id, maker);
    }
    // Rows that carry "InstanceSchema" go through maps, which make the dynamic
    // attributes before any value is set.
    if (StoredRowShape shape; !done && schema && scanStoredRow(bytes, &shape)) {
        LoadedObjectRowMapSink maps;
        readStoredRow(bytes, maps);
        loadedObjectRowApplyMaps(object.get(), maps.attributes, maps.stamps);
        done = true;
    }
    if (!done) {
        const DocumentStore::ParsedRow row = DocumentStore::parseRow(DocumentStore::RawRow{QString(), typeName, bytes});
        loadedObjectRowApplyMaps(object.get(), row.attributes, row.attributeTimes);
    }
    if (home && object->thread() != home)
        object->moveToThread(home);
    return object;
}

} // namespace Vorn
