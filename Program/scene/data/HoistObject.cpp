#include "scene/data/HoistObject.h"

#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentAssembly.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ProceduralMesh.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/ToolDefaults.h"
#include "scene/data/TrussGeometry.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <array>
#include <cmath>

namespace Vorn {

namespace {

constexpr double kHoistMinimumDrop = 5000.0;
constexpr double kHoistHalfX = 1000.0;
constexpr double kHoistHalfY = 1300.0;
constexpr double kHoistHalfZ = 1750.0;

glm::dvec3 hoistApply(const glm::dmat4 &matrix, const glm::dvec3 &point)
{
    return glm::dvec3(matrix * glm::dvec4(point, 1.0));
}

const AttributeFloat *hoistFloat(const EquipmentObject *equipment, const char *key)
{
    return equipment ? dynamic_cast<const AttributeFloat *>(equipment->attribute(QLatin1String(key))) : nullptr;
}

// A collapsed scale (or a damaged placement) leaves no inverse to work with; the
// hoist then keeps what it has instead of writing NaN placements.
bool hoistInvertible(const glm::dmat4 &matrix)
{
    const double det = glm::determinant(matrix);
    return std::isfinite(det) && std::abs(det) > 1e-300;
}

} // namespace

HoistObject::HoistObject()
{
    registerAttribute(&m_chainEnd, QStringLiteral("ChainEnd"));
}

// Each change of the hoist brings its chain parameters in line before anyone
// else hears of it.
void HoistObject::followOwnChange()
{
    ComputedGeometryObject::followOwnChange();
    syncChainParameters();
}

HoistObject::~HoistObject() = default;

QString HoistObject::typeName() const
{
    return QStringLiteral("HoistObject");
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

void HoistObject::adoptGeometry(EquipmentObject *equipment, SceneObject3D *mesh)
{
    setGeometryChildren(equipment, mesh);
    connectEquipment();
}

void HoistObject::connectEquipment()
{
    watchEquipmentMember(equipment(), this, m_equipmentConnection, &HoistObject::applyInsertHeight);
}

void HoistObject::recompute()
{
    connectEquipment();
    followHost();
    rebuildGeometry();
    syncChainParameters();
}

void HoistObject::rebuildGeometry()
{
    connectEquipment();
    followHost();
    SceneObject3D *mesh = object3D();
    if (!mesh)
        return;
    std::array<glm::dvec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const double x = (i % 4 == 1 || i % 4 == 2) ? kHoistHalfX : -kHoistHalfX;
        const double y = (i % 4 >= 2) ? kHoistHalfY : -kHoistHalfY;
        corners[size_t(i)] = glm::dvec3(x, y, i < 4 ? -kHoistHalfZ : kHoistHalfZ);
    }
    std::vector<glm::dvec3> triangles, edges;
    appendBoxMesh(corners, triangles, edges);
    const glm::dvec3 start(0.0, 0.0, -kHoistHalfZ);
    const glm::dvec3 end = chainEnd();
    m_shownChainEnd = end;
    if (glm::length(end - start) > 1e-6) {
        trussTubeSegment(triangles, start, end, 120.0, 6, true);
        edges.insert(edges.end(), {start, end});
    }
    mesh->setMesh(triangles, edges);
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

void HoistObject::attachEnd(int end, const RigDropTarget &target, bool connect)
{
    const glm::dmat4 world = worldMatrix();
    if (end != 0 || !hoistInvertible(world))
        return;
    glm::dvec3 local = hoistApply(glm::inverse(world), target.position);
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z))
        return;
    if (local.z >= 0.0)
        local.z = 0.0;
    m_chainEnd.set(local);
    rebuildGeometry();
    if (!connect)
        return;
    syncChainParameters();
    setRiggingAttachment(document(), this, target, local, false, {});
    followHost();
}

glm::dmat4 HoistObject::parentFrame() const
{
    return parentWorldMatrix();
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
    const glm::dvec3 shown = m_shownChainEnd;
    const AttributeFloat *height = hoistFloat(equip, "insertHeight");
    if (!height)
        height = hoistFloat(equip, "trimHeight");
    const AttributeFloat *drop = hoistFloat(equip, "chainDrop");
    const double wantedDrop = drop ? std::abs(drop->get()) : 0.0;
    const bool dropChanged = drop && std::isfinite(wantedDrop) && std::abs(wantedDrop - std::abs(chainEnd().z)) > 1e-6;
    if (height && std::isfinite(height->get()) && std::abs(height->get() - worldTransform().location.z) > 1e-6)
        moveToElevation(height->get());
    if (dropChanged) {
        const glm::dvec3 stored = m_chainEnd.get();
        m_chainEnd.set(stored.x, stored.y, -wantedDrop);
    }
    rebuildGeometry();
    m_syncing = false;
    syncChainParameters();
    // A chain end that follows the drop by default moves with the equipment
    // alone, without any change of the hoist; it is announced all the same, so
    // that whatever hangs on the chain follows.
    if (m_shownChainEnd != shown)
        announceChange();
}

void HoistObject::moveToElevation(double height)
{
    const glm::dmat4 world = worldMatrix();
    const glm::dvec3 origin = hoistApply(world, glm::dvec3(0.0));
    if (!(std::abs(height - origin.z) >= 1e-6) || !hoistInvertible(parentFrame()))
        return;
    const glm::dvec3 worldEnd = hoistApply(world, chainEnd());
    locationAttribute().set(hoistApply(glm::inverse(parentFrame()), glm::dvec3(origin.x, origin.y, height)));
    const glm::dmat4 moved = worldMatrix();
    if (hoistInvertible(moved))
        m_chainEnd.set(hoistApply(glm::inverse(moved), worldEnd));
    rebuildGeometry();
}

void HoistObject::followHost()
{
    if (qobject_cast<SceneObject *>(attachParentLink().target())) {
        const SceneTransform world = decomposeTransform(worldMatrix());
        attachParentLink().clear();
        setLocalTransform(world);
    }
    Connection *connection = hangingConnection();
    SceneObject *host = nullptr;
    if (connection && document())
        host = qobject_cast<SceneObject *>(document()->findObject(connection->toObjectAttribute().targetId()));
    if (host == this)
        host = nullptr;
    if (host == m_host.data() && bool(m_hostConnection) == (host != nullptr))
        return;
    QObject::disconnect(m_hostConnection);
    m_hostConnection = QMetaObject::Connection();
    m_host = host;
    if (host)
        m_hostConnection = connect(host, &DocumentObject::objectChanged, this, &HoistObject::onHostChanged);
}

void HoistObject::onHostChanged()
{
    SceneObject *host = m_host.data();
    Connection *connection = host ? hangingConnection() : nullptr;
    if (m_followingHost || !connection)
        return;
    m_followingHost = true;
    const glm::dvec3 hangPoint = hoistApply(host->worldMatrix(), connection->toPointAttribute().get());
    if (!isHouseRiggingPoint() && hoistInvertible(parentFrame())) {
        const glm::dmat4 world = worldMatrix();
        const glm::dvec3 origin = hoistApply(world, glm::dvec3(0.0));
        const glm::dvec3 end = hoistApply(world, chainEnd());
        const glm::dvec3 wanted(hangPoint.x - (end.x - origin.x), hangPoint.y - (end.y - origin.y), origin.z);
        const glm::dvec3 location = hoistApply(glm::inverse(parentFrame()), wanted);
        if (glm::length(location - locationAttribute().get()) > 1e-6)
            locationAttribute().set(location);
    }
    const glm::dmat4 moved = worldMatrix();
    if (hoistInvertible(moved)) {
        glm::dvec3 local = hoistApply(glm::inverse(moved), hangPoint);
        if (local.z >= 0.0)
            local.z = 0.0;
        if (glm::length(local - m_chainEnd.get()) > 1e-6)
            m_chainEnd.set(local);
    }
    rebuildGeometry();
    m_followingHost = false;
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
    hoist->adoptGeometry(equipment, mesh);
    hoist->rebuildGeometry();
    return hoist;
}

} // namespace Vorn
