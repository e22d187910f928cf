#include "scene/data/RiggingAttachment.h"

#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject.h"

#include <QSet>

#include <glm/matrix.hpp>

namespace Vorn {

namespace {

// A scene point taken into the object's parent space.
glm::dvec3 riggingToParentSpace(const SceneObject &object, const glm::dvec3 &scenePoint)
{
    return glm::dvec3(glm::inverse(object.parentWorldMatrix()) * glm::dvec4(scenePoint, 1.0));
}

bool riggingAttachedToRig(const SceneObject &object)
{
    return object.attachParentLink().target() || asRigConnectable(object.parentGroupLink().target());
}

// The optional "position" link naming the current host; another kind is ignored.
AttributeLink *riggingPositionLink(SceneObject &object)
{
    return asLink(object.attribute(QStringLiteral("position")));
}

// Whether `object` is `host` or lies on the host's chain of parents: following
// such a host would make the object its own ancestor.
bool riggingWouldCycle(const SceneObject *host, const SceneObject *object)
{
    QSet<const SceneObject *> seen;
    for (const SceneObject *current = host; current && !seen.contains(current); current = current->placementParent()) {
        if (current == object)
            return true;
        seen.insert(current);
    }
    return false;
}

// Takes every entry of the object out of the group's "Children" (recorded).
void riggingLeaveGroup(SceneObject &object)
{
    auto *group = qobject_cast<SceneGroup *>(object.parentGroupLink().target());
    if (!group)
        return;
    AttributeLinkList &children = group->childrenLinks();
    for (int guard = children.size(); guard > 0 && children.containsId(object.id()); --guard) {
        const int before = children.size();
        children.remove(&object);
        if (children.size() == before)
            break;
    }
}

Connection *riggingNewConnection(Document &document)
{
    auto owned = std::make_unique<Connection>();
    Connection *connection = owned.get();
    connection->labelAttribute().set(QStringLiteral("Rigging Attachment"));
    connection->connectionTypeAttribute().set(QString::fromLatin1(kHangingConnectionType));
    connection->setDocument(&document);
    document.addToActiveContainer(connection);
    document.addObject(std::move(owned));
    DocumentObject *container = document.activeContainer();
    if (container && !container->isModelSpace() && container->containsChild(connection)) {
        connection->ensureSortKey();
    } else {
        document.applyActiveLayerAndType(connection, nullptr, nullptr);
        document.applyActiveDepartment(connection);
    }
    return connection;
}

} // namespace

std::vector<Connection *> connectionsOf(Document *document, const UniqueId &id)
{
    std::vector<Connection *> out;
    if (!document || id.isNull())
        return out;
    document->rebuildLinkIndexIfDirty();
    QSet<const DocumentObject *> found;
    for (const UniqueId &referrer : document->linkIndex().referrersOf(id)) {
        if (auto *connection = qobject_cast<Connection *>(document->findObject(referrer))) {
            found.insert(connection);
            out.push_back(connection);
        }
    }
    if (out.size() < 2)
        return out;
    // The link index keeps no order; the document's order makes "the first
    // connection" the same on every run.
    out.clear();
    for (const auto &object : document->objects()) {
        if (found.contains(object.get())) {
            out.push_back(static_cast<Connection *>(object.get()));
            if (out.size() == size_t(found.size()))
                break;
        }
    }
    return out;
}

std::vector<Connection *> hangingConnectionsOf(Document *document, SceneObject *object)
{
    std::vector<Connection *> out;
    if (!document || !object)
        return out;
    for (Connection *connection : connectionsOf(document, object->id())) {
        if (connection->connectionTypeAttribute().get() == QLatin1String(kHangingConnectionType)
            && connection->fromObjectAttribute().targetId() == object->id())
            out.push_back(connection);
    }
    return out;
}

void setPlacementFromMatrix(SceneObject *object, const glm::dmat4 &matrix)
{
    if (object)
        object->setLocalTransform(decomposeTransform(matrix));
}

void placeLocalPointAt(SceneObject *object, const glm::dvec3 &localPoint, const glm::dvec3 &target)
{
    if (!object)
        return;
    const SceneTransform local = object->localTransform();
    object->locationAttribute().set(target - transformVector(local, localPoint));
}

void detachKeepingWorldPlacement(SceneObject *object)
{
    if (!object)
        return;
    const glm::dmat4 world = object->worldMatrix();
    if (asRigConnectable(object->parentGroupLink().target())) {
        riggingLeaveGroup(*object);
        object->parentGroupLink().clear();
    }
    object->attachParentLink().clear();
    object->setWorldMatrix(world);
}

Connection *setRiggingAttachment(Document *document, SceneObject *object, const RigDropTarget &target,
                                 const glm::dvec3 &localHangPoint, bool placeAtTarget,
                                 const std::function<bool(Connection *)> &filter)
{
    if (!document || !object)
        return nullptr;
    AttributeLink *position = riggingPositionLink(*object);
    std::vector<Connection *> matching;
    int rejected = 0;
    for (Connection *connection : hangingConnectionsOf(document, object)) {
        if (filter && !filter(connection))
            ++rejected;
        else
            matching.push_back(connection);
    }

    if (target.hostId.isNull()) {
        if (placeAtTarget)
            placeLocalPointAt(object, localHangPoint, riggingToParentSpace(*object, target.position));
        if (riggingAttachedToRig(*object) && rejected == 0)
            detachKeepingWorldPlacement(object);
        for (Connection *connection : matching)
            document->removeObject(connection->id());
        if (position && rejected == 0)
            position->clear();
        return nullptr;
    }

    auto *host = qobject_cast<SceneObject *>(document->findObject(target.hostId));
    if (!host || host == object)
        return nullptr;
    RigConnectable *rig = asRigConnectable(object);
    if (rig && !rig->followsHost()) {
        if (riggingAttachedToRig(*object))
            detachKeepingWorldPlacement(object);
        if (placeAtTarget)
            placeLocalPointAt(object, localHangPoint, riggingToParentSpace(*object, target.position));
    } else {
        if (riggingWouldCycle(host, object))
            return nullptr;
        if (object->attachParentLink().target() != host || object->parentGroupLink().target()) {
            const glm::dmat4 world = object->worldMatrix();
            riggingLeaveGroup(*object);
            object->parentGroupLink().clear();
            object->attachParentLink().set(host);
            object->setWorldMatrix(world); // under the host now
        }
        if (placeAtTarget)
            placeLocalPointAt(object, localHangPoint, target.localPosition);
    }

    Connection *connection = nullptr;
    if (matching.empty()) {
        connection = riggingNewConnection(*document);
    } else {
        connection = matching.front();
        for (size_t i = 1; i < matching.size(); ++i)
            document->removeObject(matching[i]->id());
    }
    connection->fromObjectAttribute().set(object);
    connection->toObjectAttribute().set(host);
    connection->fromPointAttribute().set(localHangPoint);
    connection->toPointAttribute().set(target.localPosition);
    if (position)
        position->set(host);
    return connection;
}

} // namespace Vorn
