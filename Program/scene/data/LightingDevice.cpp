#include "scene/data/LightingDevice.h"

#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/ListAttributes.h"
#include "scene/data/RiggingAttachment.h"

#include <QHash>
#include <QSet>

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

EditableAttribute lightingDeviceRow(const char *label, AttributeFloat &value, const AttributeFloat &low,
                                    const AttributeFloat &high)
{
    EditableAttribute row = EditableAttribute::row(QString::fromLatin1(label), &value, EditableAttribute::Number);
    if (high.get() > low.get()) {
        row.hasRange = true;
        row.rangeMin = low.get();
        row.rangeMax = high.get();
    }
    return row;
}

void lightingDeviceClamp(AttributeFloat &value, const AttributeFloat &low, const AttributeFloat &high)
{
    if (!(high.get() > low.get()))
        return;
    const double clamped = std::clamp(value.get(), low.get(), high.get());
    // A NaN value is left as it is: no limit says what it should become.
    if (clamped != value.get() && !std::isnan(value.get()))
        value.set(clamped);
}

// Source id -> copy, walking both child lists side by side at every depth.
void lightingDeviceMapChildren(const SceneGroup &source, const SceneGroup &copy, QHash<UniqueId, DocumentObject *> &map,
                               QSet<const SceneGroup *> &visited)
{
    visited.insert(&source);
    const std::vector<DocumentObject *> from = source.childrenLinks().targets();
    const std::vector<DocumentObject *> to = copy.childrenLinks().targets();
    for (size_t i = 0; i < std::min(from.size(), to.size()); ++i) {
        auto *a = qobject_cast<SceneObject *>(from[i]);
        auto *b = qobject_cast<SceneObject *>(to[i]);
        if (!a || !b)
            continue;
        map.insert(a->id(), b);
        auto *groupA = qobject_cast<SceneGroup *>(a);
        auto *groupB = qobject_cast<SceneGroup *>(b);
        if (groupA && groupB && !visited.contains(groupA))
            lightingDeviceMapChildren(*groupA, *groupB, map, visited);
    }
}

} // namespace

LightingDevice::LightingDevice()
{
    registerAttribute(&m_pan, QStringLiteral("Pan"));
    registerAttribute(&m_tilt, QStringLiteral("Tilt"));
    registerAttribute(&m_panMin, QStringLiteral("PanMin"));
    registerAttribute(&m_panMax, QStringLiteral("PanMax"));
    registerAttribute(&m_tiltMin, QStringLiteral("TiltMin"));
    registerAttribute(&m_tiltMax, QStringLiteral("TiltMax"));
    registerAttribute(&m_panJoint, QStringLiteral("PanJoint"));
    registerAttribute(&m_tiltJoint, QStringLiteral("TiltJoint"));
}

LightingDevice::~LightingDevice() = default;

QString LightingDevice::typeName() const
{
    return QStringLiteral("LightingDevice");
}

void LightingDevice::recompute()
{
    CompositeObject::recompute();
    applyPanTilt();
    syncFootprintToMode();
}

QList<EditableAttribute> LightingDevice::editableAttributes() const
{
    auto &self = const_cast<LightingDevice &>(*this);
    return {lightingDeviceRow("Pan", self.m_pan, m_panMin, m_panMax),
            lightingDeviceRow("Tilt", self.m_tilt, m_tiltMin, m_tiltMax)};
}

void LightingDevice::applyPanTilt()
{
    lightingDeviceClamp(m_pan, m_panMin, m_panMax);
    lightingDeviceClamp(m_tilt, m_tiltMin, m_tiltMax);
    if (auto *joint = qobject_cast<SceneObject *>(m_panJoint.target())) {
        const glm::dvec3 r = joint->rotationAttribute().get();
        if (!(r.z == m_pan.get()))
            joint->rotationAttribute().set(r.x, r.y, m_pan.get());
    }
    if (auto *joint = qobject_cast<SceneObject *>(m_tiltJoint.target())) {
        const glm::dvec3 r = joint->rotationAttribute().get();
        if (!(r.x == m_tilt.get()))
            joint->rotationAttribute().set(m_tilt.get(), r.y, r.z);
    }
}

void LightingDevice::syncFootprintToMode()
{
    const auto *mode = dynamic_cast<const AttributeString *>(attribute(QStringLiteral("mode")));
    const auto *modes = dynamic_cast<const AttributeStringList *>(attribute(QStringLiteral("dmxModes")));
    const auto *counts = dynamic_cast<const AttributeIntList *>(attribute(QStringLiteral("modeFootprints")));
    auto *footprint = dynamic_cast<AttributeInt *>(attribute(QStringLiteral("footprint")));
    if (!mode || !modes || !counts || !footprint || mode->get().isEmpty())
        return;
    const size_t n = std::min(modes->get().size(), counts->get().size());
    for (size_t i = 0; i < n; ++i) {
        if (modes->get()[i] != mode->get())
            continue;
        const qint32 count = counts->get()[i];
        if (count > 0 && count != footprint->get())
            footprint->set(count);
        return;
    }
}

Connection *LightingDevice::hangingConnection() const
{
    for (Connection *connection : connectionsOf(document(), id())) {
        if (connection->connectionTypeAttribute().get() == QLatin1String(kHangingConnectionType))
            return connection;
    }
    return nullptr;
}

glm::dvec3 LightingDevice::hangOffset() const
{
    Connection *connection = hangingConnection();
    if (connection && connection->fromObjectAttribute().targetId() == id())
        return connection->fromPointAttribute().get();
    return glm::dvec3(0.0);
}

std::vector<RigConnectionPoint> LightingDevice::connectionPoints() const
{
    RigConnectionPoint point;
    point.ownerId = id();
    point.end = 0;
    point.position = glm::dvec3(worldMatrix() * glm::dvec4(hangOffset(), 1.0));
    point.kind = RigPointKind::HangPoint;
    if (Connection *connection = hangingConnection())
        point.connectionId = connection->id();
    return {point};
}

void LightingDevice::attachEnd(int end, const RigDropTarget &target, bool connect)
{
    if (end != 0)
        return;
    const glm::dvec3 offset = hangOffset();
    if (connect) {
        setRiggingAttachment(document(), this, target, offset, true, {});
        return;
    }
    const glm::dmat4 parent = parentWorldMatrix();
    if (!std::isfinite(glm::determinant(parent)) || glm::determinant(parent) == 0.0)
        return;
    const glm::dvec3 inParent(glm::inverse(parent) * glm::dvec4(target.position, 1.0));
    const glm::dvec3 location = inParent - transformVector(localTransform(), offset);
    if (std::isfinite(location.x) && std::isfinite(location.y) && std::isfinite(location.z))
        locationAttribute().set(location);
}

SceneObject *LightingDevice::clone(Document *document)
{
    SceneGroup *made = cloneWithMembers(document, nullptr);
    auto *copy = qobject_cast<LightingDevice *>(made);
    if (!copy)
        return made;
    QHash<UniqueId, DocumentObject *> map;
    map.insert(id(), copy);
    QSet<const SceneGroup *> visited;
    lightingDeviceMapChildren(*this, *copy, map, visited);
    for (auto [source, target] : {std::pair{&m_panJoint, &copy->m_panJoint}, std::pair{&m_tiltJoint, &copy->m_tiltJoint}}) {
        relinkMember(*target, map.value(source->targetId(), nullptr));
    }
    copy->applyPanTilt();
    return copy;
}

} // namespace Vorn
