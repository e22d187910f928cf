#include "store/LoadedObjectRow.h"

#include "scene/data/DocumentObject.h"

#include <algorithm>
#include <vector>

namespace Vorn {

namespace {

// Rows of one class list the same names in the same order, and objects of one
// class list their attributes alike: per decoding thread and class, this remembers
// which attribute the n-th name of the last row was, so the next row of that class
// finds its attributes without a hash lookup. Every guess is checked against the
// attribute's own name; a wrong one falls back to the lookup and is corrected.
class LoadedObjectRowMemo
{
public:
    void begin(const DocumentObject *object)
    {
        const QMetaObject *type = object->metaObject();
        const size_t count = object->attributes().size();
        m_position = 0;
        for (Layout &layout : m_layouts) {
            if (layout.type == type && layout.count == count) {
                m_current = &layout;
                return;
            }
        }
        if (m_layouts.size() >= kMaxLayouts)
            m_layouts.clear();
        m_layouts.push_back(Layout{type, count, {}});
        m_current = &m_layouts.back();
    }

    Attribute *find(DocumentObject *object, const QString &name)
    {
        const size_t position = m_position++;
        std::vector<Guess> &guesses = m_current->guesses;
        const std::vector<Attribute *> &attributes = object->attributes();
        if (position < guesses.size() && guesses[position].name == name.constData()) {
            const size_t index = guesses[position].index;
            if (index < attributes.size() && attributes[index]->name() == name)
                return attributes[index];
        }
        Attribute *found = object->attribute(name);
        if (position >= guesses.size())
            guesses.resize(position + 1);
        const auto at = std::find(attributes.begin(), attributes.end(), found);
        guesses[position] = Guess{name.constData(), size_t(at - attributes.begin())};
        return found;
    }

private:
    static constexpr size_t kMaxLayouts = 64;
    struct Guess
    {
        const QChar *name = nullptr;
        size_t index = 0;
    };
    struct Layout
    {
        const QMetaObject *type;
        size_t count;
        std::vector<Guess> guesses;
    };
    std::vector<Layout> m_layouts;
    Layout *m_current = nullptr;
    size_t m_position = 0;
};

// Sets each decoded value on the object as it comes out of the row.
class LoadedObjectRowSink final : public StoredRowSink
{
public:
    explicit LoadedObjectRowSink(DocumentObject *object) : m_object(object), m_memo(memo())
    {
        m_memo.begin(object);
    }

    void attribute(const QString &name, const QVariant &value) override
    {
        if (Attribute *target = m_memo.find(m_object, name))
            target->setValue(value);
    }
    void stamp(const QString &name, const QVariant &value) override
    {
        if (Attribute *target = m_object->attribute(name))
            target->setModifiedStamp(value.toUInt());
    }

private:
    static LoadedObjectRowMemo &memo()
    {
        static thread_local LoadedObjectRowMemo threadMemo;
        return threadMemo;
    }

    DocumentObject *m_object;
    LoadedObjectRowMemo &m_memo;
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

} // namespace

void LoadedObjectRow::decode(const DocumentStore::RawRow &raw)
{
    if (!DocumentStore::typeHasMigrations(raw.typeName) && scanStoredRow(raw.data, &m_shape))
        return;
    m_general = std::make_unique<DocumentStore::ParsedRow>(DocumentStore::parseRow(raw));
}

void LoadedObjectRow::apply(DocumentObject *object, const DocumentStore::RawRow &raw) const
{
    if (m_general) {
        loadedObjectRowApplyMaps(object, m_general->attributes, m_general->attributeTimes);
    } else if (m_shape.hasSchema) {
        // The dynamic attributes must exist before their values are set.
        LoadedObjectRowMapSink maps;
        readStoredRow(raw.data, maps);
        loadedObjectRowApplyMaps(object, maps.attributes, maps.stamps);
    } else {
        // Without "InstanceSchema" there are no dynamic attributes to create.
        LoadedObjectRowSink sink(object);
        readStoredRow(raw.data, sink);
    }
}

} // namespace Vorn
