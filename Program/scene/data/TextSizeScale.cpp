#include "scene/data/TextSizeScale.h"

#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/SceneObject.h"

namespace Vorn {

namespace {

constexpr double kTextScalePaper = 254.0 / 72.0;
constexpr double kTextScaleModel = 254.0;
// Bounds the walk up the groups so that a cycle of "ParentGroup" links ends.
constexpr int kTextScaleMaxChain = 64;

bool textScaleIsPaperAsset(DocumentObject *target)
{
    auto *asset = qobject_cast<Asset *>(target);
    return asset && (asset->isTitleBlockPartAttribute().get() || asset->isDataTagStyleAttribute().get());
}

// Data tag instances belong to a later layer; they are known here by type name only.
bool textScaleIsTagInstance(const DocumentObject *object)
{
    return object->typeName() == QLatin1String("DataTagInstance");
}

} // namespace

double textSizeScale(const DocumentObject *object)
{
    if (!object)
        return kTextScaleModel;

    const DocumentObject *current = object;
    for (int step = 0; current && step < kTextScaleMaxChain; ++step) {
        if (textScaleIsTagInstance(current))
            return kTextScalePaper;
        const auto *scene = qobject_cast<const SceneObject *>(current);
        if (!scene)
            break;
        if (textScaleIsPaperAsset(scene->parentAssetLink().target()))
            return kTextScalePaper;
        current = scene->parentGroupLink().target();
    }

    if (Document *document = object->document()) {
        // containerOf only reads; it takes a mutable pointer for its callers that edit.
        auto *container = qobject_cast<GeneralSceneDescription *>(
            document->containerOf(const_cast<DocumentObject *>(object)));
        if (container && !container->isModelSpace())
            return kTextScalePaper;
    }
    return kTextScaleModel;
}

} // namespace Vorn
