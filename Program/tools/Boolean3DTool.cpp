#include "tools/Boolean3DTool.h"

#include "tools/SolidKernelInstall.h"

#include "ops/BooleanCombine.h"
#include "ops/SceneShapeQueries.h"
#include "ops/SolidBoolean.h"

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"

namespace Vorn {

Boolean3DTool::Boolean3DTool(QObject *parent)
    : Tool(parent)
{
    setText(QStringLiteral("Boolean 3D"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/Boolean2D.svg"));
    updateShortcutAndToolTip();
    installSolidBooleanKernel();
}

QList<ToolInsertionMode> Boolean3DTool::insertionModes() const
{
    const QString icon = QStringLiteral(":/icons/tools/drawing/Boolean2D.svg");
    return {{QStringLiteral("Union"), icon}, {QStringLiteral("Difference"), icon}, {QStringLiteral("Intersection"), icon}};
}

void Boolean3DTool::objectRemoved(const UniqueId &id)
{
    Tool::objectRemoved(id);
    if (id == m_hoverId || (!m_hoverOutlineId.isNull() && id == m_hoverOutlineId)) {
        m_hoverId = UniqueId();
        m_hoverOutline = nullptr;
        m_hoverOutlineId = UniqueId();
        Q_EMIT previewChanged();
    }
}

QPainterPath Boolean3DTool::hoverPath() const
{
    return m_hoverOutline ? shapeOutlinePath(m_hoverOutline) : QPainterPath();
}

double Boolean3DTool::hoverElevation() const
{
    return m_hoverOutline ? m_hoverOutline->worldTransform().location.z : 0.0;
}

void Boolean3DTool::setHoverObject(QObject *object)
{
    auto *documentObject = qobject_cast<DocumentObject *>(object);
    const UniqueId id = documentObject ? documentObject->id() : UniqueId();
    if (id == m_hoverId)
        return;
    m_hoverOutline = nullptr;
    m_hoverId = id;
    if (auto *solid = qobject_cast<ComputedGeometryObject *>(object))
        m_hoverOutline = solid->object2D();
    else if (auto *shape = qobject_cast<SceneObject2D *>(object))
        m_hoverOutline = shape;
    m_hoverOutlineId = m_hoverOutline ? m_hoverOutline->id() : UniqueId();
    Q_EMIT previewChanged();
}

QString Boolean3DTool::planMessage(const QList<SceneObject *> &selection) const
{
    std::vector<TriangleMesh> meshes;
    for (SceneObject *object : selection) {
        TriangleMesh mesh = solidWorldTriangles(object);
        if (!mesh.empty())
            meshes.push_back(std::move(mesh));
    }
    if (meshes.size() < 2)
        return tr("Boolean 3D: select 2+ solids");
    const int operation = insertionMode == 1 ? 1 : (insertionMode == 2 ? 2 : 0);
    if (!computeSolidBoolean(meshes, operation).ok)
        return tr("Boolean 3D produced no solid");
    const QString name = operation == 1 ? QStringLiteral("Difference")
                         : operation == 2 ? QStringLiteral("Intersection")
                                          : QStringLiteral("Union");
    return tr("Boolean %1 of %2 solids \u2014 press Enter to apply").arg(name).arg(meshes.size());
}

SceneObject3D *Boolean3DTool::apply(Document *document, const QList<SceneObject *> &selection)
{
    const int operation = insertionMode == 1 ? 1 : (insertionMode == 2 ? 2 : 0);
    SceneObject3D *result = Ops::booleanCombineSolids(document, selection, operation);
    if (result)
        Q_EMIT objectInserted(result);
    return result;
}

} // namespace Vorn
