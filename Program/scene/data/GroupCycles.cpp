#include "scene/data/GroupCycles.h"

#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"

#include <QDebug>
#include <QHash>

#include <utility>
#include <vector>

namespace Vorn {

namespace {

QString groupCyclesName(const DocumentObject &object)
{
    const QString label = object.label();
    return label.isEmpty() ? object.id().toString() : QStringLiteral("\"%1\"").arg(label);
}

enum class GroupCyclesMark { Open, Done };

// Drops every entry of `member` from the group's "Children".
void groupCyclesDrop(SceneGroup &group, SceneGroup &member)
{
    AttributeLinkList &children = group.childrenLinks();
    while (children.containsId(member.id())) {
        const int before = children.size();
        children.remove(&member);
        if (children.size() == before)
            break;
    }
    if (member.parentGroupLink().target() == &group)
        member.parentGroupLink().clear();
}

// Depth-first over "Children" with an explicit stack, so that a deep damaged
// tree cannot exhaust the call stack; an edge to a group still open on the path
// closes a loop and is dropped.
void groupCyclesWalk(SceneGroup &root, QHash<const SceneGroup *, GroupCyclesMark> &marks, QStringList &broken)
{
    struct Frame
    {
        SceneGroup *group;
        std::vector<DocumentObject *> members;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    marks.insert(&root, GroupCyclesMark::Open);
    stack.push_back({&root, root.childrenLinks().targets()});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next >= frame.members.size()) {
            marks.insert(frame.group, GroupCyclesMark::Done);
            stack.pop_back();
            continue;
        }
        auto *member = qobject_cast<SceneGroup *>(frame.members[frame.next++]);
        if (!member)
            continue;
        const auto mark = marks.constFind(member);
        if (mark == marks.cend()) {
            marks.insert(member, GroupCyclesMark::Open);
            std::vector<DocumentObject *> members = member->childrenLinks().targets();
            stack.push_back({member, std::move(members)});
        } else if (*mark == GroupCyclesMark::Open) {
            SceneGroup *group = frame.group;
            groupCyclesDrop(*group, *member);
            broken.append(QStringLiteral("%1 in %2").arg(groupCyclesName(*member), groupCyclesName(*group)));
        }
    }
}

} // namespace

QStringList breakGroupCycles(Document &document)
{
    std::vector<DocumentObject *> objects;
    objects.reserve(document.objects().size());
    for (const auto &object : document.objects())
        objects.push_back(object.get());
    return breakGroupCycles(objects);
}

QStringList breakGroupCycles(const std::vector<DocumentObject *> &groups)
{
    QStringList broken;
    QHash<const SceneGroup *, GroupCyclesMark> marks;
    for (DocumentObject *object : groups) {
        auto *group = qobject_cast<SceneGroup *>(object);
        if (group && !marks.contains(group))
            groupCyclesWalk(*group, marks, broken);
    }
    if (!broken.isEmpty())
        qWarning().noquote() << "Document: groups that contained themselves were repaired:"
                             << broken.join(QStringLiteral(", "));
    return broken;
}

} // namespace Vorn
