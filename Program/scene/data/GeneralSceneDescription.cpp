#include "scene/data/GeneralSceneDescription.h"

#include "scene/data/Actor.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SortKey.h"

namespace Vorn {

GeneralSceneDescription::GeneralSceneDescription()
{
    registerAttribute(&m_objects, QStringLiteral("Objects"));
    registerAttribute(&m_paperSetup, QStringLiteral("PaperSetup"));
    registerAttribute(&m_paperTextScale, QStringLiteral("PaperTextScale"));
}

bool GeneralSceneDescription::acceptsChild(DocumentObject *object) const
{
    if (!object)
        return false;
    if (!isModelSpace()) {
        return dynamic_cast<SceneObject2D *>(object) || dynamic_cast<SceneGroup *>(object)
            || dynamic_cast<Actor *>(object);
    }
    // Sheet viewports only make sense on paper.
    return dynamic_cast<SceneObject *>(object) && object->typeName() != QLatin1String("Viewport");
}

bool GeneralSceneDescription::containsChild(DocumentObject *object) const
{
    return object && m_objects.containsId(object->id());
}

void GeneralSceneDescription::addChild(DocumentObject *object)
{
    if (!object || containsChild(object))
        return;
    m_objects.append(object);
}

void GeneralSceneDescription::removeChild(DocumentObject *object)
{
    if (!object || !containsChild(object))
        return;
    m_objects.remove(object);
}

bool GeneralSceneDescription::isModelSpace() const
{
    return m_paperSetup.target() == nullptr;
}

QString GeneralSceneDescription::nextSortKey() const
{
    QString best;
    for (DocumentObject *held : m_objects.targets()) {
        if (!held)
            continue;
        const QString key = held->sortKey();
        if (QString::compare(key, best, Qt::CaseSensitive) > 0)
            best = key;
    }
    return sortKeyAfter(best);
}

void GeneralSceneDescription::clearSheetOrganisation(Document *document)
{
    if (!document)
        return;
    const bool wasReplaying = document->replaying;
    document->replaying = true;
    for (const auto &object : document->objects()) {
        auto *container = qobject_cast<GeneralSceneDescription *>(object.get());
        if (!container || container->isModelSpace())
            continue;
        for (DocumentObject *held : container->m_objects.targets()) {
            auto *scene = qobject_cast<SceneObject *>(held);
            if (!scene)
                continue;
            // clear() does nothing on an unresolved link, matching "has a target".
            scene->designLayerLink().clear();
            scene->objectTypeLink().clear();
            scene->departmentLink().clear();
        }
    }
    document->replaying = wasReplaying;
}

} // namespace Vorn
