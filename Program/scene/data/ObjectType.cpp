#include "scene/data/ObjectType.h"

#include "scene/data/Document.h"
#include "scene/data/SharedSchema.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace Vorn {

namespace {

// Siblings: greater "StackOrder" first, ties by ascending id (ids are unique, so
// the order is total).
bool objectTypeSiblingBefore(const ObjectType *a, const ObjectType *b)
{
    if (a->stackOrder() != b->stackOrder())
        return a->stackOrder() > b->stackOrder();
    return a->id() < b->id();
}

// Calls `visit` for each of the first kMaxAncestors ancestors, nearest first.
void forEachObjectTypeAncestor(const ObjectType *type, const std::function<void(const ObjectType *)> &visit)
{
    const ObjectType *current = type->parentType();
    for (int steps = 0; current && steps < ObjectType::kMaxAncestors; ++steps) {
        visit(current);
        current = current->parentType();
    }
}

} // namespace

ObjectType::ObjectType()
    : DocumentObject(nullptr)
    , m_strokeFill(*this)
{
    registerAttribute(&m_name, QStringLiteral("Name"));
    registerAttribute(&m_description, QStringLiteral("Description"));
    registerAttribute(&m_visibility, QStringLiteral("Visibility"));
    registerAttribute(&m_stackOrder, QStringLiteral("StackOrder"));
    registerAttribute(&m_parent, QStringLiteral("Parent"));
    registerAttribute(&m_strokeColour, QStringLiteral("StrokeColour"));
    registerAttribute(&m_fillColour, QStringLiteral("FillColour"));
    registerAttribute(&m_attributeSchema, QStringLiteral("AttributeSchema"));
    m_visibility.set(1.0);
    m_strokeColour.set(qint32(0xff000000u));
    m_fillColour.set(qint32(0xffffffffu));
}

ObjectType *ObjectType::parentType() const
{
    DocumentObject *target = m_parent.target();
    // The cache is dropped when the parent is deleted, but removing a parent does
    // not clear this link: a parent that undo brought back is found by its id.
    if (!target && !m_parent.targetId().isNull()) {
        if (Document *doc = document())
            target = doc->findObject(m_parent.targetId());
    }
    return qobject_cast<ObjectType *>(target);
}

int ObjectType::depth() const
{
    int count = 0;
    forEachObjectTypeAncestor(this, [&count](const ObjectType *) { ++count; });
    return count;
}

bool ObjectType::isAncestorOf(const ObjectType *other) const
{
    if (!other)
        return false;
    bool found = false;
    forEachObjectTypeAncestor(other, [&](const ObjectType *ancestor) {
        if (ancestor == this)
            found = true;
    });
    return found;
}

double ObjectType::effectiveVisibility() const
{
    return std::min(visibility(), ancestorVisibility());
}

double ObjectType::ancestorVisibility() const
{
    double result = 1.0;
    forEachObjectTypeAncestor(this, [&result](const ObjectType *ancestor) {
        result = std::min(result, ancestor->visibility());
    });
    return result;
}

QString ObjectType::path() const
{
    QString text = name();
    forEachObjectTypeAncestor(this, [&text](const ObjectType *ancestor) {
        text = ancestor->name() + QLatin1Char('-') + text;
    });
    return text;
}

QList<ObjectType *> ObjectType::childTypes() const
{
    QList<ObjectType *> children;
    Document *doc = document();
    if (!doc)
        return children;
    const QList<UniqueId> referrers = doc->linkIndex().referrersOf(id());
    for (const UniqueId &refId : referrers) {
        auto *type = qobject_cast<ObjectType *>(doc->findObject(refId));
        if (type && type->parentType() == this)
            children.append(type);
    }
    return children;
}

std::vector<AttributeDefinition> ObjectType::attributeSchema() const
{
    return sharedSchema()->definitions;
}

std::shared_ptr<const SharedSchema> ObjectType::sharedSchema() const
{
    // Kept by the text rather than dropped on a change signal: undo, redo and
    // loads write attributes without one, and comparing the text costs little
    // next to parsing it.
    const QString &text = m_attributeSchema.get();
    if (!m_sharedSchema || text != m_sharedSchemaSource) {
        m_sharedSchema = SharedSchema::make(definitionsFromJson(text));
        m_sharedSchemaSource = text;
    }
    return m_sharedSchema;
}

void ObjectType::setAttributeSchema(const std::vector<AttributeDefinition> &definitions)
{
    m_attributeSchema.set(definitionsToJson(definitions));
}

QList<ObjectType *> ObjectType::flattenedHierarchy(const QList<ObjectType *> &types)
{
    QList<ObjectType *> result;
    result.reserve(types.size());

    QSet<const ObjectType *> present;
    for (ObjectType *type : types)
        present.insert(type);

    QList<ObjectType *> roots;
    QHash<const ObjectType *, QList<ObjectType *>> children;
    for (ObjectType *type : types) {
        ObjectType *parent = type->parentType();
        if (!parent || !present.contains(parent))
            roots.append(type);
        else
            children[parent].append(type);
    }

    std::sort(roots.begin(), roots.end(), objectTypeSiblingBefore);
    for (auto it = children.begin(); it != children.end(); ++it)
        std::sort(it->begin(), it->end(), objectTypeSiblingBefore);

    // Only types reachable from a root get here, so the walk ends even where
    // the input holds a parent loop.
    std::function<void(ObjectType *)> append = [&](ObjectType *type) {
        result.append(type);
        const auto it = children.constFind(type);
        if (it == children.cend())
            return;
        for (ObjectType *child : *it)
            append(child);
    };
    for (ObjectType *root : std::as_const(roots))
        append(root);
    return result;
}

} // namespace Vorn
