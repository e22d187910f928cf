#include "scene/data/AssetInstance.h"

#include "scene/data/Asset.h"
#include "scene/data/PlanBounds.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"

#include <QSet>

namespace Vorn {

namespace {

// The deepest level below the top group at which a mesh still counts.
constexpr int kAssetInstanceMeshDepth = 8;

bool assetInstanceShowsMesh(const SceneObject *object)
{
    const auto *mesh = qobject_cast<const SceneObject3D *>(object);
    return mesh && (!mesh->meshVerticesAttribute().get().empty() || !mesh->meshAssetIdAttribute().get().isEmpty());
}

// Depth first in child order; `visited` keeps a damaged group cycle from looping.
bool assetInstanceFindMesh(const SceneGroup &group, int level, QSet<const SceneGroup *> &visited)
{
    visited.insert(&group);
    for (DocumentObject *member : group.childrenLinks().targets()) {
        auto *object = qobject_cast<SceneObject *>(member);
        if (!object)
            continue;
        if (assetInstanceShowsMesh(object))
            return true;
        auto *subgroup = qobject_cast<SceneGroup *>(object);
        if (subgroup && level < kAssetInstanceMeshDepth && !visited.contains(subgroup)
            && assetInstanceFindMesh(*subgroup, level + 1, visited))
            return true;
    }
    return false;
}

} // namespace

AssetInstance::AssetInstance()
{
    registerAttribute(&m_representation2D, QStringLiteral("Representation2D"));
    registerAttribute(&m_symbolAsset, QStringLiteral("SymbolAsset"));
    registerAttribute(&m_model3DAssetId, QStringLiteral("Model3DAssetId"));
}

AssetInstance::~AssetInstance() = default;

QString AssetInstance::typeName() const
{
    return QStringLiteral("AssetInstance");
}

Asset *AssetInstance::symbolAsset() const
{
    return qobject_cast<Asset *>(m_symbolAsset.target());
}

bool AssetInstance::has3DRepresentation() const
{
    // The outermost group; a cycle of groups ends the climb where it repeats.
    const SceneGroup *top = nullptr;
    QSet<const SceneObject *> seen{this};
    for (auto *group = qobject_cast<SceneGroup *>(parentGroupLink().target()); group && !seen.contains(group);
         group = qobject_cast<SceneGroup *>(group->parentGroupLink().target())) {
        seen.insert(group);
        top = group;
    }
    if (!top)
        return false;
    // Members of the top group sit one level below it.
    QSet<const SceneGroup *> visited;
    return assetInstanceFindMesh(*top, 1, visited);
}

bool AssetInstance::hasParametric2D() const
{
    return false;
}

int AssetInstance::effectiveRepresentation() const
{
    const qint32 mode = m_representation2D.get();
    const bool symbol = symbolAsset() != nullptr;
    if (mode == RepresentationSymbol && symbol)
        return RepresentationSymbol;
    if (mode == RepresentationParametric && hasParametric2D())
        return RepresentationParametric;
    if (has3DRepresentation())
        return RepresentationProjectedModel;
    if (symbol)
        return RepresentationSymbol;
    return hasParametric2D() ? RepresentationParametric : RepresentationSymbol;
}

bool AssetInstance::hasRepresentation() const
{
    return symbolAsset() || !m_model3DAssetId.get().isEmpty() || has3DRepresentation() || hasParametric2D();
}

QRectF AssetInstance::boundingRect() const
{
    QRectF local;
    if (Asset *symbol = symbolAsset()) {
        for (DocumentObject *member : symbol->childObjectsAttribute().targets()) {
            auto *object = qobject_cast<SceneObject *>(member);
            if (!object || object == this)
                continue;
            const QRectF r = object->boundingRect();
            if (r.width() > 0.0 && r.height() > 0.0)
                local = local.isNull() ? r : local.united(r);
        }
    }
    if (local.width() == 0.0 && local.height() == 0.0)
        local = QRectF(-100.0, -100.0, 200.0, 200.0);
    return mappedRectBounds(*this, local);
}

QList<QPointF> AssetInstance::keyPoints() const
{
    return {mapToScene(QPointF(0.0, 0.0))};
}

} // namespace Vorn
