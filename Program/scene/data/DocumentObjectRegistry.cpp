#include "scene/data/DocumentObjectRegistry.h"

#include "scene/data/Actor.h"
#include "scene/data/Annotation.h"
#include "scene/data/ScaleBar.h"
#include "scene/data/ScheduleObject.h"
#include "scene/data/ScheduleTableObject.h"
#include "scene/data/TitleBlock.h"
#include "scene/data/TitleBlockInstance.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Connection.h"
#include "scene/data/DataTag.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/Department.h"
#include "scene/data/DimensionAlignedObject.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/DimensionRadiusObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/HoistObject.h"
#include "scene/data/LeaderObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SoftGoodsObject.h"
#include "scene/data/SpeakerArrayObject.h"
#include "scene/data/SpeakerObject.h"
#include "scene/data/StageObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ProceduralActor.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/HatchObject.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/ProjectInfo.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SplineObject.h"
#include "scene/data/TextObject.h"
#include "scene/data/TitleBlockLayout.h"
#include "scene/data/Viewport.h"
#include "scene/data/ArcObject.h"
#include "scene/data/CircleObject.h"
#include "scene/data/ConstructionLineObject.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/PdfObject.h"
#include "scene/data/PointObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SphereObject.h"

namespace Vorn {

void registerDocumentObjectTypes()
{
    DocumentObjectFactory::registerClass<DesignLayer>(QStringLiteral("DesignLayer"));
    DocumentObjectFactory::registerClass<ObjectType>(QStringLiteral("ObjectType"));
    DocumentObjectFactory::registerClass<Department>(QStringLiteral("Department"));
    DocumentObjectFactory::registerClass<Connection>(QStringLiteral("Connection"));
    DocumentObjectFactory::registerClass<ProceduralActor>(QStringLiteral("ProceduralActor"));
    DocumentObjectFactory::registerClass<Asset>(QStringLiteral("Asset"));
    DocumentObjectFactory::registerClass<GeneralSceneDescription>(QStringLiteral("GeneralSceneDescription"));
    DocumentObjectFactory::registerClass<PaperProperties>(QStringLiteral("PaperProperties"));
    DocumentObjectFactory::registerClass<ProjectInfo>(QStringLiteral("ProjectInfo"));
    DocumentObjectFactory::registerClass<SceneGroup>(QStringLiteral("SceneGroup"));
    DocumentObjectFactory::registerClass<ComputedGeometryObject>(QStringLiteral("ComputedGeometryObject"));
    // An older name of the same class: rows read under it are written back as
    // "ComputedGeometryObject". Symdef stays unregistered: nothing creates one.
    DocumentObjectFactory::registerClass<ComputedGeometryObject>(QStringLiteral("SceneObject2D3D"));
    DocumentObjectFactory::registerClass<Actor>(QStringLiteral("Actor"));
    DocumentObjectFactory::registerClass<TitleBlockLayout>(QStringLiteral("TitleBlockLayout"));
    DocumentObjectFactory::registerClass<DimensionLinearObject>(QStringLiteral("DimensionLinearObject"));
    DocumentObjectFactory::registerClass<DimensionAlignedObject>(QStringLiteral("DimensionAlignedObject"));
    DocumentObjectFactory::registerClass<DimensionRadiusObject>(QStringLiteral("DimensionRadiusObject"));
    DocumentObjectFactory::registerClass<Viewport>(QStringLiteral("Viewport"));
    DocumentObjectFactory::registerClass<PolylineObject>(QStringLiteral("PolylineObject"));
    DocumentObjectFactory::registerClass<SplineObject>(QStringLiteral("SplineObject"));
    DocumentObjectFactory::registerClass<HatchObject>(QStringLiteral("HatchObject"));
    DocumentObjectFactory::registerClass<TextObject>(QStringLiteral("TextObject"));
    DocumentObjectFactory::registerClass<DataTag>(QStringLiteral("DataTag"));
    DocumentObjectFactory::registerClass<LineObject>(QStringLiteral("LineObject"));
    DocumentObjectFactory::registerClass<ConstructionLineObject>(QStringLiteral("ConstructionLineObject"));
    DocumentObjectFactory::registerClass<PointObject>(QStringLiteral("PointObject"));
    DocumentObjectFactory::registerClass<RectangleObject>(QStringLiteral("RectangleObject"));
    DocumentObjectFactory::registerClass<CircleObject>(QStringLiteral("CircleObject"));
    DocumentObjectFactory::registerClass<SphereObject>(QStringLiteral("SphereObject"));
    DocumentObjectFactory::registerClass<EllipseObject>(QStringLiteral("EllipseObject"));
    DocumentObjectFactory::registerClass<ArcObject>(QStringLiteral("ArcObject"));
    DocumentObjectFactory::registerClass<PdfObject>(QStringLiteral("PdfObject"));
    DocumentObjectFactory::registerClass<SceneObject3D>(QStringLiteral("SceneObject3D"));
    DocumentObjectFactory::registerClass<AssetInstance>(QStringLiteral("AssetInstance"));
    DocumentObjectFactory::registerClass<EquipmentObject>(QStringLiteral("EquipmentObject"));
    DocumentObjectFactory::registerClass<SoftGoodsObject>(QStringLiteral("SoftGoodsObject"));
    DocumentObjectFactory::registerClass<StageObject>(QStringLiteral("StageObject"));
    DocumentObjectFactory::registerClass<LightingDevice>(QStringLiteral("LightingDevice"));
    DocumentObjectFactory::registerClass<RigMemberObject>(QStringLiteral("RigMemberObject"));
    DocumentObjectFactory::registerClass<HoistObject>(QStringLiteral("HoistObject"));
    DocumentObjectFactory::registerClass<SpeakerObject>(QStringLiteral("SpeakerObject"));
    DocumentObjectFactory::registerClass<SpeakerArrayObject>(QStringLiteral("SpeakerArrayObject"));
    DocumentObjectFactory::registerClass<DataTagInstance>(QStringLiteral("DataTagInstance"));
    DocumentObjectFactory::registerClass<TitleBlock>(QStringLiteral("TitleBlock"));
    DocumentObjectFactory::registerClass<TitleBlockInstance>(QStringLiteral("TitleBlockInstance"));
    DocumentObjectFactory::registerClass<Annotation>(QStringLiteral("Annotation"));
    DocumentObjectFactory::registerClass<LeaderObject>(QStringLiteral("LeaderObject"));
    DocumentObjectFactory::registerClass<ScaleBar>(QStringLiteral("ScaleBar"));
    DocumentObjectFactory::registerClass<ScheduleObject>(QStringLiteral("Schedule"));
    DocumentObjectFactory::registerClass<ScheduleTableObject>(QStringLiteral("ScheduleTable"));
}

} // namespace Vorn
