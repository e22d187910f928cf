#include "scene/data/ObjectTypeResolution.h"

#include "scene/data/BuiltInObjectTypes.h"
#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SeedCatalog.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace Vorn {

namespace {

// ObjectTypeNameIndex: the object types of one document listed under their
// current "Name". Each type keeps the sequence number it got when first met, and
// a lookup answers the lowest, so the type that was there first keeps winning
// after renames back and forth; a type that undo re-creates is met anew and
// ranks last. The document owns the index as a QObject child.
class ObjectTypeNameIndex : public QObject
{
public:
    explicit ObjectTypeNameIndex(Document *doc) : QObject(doc) {}

    ObjectType *find(const QString &name, const ObjectType *parent, bool matchParent) const
    {
        const auto list = byName.constFind(name);
        if (list == byName.cend())
            return nullptr;
        ObjectType *best = nullptr;
        quint64 bestOrder = std::numeric_limits<quint64>::max();
        for (const QPointer<ObjectType> &entry : *list) {
            ObjectType *type = entry.data();
            if (!type || (matchParent && type->parentType() != parent))
                continue;
            const quint64 rank = order.value(type);
            if (!best || rank < bestOrder) {
                best = type;
                bestOrder = rank;
            }
        }
        return best;
    }

    void track(QObject *object)
    {
        auto *type = qobject_cast<ObjectType *>(object);
        if (!type || order.contains(type))
            return;
        order.insert(type, nextOrder++);
        connect(type, &DocumentObject::objectChanged, this, [this, type] { reindex(type); });
        // By the time `destroyed` fires the type is half destroyed: it serves only as a key.
        connect(type, &QObject::destroyed, this, [this, type] { forget(type); });
        reindex(type);
    }

    void reindex(ObjectType *type)
    {
        const QString current = type->name();
        const auto stored = nameOf.constFind(type);
        if (stored != nameOf.cend()) {
            if (*stored == current)
                return;
            if (!stored->isEmpty())
                removeFromName(*stored, type);
        }
        nameOf.insert(type, current);
        if (!current.isEmpty())
            byName[current].append(QPointer<ObjectType>(type));
    }

    void forget(ObjectType *type)
    {
        const QString name = nameOf.take(type);
        if (!name.isEmpty())
            removeFromName(name, type);
        order.remove(type);
    }

    void removeFromName(const QString &name, const ObjectType *type)
    {
        const auto it = byName.find(name);
        if (it == byName.end())
            return;
        QList<QPointer<ObjectType>> &list = *it;
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            if (list.at(i).isNull() || list.at(i).data() == type)
                list.removeAt(i);
        }
        if (list.isEmpty())
            byName.erase(it);
    }

private:
    QHash<QString, QList<QPointer<ObjectType>>> byName;
    QHash<const ObjectType *, QString> nameOf;
    QHash<const ObjectType *, quint64> order; // also the set of tracked types
    quint64 nextOrder = 0;
};

using ObjectTypeIndexTable = QHash<const Document *, QPointer<ObjectTypeNameIndex>>;

ObjectTypeIndexTable &objectTypeIndexTable()
{
    // Never freed: documents destroyed during static teardown must still find it.
    static auto *table = new ObjectTypeIndexTable;
    return *table;
}

ObjectTypeNameIndex *objectTypeNameIndex(Document *doc)
{
    QPointer<ObjectTypeNameIndex> &entry = objectTypeIndexTable()[doc];
    if (entry)
        return entry.data();
    auto *index = new ObjectTypeNameIndex(doc);
    for (const auto &object : doc->objects())
        index->track(object.get());
    QObject::connect(doc, &Document::objectAdded, index, [index](DocumentObject *object) { index->track(object); });
    QObject::connect(doc, &Document::bulkObjectsAdded, index, [index](const QList<DocumentObject *> &objects) {
        for (DocumentObject *object : objects)
            index->track(object);
    });
    entry = index;
    QObject::connect(doc, &QObject::destroyed, doc, [doc] { objectTypeIndexTable().remove(doc); },
                     Qt::DirectConnection);
    return index;
}

int objectTypeColourDistance(quint32 a, quint32 b)
{
    const int dr = int((a >> 16) & 0xFFu) - int((b >> 16) & 0xFFu);
    const int dg = int((a >> 8) & 0xFFu) - int((b >> 8) & 0xFFu);
    const int db = int(a & 0xFFu) - int(b & 0xFFu);
    return dr * dr + dg * dg + db * db;
}

// The palette entry farthest from every sibling's fill; on a tie the earlier entry.
quint32 paletteColourForLightingChild(const Document *doc, const ObjectType *parent)
{
    QList<quint32> siblingFills;
    for (const auto &object : doc->objects()) {
        auto *type = qobject_cast<ObjectType *>(object.get());
        if (type && type->parentType() == parent)
            siblingFills.append(quint32(type->fillColourAttribute().get()));
    }
    if (siblingFills.isEmpty())
        return childTypePalette[0];
    quint32 best = childTypePalette[0];
    int bestDistance = -1;
    for (quint32 candidate : childTypePalette) {
        int nearest = std::numeric_limits<int>::max();
        for (quint32 fill : std::as_const(siblingFills))
            nearest = std::min(nearest, objectTypeColourDistance(candidate, fill));
        if (nearest > bestDistance) {
            best = candidate;
            bestDistance = nearest;
        }
    }
    return best;
}

void setObjectTypeColours(ObjectType &type, quint32 stroke, quint32 fill)
{
    type.strokeColourAttribute().set(qint32(stroke));
    type.fillColourAttribute().set(qint32(fill));
}

// The parent link is set once the type is in the document: adding does not
// enter links in the link index, and child lookups go through that index.
// Tracked at once: during a bulk add the document holds back objectAdded, and
// the next ensure call must still find the type.
ObjectType *addResolvedObjectType(Document *doc, std::unique_ptr<ObjectType> owned, ObjectType *parent = nullptr)
{
    ObjectType *type = owned.get();
    doc->addObject(std::move(owned));
    if (parent)
        type->parentAttribute().set(parent);
    objectTypeNameIndex(doc)->track(type);
    return type;
}

} // namespace

quint32 derivedStrokeColour(quint32 fill)
{
    const quint32 r = ((fill >> 16) & 0xFFu) * 78u / 100u;
    const quint32 g = ((fill >> 8) & 0xFFu) * 78u / 100u;
    const quint32 b = (fill & 0xFFu) * 78u / 100u;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

ObjectType *ensureObjectType(Document *doc, const QString &name)
{
    if (!doc || name.isEmpty())
        return nullptr;
    if (ObjectType *existing = objectTypeNameIndex(doc)->find(name, nullptr, false))
        return existing;
    const EquipmentSchemaCatalog &seed = equipmentSeedCatalog();
    const EquipmentTypeSchema *entry = seed.find(name);
    if (!entry)
        return nullptr;
    auto type = std::make_unique<ObjectType>();
    type->nameAttribute().set(name);
    type->descriptionAttribute().set(entry->description);
    type->setAttributeSchema(seed.effectiveSchema(name));
    if (const quint32 colour = builtInTypeColour(name))
        setObjectTypeColours(*type, derivedStrokeColour(colour), colour);
    return addResolvedObjectType(doc, std::move(type));
}

ObjectType *ensureChildObjectType(Document *doc, ObjectType *parent, const QString &name)
{
    if (!doc || !parent || name.isEmpty())
        return nullptr;
    if (ObjectType *existing = objectTypeNameIndex(doc)->find(name, parent, true))
        return existing;
    auto type = std::make_unique<ObjectType>();
    type->nameAttribute().set(name);
    type->setAttributeSchema(parent->attributeSchema());
    setObjectTypeColours(*type, quint32(parent->strokeColourAttribute().get()),
                         quint32(parent->fillColourAttribute().get()));
    if (parent->name() == QLatin1String("Lighting Device")) {
        const quint32 fill = paletteColourForLightingChild(doc, parent);
        setObjectTypeColours(*type, derivedStrokeColour(fill), fill);
    }
    return addResolvedObjectType(doc, std::move(type), parent);
}

ObjectType *ensureDrapeObjectType(Document *doc)
{
    if (!doc)
        return nullptr;
    const QString drape = QStringLiteral("Drape");
    for (const auto &object : doc->objects()) {
        auto *type = qobject_cast<ObjectType *>(object.get());
        if (type && type->name() == drape && !type->parentType())
            return type;
    }
    auto type = std::make_unique<ObjectType>();
    type->nameAttribute().set(drape);
    type->descriptionAttribute().set(QStringLiteral("A placed drape / soft-goods run."));
    return static_cast<ObjectType *>(doc->addObject(std::move(type)));
}

} // namespace Vorn
