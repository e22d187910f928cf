#include "scene/data/SceneGroup.h"

#include <QSet>

#include <glm/matrix.hpp>

#include <utility>

namespace Vorn {

namespace {

void sceneGroupCollectDescendants(const SceneGroup &group, QList<SceneObject *> &out,
                                  QSet<const SceneGroup *> &visited)
{
    visited.insert(&group);
    for (DocumentObject *member : group.childrenLinks().targets()) {
        auto *object = qobject_cast<SceneObject *>(member);
        if (!object)
            continue;
        out.append(object);
        auto *subgroup = qobject_cast<SceneGroup *>(object);
        if (subgroup && !visited.contains(subgroup))
            sceneGroupCollectDescendants(*subgroup, out, visited);
    }
}

// The groups whose bounds or clone are being worked out further up the stack.
// A group met again below itself belongs to a cycle: it contributes nothing
// there. GUI thread only, like every document.
QSet<const SceneGroup *> &sceneGroupActive()
{
    static QSet<const SceneGroup *> active;
    return active;
}

// Marks the group active for its lifetime; `entered` is false when it already was.
class SceneGroupWalk
{
public:
    explicit SceneGroupWalk(const SceneGroup *group)
        : m_group(group)
        , m_entered(!sceneGroupActive().contains(group))
    {
        if (m_entered)
            sceneGroupActive().insert(group);
    }
    ~SceneGroupWalk()
    {
        if (m_entered)
            sceneGroupActive().remove(m_group);
    }
    SceneGroupWalk(const SceneGroupWalk &) = delete;
    SceneGroupWalk &operator=(const SceneGroupWalk &) = delete;

    bool entered() const { return m_entered; }

private:
    const SceneGroup *m_group;
    bool m_entered;
};

} // namespace

void SceneGroup::relinkMember(AttributeLink &link, DocumentObject *target)
{
    if (target)
        link.set(target);
    else if (link.target())
        link.clear();
    else
        link.setValue(QString());
}

SceneGroup::SceneGroup()
{
    registerAttribute(&m_children, QStringLiteral("Children"));
}

SceneGroup::~SceneGroup() = default;

QString SceneGroup::typeName() const
{
    return QStringLiteral("SceneGroup");
}

quint8 SceneGroup::loadFollowUps() const
{
    return quint8(SceneObject::loadFollowUps() | GroupFollowUp);
}

void SceneGroup::appendChild(SceneObject *child)
{
    if (!child)
        return;
    m_children.append(child);
    child->parentGroupLink().set(this);
}

QList<SceneObject *> SceneGroup::sceneDescendants() const
{
    QList<SceneObject *> out;
    QSet<const SceneGroup *> visited;
    sceneGroupCollectDescendants(*this, out, visited);
    return out;
}

void SceneGroup::dropLinksTo(DocumentObject *removed)
{
    SceneObject::dropLinksTo(removed);
    if (!removed)
        return;
    // Every entry of the member goes, without a change announcement: the document
    // announces the removal itself.
    for (int guard = m_children.size(); guard > 0 && m_children.containsId(removed->id()); --guard) {
        const int before = m_children.size();
        m_children.detach(removed);
        if (m_children.size() == before)
            break; // an entry by id only (never resolved) cannot be taken out by object
    }
}

QRectF SceneGroup::boundingRect() const
{
    const SceneGroupWalk walk(this);
    if (!walk.entered())
        return QRectF(0.0, 0.0, 0.0, 0.0);
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    bool any = false;
    for (DocumentObject *member : m_children.targets()) {
        auto *object = qobject_cast<SceneObject *>(member);
        if (!object)
            continue;
        const QRectF r = object->boundingRect();
        if (r.width() == 0.0 && r.height() == 0.0)
            continue;
        any = true;
        minX = std::min(minX, r.x());
        minY = std::min(minY, r.y());
        maxX = std::max(maxX, r.x() + r.width());
        maxY = std::max(maxY, r.y() + r.height());
    }
    if (!any)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QList<QPointF> SceneGroup::keyPoints() const
{
    const QRectF r = boundingRect();
    if (r.width() == 0.0 && r.height() == 0.0)
        return {};
    return {QPointF(r.x(), r.y()), QPointF(r.x() + r.width(), r.y()),
            QPointF(r.x() + r.width(), r.y() + r.height()), QPointF(r.x(), r.y() + r.height())};
}

SceneObject *SceneGroup::clone(Document *document)
{
    return cloneWithMembers(document, nullptr);
}

SceneGroup *SceneGroup::cloneWithMembers(Document *document,
                                         QHash<const DocumentObject *, SceneObject *> *memberCopies)
{
    const SceneGroupWalk walk(this);
    if (!document || !walk.entered())
        return nullptr;
    std::unique_ptr<SceneObject> made(createCopy());
    auto *copy = qobject_cast<SceneGroup *>(made.get());
    if (!copy)
        return nullptr;

    // Each member copy's placement inside the new group is the source member's
    // placement relative to this group, taken from the sources: a copy whose links
    // do not resolve (another document) cannot tell its world placement itself.
    const glm::dmat4 groupWorldInverse = glm::inverse(worldMatrix());
    std::vector<std::pair<SceneObject *, glm::dmat4>> members;
    for (DocumentObject *member : m_children.targets()) {
        auto *source = qobject_cast<SceneObject *>(member);
        if (!source)
            continue;
        const glm::dmat4 relative = groupWorldInverse * source->worldMatrix();
        if (SceneObject *memberCopy = source->clone(document)) {
            members.emplace_back(memberCopy, relative);
            if (memberCopies)
                memberCopies->insert(source, memberCopy);
        }
    }

    copy->m_children.clear();
    for (const auto &[memberCopy, relative] : members)
        copy->m_children.append(memberCopy);
    finishClone(made.release(), document);

    for (const auto &[memberCopy, relative] : members) {
        memberCopy->parentGroupLink().set(copy);
        memberCopy->setLocalTransform(decomposeTransform(relative));
    }
    return copy;
}

} // namespace Vorn
