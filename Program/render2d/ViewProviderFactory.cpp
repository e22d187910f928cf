#include "render2d/ViewProviderFactory.h"

#include "render2d/ActorViewProvider.h"
#include "render2d/ArcViewProvider.h"
#include "render2d/AssetInstanceViewProvider.h"
#include "render2d/CircleViewProvider.h"
#include "render2d/ConstructionLineViewProvider.h"
#include "render2d/DataTagInstanceViewProvider.h"
#include "render2d/DataTagViewProvider.h"
#include "render2d/EllipseViewProvider.h"
#include "render2d/EquipmentViewProvider.h"
#include "render2d/GroupViewProvider.h"
#include "render2d/HatchViewProvider.h"
#include "render2d/LineViewProvider.h"
#include "render2d/PaperworkViewProviders.h"
#include "render2d/PdfViewProvider.h"
#include "render2d/PointViewProvider.h"
#include "render2d/PolylineViewProvider.h"
#include "render2d/PublishedDocumentStore.h"
#include "render2d/RectangleViewProvider.h"
#include "render2d/RiggingViewProviders.h"
#include "render2d/SceneObject3DViewProvider.h"
#include "render2d/SplineViewProvider.h"
#include "render2d/TextViewProvider.h"
#include "scene/data/Annotation.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/DimensionObject.h"
#include "scene/data/HoistObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/SoftGoodsObject.h"
#include "scene/data/ScaleBar.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/ScheduleTableObject.h"
#include "scene/data/TitleBlock.h"
#include "scene/data/TitleBlockInstance.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObject.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

namespace Vorn {

namespace {

using ProviderFactoryMaker = std::function<ViewProvider *(DocumentObject *, Scene2DRenderer *)>;

template <typename P>
ProviderFactoryMaker providerFactoryOf()
{
    return [](DocumentObject *object, Scene2DRenderer *renderer) -> ViewProvider * {
        return new P(object, renderer, nullptr);
    };
}

const QSet<QString> &providerFactoryGroupTypes()
{
    static const QSet<QString> types{
        QStringLiteral("SceneGroup"), QStringLiteral("ComputedGeometryObject"), QStringLiteral("RigMemberObject"),
        QStringLiteral("StageObject"), QStringLiteral("HoistObject"), QStringLiteral("LightingDevice"),
        QStringLiteral("SoftGoodsObject"), QStringLiteral("LeaderObject"), QStringLiteral("DimensionLinearObject"),
        QStringLiteral("DimensionAlignedObject"), QStringLiteral("DimensionRadiusObject"),
        QStringLiteral("TitleBlock"), QStringLiteral("TitleBlockInstance"), QStringLiteral("ScheduleTable"),
        QStringLiteral("DataTagInstance"), QStringLiteral("Annotation"), QStringLiteral("ScaleBar")};
    return types;
}

// The composite factory: the provider class follows the object's class.
ViewProvider *providerFactoryComposite(DocumentObject *object, Scene2DRenderer *renderer)
{
    if (qobject_cast<TitleBlock *>(object))
        return new TitleBlockViewProvider(object, renderer, nullptr);
    if (qobject_cast<TitleBlockInstance *>(object))
        return new TitleBlockInstanceViewProvider(object, renderer, nullptr);
    if (qobject_cast<DataTagInstance *>(object))
        return new DataTagInstanceViewProvider(object, renderer, nullptr);
    if (qobject_cast<ScheduleTableObject *>(object))
        return new ScheduleTableViewProvider(object, renderer, nullptr);
    if (qobject_cast<Annotation *>(object))
        return new AnnotationViewProvider(object, renderer, nullptr);
    if (qobject_cast<ScaleBar *>(object))
        return new ScaleBarViewProvider(object, renderer, nullptr);
    if (qobject_cast<DimensionObject *>(object))
        return new DimensionViewProvider(object, renderer, nullptr);
    if (qobject_cast<SoftGoodsObject *>(object))
        return new SoftGoodsViewProvider(object, renderer, nullptr);
    if (qobject_cast<HoistObject *>(object))
        return new HoistViewProvider(object, renderer, nullptr);
    if (qobject_cast<LightingDevice *>(object))
        return new LightingDeviceViewProvider(object, renderer, nullptr);
    return new GroupViewProvider(object, renderer, nullptr);
}

const QHash<QString, ProviderFactoryMaker> &providerFactoryTable()
{
    static const QHash<QString, ProviderFactoryMaker> table{
        {QStringLiteral("LineObject"), providerFactoryOf<LineViewProvider>()},
        {QStringLiteral("PolylineObject"), providerFactoryOf<PolylineViewProvider>()},
        {QStringLiteral("SplineObject"), providerFactoryOf<SplineViewProvider>()},
        {QStringLiteral("ArcObject"), providerFactoryOf<ArcViewProvider>()},
        {QStringLiteral("CircleObject"), providerFactoryOf<CircleViewProvider>()},
        {QStringLiteral("SphereObject"), providerFactoryOf<CircleViewProvider>()},
        {QStringLiteral("EllipseObject"), providerFactoryOf<EllipseViewProvider>()},
        {QStringLiteral("RectangleObject"), providerFactoryOf<RectangleViewProvider>()},
        {QStringLiteral("PointObject"), providerFactoryOf<PointViewProvider>()},
        {QStringLiteral("ConstructionLineObject"), providerFactoryOf<ConstructionLineViewProvider>()},
        {QStringLiteral("HatchObject"), providerFactoryOf<HatchViewProvider>()},
        {QStringLiteral("TextObject"), providerFactoryOf<TextViewProvider>()},
        {QStringLiteral("Actor"), providerFactoryOf<ActorViewProvider>()},
        {QStringLiteral("DataTag"), providerFactoryOf<DataTagViewProvider>()},
        {QStringLiteral("PdfObject"), providerFactoryOf<PdfViewProvider>()},
        {QStringLiteral("EquipmentObject"), providerFactoryOf<EquipmentViewProvider>()},
        {QStringLiteral("AssetInstance"), providerFactoryOf<AssetInstanceViewProvider>()},
    };
    return table;
}

} // namespace

bool isGroupLikeType(const QString &typeName)
{
    return providerFactoryGroupTypes().contains(typeName);
}

ViewProvider *createViewProvider(DocumentObject *object, Scene2DRenderer *renderer, DocumentStore *store)
{
    if (!object)
        return nullptr;
    DocumentStorePublication publication(store);
    const QString type = object->typeName();
    if (auto *mesh = qobject_cast<SceneObject3D *>(object)) {
        // A part of something drawn in 2D is drawn there; an object added in
        // an open transaction may still be put into such a group before its
        // plan is first built.
        if (isIn2DContext(mesh))
            return nullptr;
        const Document *document = mesh->document();
        const bool defer = document && document->hasOpenTransaction() && !mesh->parentGroupLink().target();
        return new SceneObject3DViewProvider(mesh, renderer, nullptr, defer);
    }
    if (isGroupLikeType(type))
        return providerFactoryComposite(object, renderer);
    const auto found = providerFactoryTable().constFind(type);
    return found == providerFactoryTable().constEnd() ? nullptr : found.value()(object, renderer);
}

} // namespace Vorn
