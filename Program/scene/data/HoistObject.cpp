#include "scene/data/HoistObject.h"

#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/ToolDefaults.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace Vorn {

namespace {

constexpr double kHoistMinimumDrop = 5000.0;

glm::dvec3 hoistApply(const glm::dmat4 &matrix, const glm::dvec3 &point)
{
    return glm::dvec3(matrix * glm::dvec4(point, 1.0));
}

const AttributeFloat *hoistFloat(const EquipmentObject *equipment, const char *key)
{
    return equipment ? dynamic_cast<const AttributeFloat *>(equipment->attribute(QLatin1String(key))) : nullptr;
}

} // namespace

HoistObject::HoistObject()
{
    registerAttribute(&m_chainEnd, QStringLiteral("ChainEnd"));
}

HoistObject::~HoistObject() = default;

QString HoistObject::typeName() const
{
    return QStringLiteral("HoistObject");
}

EquipmentObject *HoistObject::equipment() const
{
    return qobject_cast<EquipmentObject *>(object2DLink().target());
}

double HoistObject::chainDrop() const
{
    if (const AttributeFloat *drop = hoistFloat(equipment(), "chainDrop"))
        return std::abs(drop->get());
    const double elevation = worldTransform().location.z;
    return elevation > 0.0 ? elevation : 0.0;
}

glm::dvec3 HoistObject::chainEnd() const
{
    if (glm::length(m_chainEnd.get()) > 1e-6)
        return m_chainEnd.get();
    const double drop = chainDrop();
    return glm::dvec3(0.0, 0.0, drop < kHoistMinimumDrop ? -kHoistMinimumDrop : -drop);
}

bool HoistObject::isHouseRiggingPoint() const
{
    const EquipmentObject *equip = equipment();
    return equip && equip->boolParameter(QStringLiteral("houseRiggingPoint"), false);
}

Connection *HoistObject::hangingConnection() const
{
    for (Connection *connection : connectionsOf(document(), id())) {
        if (connection->connectionTypeAttribute().get() == QLatin1String(kHangingConnectionType)
            && connection->fromObjectAttribute().targetId() == id())
            return connection;
    }
    return nullptr;
}

std::vector<RigConnectionPoint> HoistObject::connectionPoints() const
{
    RigConnectionPoint point;
    point.ownerId = id();
    point.end = 0;
    point.position = hoistApply(worldMatrix(), chainEnd());
    point.kind = RigPointKind::ChainEnd;
    if (Connection *connection = hangingConnection())
        point.connectionId = connection->id();
    return {point};
}

void HoistObject::attachEnd(int end, const RigDropTarget &target, int mode)
{
    if (end != 0)
        return;
    glm::dvec3 local = hoistApply(glm::inverse(worldMatrix()), target.position);
    if (local.z >= 0.0)
        local.z = 0.0;
    m_chainEnd.set(local);
    rebuildGeometry();
    if (mode == 0)
        return;
    syncChainParameters();
    setRiggingAttachment(document(), this, target, local, false, {});
}

glm::dmat4 HoistObject::parentFrame() const
{
    return worldMatrix() * glm::inverse(transformMatrix(localTransform()));
}

void HoistObject::syncChainParameters()
{
    EquipmentObject *equip = equipment();
    if (!equip || m_syncing)
        return;
    m_syncing = true;
    const glm::dvec3 end = chainEnd();
    equip->setNumberParameter(QStringLiteral("chainDrop"), std::abs(end.z));
    equip->setNumberParameter(QStringLiteral("chainLength"), glm::length(end));
    const double elevation = worldTransform().location.z;
    if (hoistFloat(equip, "insertHeight"))
        equip->setNumberParameter(QStringLiteral("insertHeight"), elevation);
    else
        equip->setNumberParameter(QStringLiteral("trimHeight"), elevation);
    m_syncing = false;
}

void HoistObject::applyInsertHeight()
{
    EquipmentObject *equip = equipment();
    if (!equip || m_syncing)
        return;
    m_syncing = true;
    const AttributeFloat *height = hoistFloat(equip, "insertHeight");
    if (!height)
        height = hoistFloat(equip, "trimHeight");
    const AttributeFloat *drop = hoistFloat(equip, "chainDrop");
    const double wantedDrop = drop ? std::abs(drop->get()) : 0.0;
    const bool dropChanged = drop && std::abs(wantedDrop - std::abs(chainEnd().z)) > 1e-6;
    if (height && std::abs(height->get() - worldTransform().location.z) > 1e-6)
        moveToElevation(height->get());
    if (dropChanged) {
        const glm::dvec3 stored = m_chainEnd.get();
        m_chainEnd.set(stored.x, stored.y, -wantedDrop);
    }
    rebuildGeometry();
    m_syncing = false;
    syncChainParameters();
}

void HoistObject::moveToElevation(double height)
{
    const glm::dmat4 world = worldMatrix();
    const glm::dvec3 origin = hoistApply(world, glm::dvec3(0.0));
    if (std::abs(height - origin.z) < 1e-6)
        return;
    const glm::dvec3 worldEnd = hoistApply(world, chainEnd());
    locationAttribute().set(hoistApply(glm::inverse(parentFrame()), glm::dvec3(origin.x, origin.y, height)));
    m_chainEnd.set(hoistApply(glm::inverse(worldMatrix()), worldEnd));
    rebuildGeometry();
}

HoistObject *createHoist(Document *document, ObjectType *type, const glm::dvec3 &location, double chainDrop)
{
    if (!document || !type)
        return nullptr;
    auto *equipment = document->createObject<EquipmentObject>(nullptr, type);
    equipment->labelAttribute().set(QStringLiteral("Hoist"));
    applyTypeSchema(equipment, type);
    equipment->setNumberParameter(QStringLiteral("chainDrop"), chainDrop);
    equipment->setNumberParameter(QStringLiteral("chainLength"), chainDrop);
    equipment->setNumberParameter(QStringLiteral("insertHeight"), location.z);
    ToolDefaults::instance().applyTo(equipment, false);
    auto *mesh = document->createObject<SceneObject3D>(nullptr, type);
    auto *hoist = document->createObject<HoistObject>(nullptr, type);
    hoist->labelAttribute().set(QStringLiteral("Hoist"));
    hoist->locationAttribute().set(location);
    hoist->setGeometryChildren(equipment, mesh);
    hoist->rebuildGeometry();
    return hoist;
}

} // namespace Vorn
