#include "store/LoadedObjectRow.h"

#include "scene/data/DocumentObject.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ListAttributes.h"
#include "store/DocumentStore.h"
#include "store/StoredRowDecoder.h"

#include <QThread>

#include <algorithm>
#include <cstring>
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

// Keys are a few bytes long: a plain loop beats a library call. The last word
// (or, below eight bytes, a pair of four-byte words) may overlap bytes already
// compared, which saves a loop over the tail byte by byte.
template <typename Word>
bool loadedObjectRowSameWord(const char *a, const char *b)
{
    Word x = 0;
    Word y = 0;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
}

bool loadedObjectRowSameKey(const QByteArray &known, QByteArrayView key)
{
    const qsizetype size = key.size();
    if (known.size() != size)
        return false;
    const char *a = known.constData();
    const char *b = key.data();
    if (size >= 8) {
        qsizetype i = 0;
        for (; i + 8 <= size; i += 8) {
            if (!loadedObjectRowSameWord<quint64>(a + i, b + i))
                return false;
        }
        return i == size || loadedObjectRowSameWord<quint64>(a + size - 8, b + size - 8);
    }
    if (size >= 4)
        return loadedObjectRowSameWord<quint32>(a, b) && loadedObjectRowSameWord<quint32>(a + size - 4, b + size - 4);
    for (qsizetype i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Rows of one class list the same keys in the same order, and objects of one class
// register the same attributes in the same order. Per thread and class layout, a
// plan remembers for the n-th key of the last row which attribute took it and in
// which form, so the next row of that class finds its attributes by comparing key
// bytes. A key that differs from the plan is looked up by name and corrects it.
struct LoadedObjectRowPlan
{
    struct Entry
    {
        QByteArray key;
        qint32 index = -1; // position in the object's attributes; -1: the object has none; kSchema
        StoredRowTarget::Kind kind = StoredRowTarget::Kind::Skip;
    };

    // The index of the "InstanceSchema" key, which no attribute of the plan takes.
    static constexpr qint32 kSchema = -2;

    const QMetaObject *type = nullptr;
    std::vector<QString> names; // the attribute names, to see that an object matches
    std::vector<Entry> entries;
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
        plan.entries.clear();
    }

    static constexpr size_t kMaxPlans = 64;
    std::vector<LoadedObjectRowPlan> m_plans;
};

// Sets each value of a row on the object as it comes out of the bytes.
class LoadedObjectRowTarget final : public StoredRowTarget
{
public:
    explicit LoadedObjectRowTarget(DocumentObject *object) : m_object(object), m_plan(plans().planFor(*object)) {}

    Kind select(QByteArrayView key) override
    {
        const size_t position = m_position++;
        const std::vector<Attribute *> &attributes = m_object->attributes();
        if (position < m_plan.entries.size()) {
            const LoadedObjectRowPlan::Entry &entry = m_plan.entries[position];
            if (loadedObjectRowSameKey(entry.key, key)) {
                m_current = entry.index >= 0 ? attributes[size_t(entry.index)] : nullptr;
                m_schema = m_schema || entry.index == LoadedObjectRowPlan::kSchema;
                return entry.kind;
            }
        }
        if (position >= m_plan.entries.size())
            m_plan.entries.resize(position + 1);
        LoadedObjectRowPlan::Entry &entry = m_plan.entries[position];
        entry.key = key.toByteArray();
        if (key == QByteArrayView(kLoadedObjectRowSchema)) {
            // The row is not for this way: its values are only checked.
            m_current = nullptr;
            m_schema = true;
            entry.index = LoadedObjectRowPlan::kSchema;
            entry.kind = StoredRowTarget::Kind::Skip;
            return entry.kind;
        }
        m_current = m_object->attribute(QString::fromLatin1(key));
        const auto at = std::find(attributes.begin(), attributes.end(), m_current);
        entry.index = m_current ? qint32(at - attributes.begin()) : -1;
        entry.kind = loadedObjectRowKind(m_current);
        return entry.kind;
    }

    // The row carries "InstanceSchema": its dynamic attributes must exist before
    // any value is set, which this way cannot do.
    bool sawSchema() const { return m_schema; }

    void takeVariant(const QVariant &value) override { m_current->setValue(value); }
    void takeDouble(double value) override { static_cast<AttributeFloat *>(m_current)->assign(value); }
    void takeInt(qint32 value) override { static_cast<AttributeInt *>(m_current)->assign(value); }
    void takeBool(bool value) override { static_cast<AttributeBool *>(m_current)->assign(value); }
    void takeText(QString value) override { static_cast<AttributeString *>(m_current)->assign(std::move(value)); }
    void takeId(const UniqueId &id) override { static_cast<AttributeLink *>(m_current)->assignTargetId(id); }
    void takeVector(const glm::dvec3 &value) override { static_cast<AttributeVector *>(m_current)->assign(value); }
    void takeVectors(std::vector<glm::dvec3> value) override
    {
        static_cast<AttributeVectorList *>(m_current)->assign(std::move(value));
    }
    void takeDoubles(std::vector<double> value) override
    {
        static_cast<AttributeFloatList *>(m_current)->assign(std::move(value));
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

    DocumentObject *m_object;
    LoadedObjectRowPlan &m_plan;
    Attribute *m_current = nullptr;
    size_t m_position = 0;
    bool m_schema = false;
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

std::unique_ptr<DocumentObject> loadedObjectRowCreate(const QString &typeName, const UniqueId &id)
{
    DocumentObject::KnownIdScope knownId;
    std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(typeName));
    if (object)
        object->setId(id);
    return object;
}

} // namespace

std::unique_ptr<DocumentObject> LoadedObjectRow::build(const QString &typeName, bool migrations, const UniqueId &id,
                                                       QByteArrayView data, QThread *home)
{
    std::unique_ptr<DocumentObject> object = loadedObjectRowCreate(typeName, id);
    if (!object)
        return object;
    const QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    bool done = false;
    bool schema = false;
    if (!migrations) {
        LoadedObjectRowTarget target(object.get());
        done = applyStoredRow(data, target) && !target.sawSchema();
        schema = target.sawSchema();
        if (!done) // part of the values may be in: start again from the defaults
            object = loadedObjectRowCreate(typeName, id);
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
