#include "scene/data/DocumentObjectRegistry.h"

#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Connection.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ProceduralActor.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/ProjectInfo.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/TitleBlockLayout.h"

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
    DocumentObjectFactory::registerClass<Actor>(QStringLiteral("Actor"));
    DocumentObjectFactory::registerClass<TitleBlockLayout>(QStringLiteral("TitleBlockLayout"));
}

} // namespace Vorn
