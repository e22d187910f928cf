#include "scene/data/Scene.h"

#include "scene/data/Attribute.h"

namespace Vorn {

Scene::Scene(QObject *parent)
    : DocumentObject(parent)
{
}

void Scene::addDesignLayerEntry(DocumentObject *layer)
{
    if (!layer)
        return;
    if (auto *stackOrder = dynamic_cast<AttributeInt *>(layer->attribute(QStringLiteral("StackOrder"))))
        stackOrder->set(qint32(m_designLayers.size()));
    m_designLayers.append(layer);
}

void Scene::removeDesignLayerEntry(DocumentObject *layer)
{
    m_designLayers.removeOne(layer);
}

void Scene::addProceduralActorEntry(DocumentObject *actor)
{
    if (!actor)
        return;
    m_proceduralActors.append(actor);
}

void Scene::removeProceduralActorEntry(DocumentObject *actor)
{
    m_proceduralActors.removeOne(actor);
}

void Scene::addAssetEntry(DocumentObject *asset)
{
    if (!asset)
        return;
    m_assets.append(asset);
    Q_EMIT assetsChanged();
}

void Scene::removeAssetEntry(DocumentObject *asset)
{
    m_assets.removeOne(asset);
    Q_EMIT assetsChanged();
}

void Scene::addObjectTypeEntry(DocumentObject *type)
{
    if (!type)
        return;
    m_objectTypes.append(type);
}

void Scene::removeObjectTypeEntry(DocumentObject *type)
{
    m_objectTypes.removeOne(type);
}

void Scene::addDepartmentEntry(DocumentObject *department)
{
    if (!department)
        return;
    m_departments.append(department);
}

void Scene::removeDepartmentEntry(DocumentObject *department)
{
    m_departments.removeOne(department);
}

void Scene::addConnectionEntry(DocumentObject *connection)
{
    if (!connection)
        return;
    m_connections.append(connection);
}

void Scene::removeConnectionEntry(DocumentObject *connection)
{
    m_connections.removeOne(connection);
}

void Scene::addEntryFor(DocumentObject *object)
{
    if (!object)
        return;
    const QString type = object->typeName();
    if (type == QLatin1String("DesignLayer"))
        addDesignLayerEntry(object);
    else if (type == QLatin1String("ProceduralActor"))
        addProceduralActorEntry(object);
    else if (type == QLatin1String("Asset"))
        addAssetEntry(object);
    else if (type == QLatin1String("ObjectType"))
        addObjectTypeEntry(object);
    else if (type == QLatin1String("Department"))
        addDepartmentEntry(object);
    else if (type == QLatin1String("Connection"))
        addConnectionEntry(object);
}

void Scene::removeEntryFor(DocumentObject *object)
{
    if (!object)
        return;
    const QString type = object->typeName();
    if (type == QLatin1String("DesignLayer"))
        removeDesignLayerEntry(object);
    else if (type == QLatin1String("ProceduralActor"))
        removeProceduralActorEntry(object);
    else if (type == QLatin1String("Asset"))
        removeAssetEntry(object);
    else if (type == QLatin1String("ObjectType"))
        removeObjectTypeEntry(object);
    else if (type == QLatin1String("Department"))
        removeDepartmentEntry(object);
    else if (type == QLatin1String("Connection"))
        removeConnectionEntry(object);
}

} // namespace Vorn
