#include "scene/data/PartFields.h"

#include "scene/data/Asset.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/Document.h"
#include "scene/data/FieldTokens.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/SceneObject.h"


namespace Vorn {

namespace {

constexpr int kPartFieldsMaxWalk = 256;

bool partFieldsInTitleBlockPart(const SceneObject *scene)
{
    const SceneObject *current = scene;
    for (int visited = 0; current && visited < 64; ++visited) {
        if (const auto *asset = qobject_cast<const Asset *>(current->parentAssetLink().target()))
            return asset->isTitleBlockPartAttribute().get();
        current = qobject_cast<const SceneObject *>(current->parentGroupLink().target());
    }
    return false;
}

const DataTagInstance *partFieldsTagInstance(const SceneObject *scene)
{
    const SceneObject *current = scene;
    for (int visited = 0; current && visited < kPartFieldsMaxWalk; ++visited) {
        if (const auto *tag = qobject_cast<const DataTagInstance *>(current))
            return tag;
        current = qobject_cast<const SceneObject *>(current->parentGroupLink().target());
    }
    return nullptr;
}

} // namespace

QString resolvePartFields(const DocumentObject *object, const QString &text)
{
    if (!object || !text.contains(QLatin1Char('{')))
        return text;
    const auto *scene = qobject_cast<const SceneObject *>(object);
    if (!scene)
        return text;
    FieldContext context;
    context.document = object->document();
    PaperProperties *sheet = nullptr;
    if (context.document) {
        const auto *container = qobject_cast<const GeneralSceneDescription *>(
            context.document->containerOf(const_cast<DocumentObject *>(object)));
        if (container && !container->isModelSpace())
            sheet = qobject_cast<PaperProperties *>(
                container->paperSetupAttribute().target());
    }
    context.sheet = sheet;
    const DataTagInstance *tag = partFieldsTagInstance(scene);
    if (tag)
        context.object = tag->targetObject();
    else if (!sheet && !partFieldsInTitleBlockPart(scene))
        return text;
    // Keep the head (and its style sheet braces) as it is.
    qsizetype bodyStart = text.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    bodyStart = bodyStart < 0 ? 0 : bodyStart;
    return text.left(bodyStart) + renderFieldTokens(text.mid(bodyStart), context).text;
}

} // namespace Vorn
