#pragma once

// Tools for comparing whole documents in the undo and undo-record tests: a canonical
// text of every object's state, the differences between two such states, a check that
// links and the link index agree with the document, and an editor that makes random
// edits of every kind through the recording operations only.

#include "scene/data/Document.h"
#include "scene/data/LinkAttributes.h"

#include "TestObjects.h"

#include <QSet>
#include <QStringList>

#include <limits>
#include <map>
#include <random>

namespace Vorn::Testing {

// A canonical text of one value, exact for doubles (sign of zero and NaN included).
inline QString canonical(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return QStringLiteral("i") + v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QString:
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant &e : v.toList())
            parts.append(canonical(e));
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case QMetaType::QVariantMap: {
        QStringList parts;
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts.append(it.key() + QLatin1Char(':') + canonical(it.value()));
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    default:
        return QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
    }
}

// Every object's id, type name and attribute map. "ModifiedAt" is left out: it is
// written by the change hooks and, by design, neither undone nor redone.
using ObjectState = std::map<QString, QString>;
using DocState = std::map<QString, std::pair<QString, ObjectState>>;

inline DocState capture(const Document &doc)
{
    DocState state;
    for (const auto &obj : doc.objects()) {
        ObjectState attrs;
        const QVariantMap values = obj->values();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key() != QLatin1String("ModifiedAt"))
                attrs[it.key()] = canonical(it.value());
        }
        state[obj->id().toString()] = {obj->typeName(), attrs};
    }
    return state;
}

inline QStringList differences(const DocState &expected, const DocState &actual)
{
    QStringList out;
    for (const auto &[id, entry] : expected) {
        auto it = actual.find(id);
        if (it == actual.end()) {
            out.append(QStringLiteral("missing ") + entry.first + QLatin1Char(' ') + id);
            continue;
        }
        if (it->second.first != entry.first)
            out.append(QStringLiteral("type of ") + id + QStringLiteral(": ") + it->second.first);
        for (const auto &[name, value] : entry.second) {
            auto a = it->second.second.find(name);
            const QString got = a == it->second.second.end() ? QStringLiteral("<absent>") : a->second;
            if (got != value)
                out.append(id.left(8) + QLatin1Char('.') + name + QStringLiteral(": expected ") + value
                           + QStringLiteral(" got ") + got);
        }
        for (const auto &[name, value] : it->second.second) {
            if (!entry.second.count(name))
                out.append(id.left(8) + QLatin1Char('.') + name + QStringLiteral(": unexpected ") + value);
        }
    }
    for (const auto &[id, entry] : actual) {
        if (!expected.count(id))
            out.append(QStringLiteral("unexpected ") + entry.first + QLatin1Char(' ') + id);
    }
    return out;
}

// Links agree with the document (a pointer exactly where the id names a live object) and
// the link index holds exactly the pairs of the resolved links.
inline QStringList linkProblems(const Document &doc, const QSet<UniqueId> &everSeen)
{
    QStringList out;
    QHash<UniqueId, QSet<UniqueId>> expectedTargets;
    for (const auto &obj : doc.objects()) {
        QSet<UniqueId> &targets = expectedTargets[obj->id()];
        for (const Attribute *attr : obj->attributes()) {
            const QString where = obj->label() + QLatin1Char('.') + attr->name();
            if (auto *link = dynamic_cast<const AttributeLink *>(attr)) {
                DocumentObject *live = link->targetId().isNull() ? nullptr : doc.findObject(link->targetId());
                if (link->target() != live)
                    out.append(where + QStringLiteral(": pointer disagrees with id"));
                if (link->target())
                    targets.insert(link->targetId());
            } else if (auto *list = dynamic_cast<const AttributeLinkList *>(attr)) {
                const std::vector<UniqueId> ids = list->ids();
                for (int i = 0; i < list->size(); ++i) {
                    DocumentObject *live = ids[size_t(i)].isNull() ? nullptr : doc.findObject(ids[size_t(i)]);
                    if (list->targetAt(i) != live)
                        out.append(where + QStringLiteral("[%1]: pointer disagrees with id").arg(i));
                    if (list->targetAt(i))
                        targets.insert(ids[size_t(i)]);
                }
            }
        }
    }
    QHash<UniqueId, QSet<UniqueId>> expectedReferrers;
    for (auto it = expectedTargets.cbegin(); it != expectedTargets.cend(); ++it) {
        for (const UniqueId &t : it.value())
            expectedReferrers[t].insert(it.key());
    }
    for (const UniqueId &id : everSeen) {
        const QList<UniqueId> tl = doc.linkIndex().targetsOf(id);
        const QList<UniqueId> rl = doc.linkIndex().referrersOf(id);
        if (QSet<UniqueId>(tl.cbegin(), tl.cend()) != expectedTargets.value(id))
            out.append(QStringLiteral("index targets of ") + id.toString());
        if (QSet<UniqueId>(rl.cbegin(), rl.cend()) != expectedReferrers.value(id))
            out.append(QStringLiteral("index referrers of ") + id.toString());
    }
    return out;
}

// Drives random edits on a document through the recording operations only.
class RandomEditor
{
public:
    // With finiteOnly, numbers avoid NaN and -0.0, whose stored (JSON) forms read back
    // as 0.0 by design.
    RandomEditor(Document &doc, unsigned seed, bool finiteOnly = false)
        : m_doc(doc), m_rng(seed), m_finiteOnly(finiteOnly)
    {
    }

    void edit()
    {
        const int kind = pick(100);
        if (m_doc.objects().size() < 3 || kind < 14)
            create();
        else if (kind < 50)
            changeAttribute();
        else if (kind < 72)
            changeLink();
        else if (kind < 80)
            changeDynamic();
        else if (kind < 90)
            m_doc.removeObject(randomObject()->id());
        else
            removeSeveral();
    }
    // Attribute and link edits only: what abort can take back completely.
    void editValuesOnly()
    {
        if (m_doc.objects().empty())
            return;
        pick(2) ? changeAttribute() : changeLink();
    }

    QSet<UniqueId> everSeen;

private:
    int pick(int n) { return int(m_rng() % unsigned(n)); }
    template <typename T>
    T choose(const std::vector<T> &options) { return options[size_t(pick(int(options.size())))]; }

    double number()
    {
        if (m_finiteOnly)
            return choose<double>({0.0, 1.5, -2.25, 100.0, 1e-9, 7.0});
        return choose<double>({0.0, -0.0, 1.5, -2.25, 100.0, 1e-9, 7.0, std::numeric_limits<double>::quiet_NaN()});
    }
    qint32 integer() { return choose<qint32>({0, 1, -1, -16777216, 42, std::numeric_limits<qint32>::max()}); }
    QString text()
    {
        return choose<QString>({QString(), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("\u00e9t\u00e9"),
                                QStringLiteral("two\nlines"), QStringLiteral("{\"json\":1}")});
    }
    glm::dvec3 vec() { return {number(), number(), double(pick(5))}; }
    template <typename F>
    auto listOf(F make)
    {
        std::vector<decltype(make())> out(size_t(pick(4)));
        for (auto &e : out)
            e = make();
        return out;
    }

    DocumentObject *randomObject() { return m_doc.objects()[size_t(pick(int(m_doc.objects().size())))].get(); }
    TestItem *randomItem()
    {
        for (int tries = 0; tries < 8; ++tries) {
            if (auto *item = dynamic_cast<TestItem *>(randomObject()))
                return item;
        }
        return nullptr;
    }

    static std::vector<AttributeDefinition> schema()
    {
        auto def = [](const char *key, AttributeDefinition::ValueType type, AttributeDefinition::Shape shape,
                      QVariant deflt = {}) {
            AttributeDefinition d;
            d.key = QString::fromLatin1(key);
            d.valueType = type;
            d.shape = shape;
            d.defaultValue = deflt;
            return d;
        };
        using D = AttributeDefinition;
        AttributeDefinition group = def("Group", D::Text, D::Single);
        group.children = {def("DynB", D::Bool, D::Single, true), def("DynV", D::Vector, D::Single)};
        return {def("DynF", D::Float, D::Single, 2.5), def("DynS", D::Text, D::Choice, QStringLiteral("x")),
                def("DynL", D::Int, D::List), def("DynRef", D::Reference, D::Single),
                def("DynRefs", D::Reference, D::List), group};
    }

    void create()
    {
        const QString label = QStringLiteral("o%1").arg(m_counter++);
        std::unique_ptr<DocumentObject> obj;
        switch (pick(5)) {
        case 0: obj = std::make_unique<TestContainer>(); break;
        case 1: obj = std::make_unique<TestPlain>(); break;
        default: {
            auto item = std::make_unique<TestItem>();
            item->number.set(number()); // filled before it has a document: silent
            if (pick(2))
                item->applySchema(schema());
            obj = std::move(item);
        }
        }
        obj->labelAttribute().set(label);
        DocumentObject *added = m_doc.addObject(std::move(obj));
        everSeen.insert(added->id());
        if (auto *item = dynamic_cast<TestItem *>(added); item && pick(2))
            item->link.set(randomObject()); // covered by the creation record
    }

    void changeAttribute()
    {
        TestItem *it = randomItem();
        if (!it)
            return;
        switch (pick(13)) {
        case 0: it->number.set(number()); break;
        case 1: it->count.set(integer()); break;
        case 2: it->flag.set(pick(2)); break;
        case 3: it->text.set(text()); break;
        case 4: it->floats.set(listOf([this] { return number(); })); break;
        case 5: it->ints.set(listOf([this] { return integer(); })); break;
        case 6: it->strings.set(listOf([this] { return text(); })); break;
        case 7: it->vector.set(vec()); break;
        case 8: it->points.set(listOf([this] { return vec(); })); break;
        case 9: it->placement.setPosition(vec()); break;
        case 10: it->placement.setRotation(glm::dquat(number(), 0.0, number(), 1.0)); break;
        case 11: it->placement.set(vec(), glm::dquat(1.0, 0.0, 0.0, number())); break;
        default: it->labelAttribute().set(it->label() + QLatin1Char('\''));
        }
    }

    void changeLink()
    {
        DocumentObject *target = randomObject();
        if (auto *c = dynamic_cast<TestContainer *>(randomObject())) {
            pick(3) ? c->addChild(target) : c->removeChild(target);
            return;
        }
        TestItem *it = randomItem();
        if (!it)
            return;
        switch (pick(7)) {
        case 0: it->link.set(target); break;
        case 1: it->link.set(nullptr); break;
        case 2: it->partner.set(target); break;
        case 3: it->links.append(target); break;
        case 4: it->links.append(target); it->links.append(target); break;
        case 5: it->links.remove(it->links.targetAt(pick(std::max(1, it->links.size())))); break;
        default: it->links.clear();
        }
    }

    void changeDynamic()
    {
        TestItem *it = randomItem();
        if (!it || it->dynamicAttributes().empty())
            return;
        Attribute *attr = it->dynamicAttributes()[size_t(pick(int(it->dynamicAttributes().size())))];
        if (auto *f = dynamic_cast<AttributeFloat *>(attr))
            f->set(number());
        else if (auto *s = dynamic_cast<AttributeString *>(attr))
            s->set(text());
        else if (auto *b = dynamic_cast<AttributeBool *>(attr))
            b->set(!b->get());
        else if (auto *v = dynamic_cast<AttributeVector *>(attr))
            v->set(vec());
        else if (auto *l = dynamic_cast<AttributeIntList *>(attr))
            l->set(listOf([this] { return integer(); }));
        else if (auto *r = dynamic_cast<AttributeLink *>(attr))
            r->set(pick(3) ? randomObject() : nullptr);
        else if (auto *rs = dynamic_cast<AttributeLinkList *>(attr))
            pick(3) ? rs->append(randomObject()) : rs->clear();
    }

    void removeSeveral()
    {
        QList<UniqueId> ids;
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i)
            ids.append(randomObject()->id());
        ids.append(ids.first()); // a repeat
        ids.append(UniqueId::create()); // and an unknown id
        m_doc.removeObjects(ids);
    }

    Document &m_doc;
    std::mt19937 m_rng;
    bool m_finiteOnly = false;
    int m_counter = 0;
};

} // namespace Vorn::Testing
