#include "scene/data/GeneratedParts.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/TextObject.h"

namespace Vorn {

SceneObject *addGeneratedPart(Document *document, const SceneObject &owner, std::unique_ptr<SceneObject> part)
{
    if (!document || !part)
        return nullptr;
    SceneObject *object = part.get();
    object->setDocument(document);
    document->addToActiveContainer(object);
    document->addObject(std::move(part));
    DocumentObject *container = document->activeContainer();
    if (container && !container->isModelSpace() && container->containsChild(object)) {
        object->ensureSortKey();
    } else {
        document->applyActiveLayerAndType(object, owner.designLayerLink().target(), owner.objectTypeLink().target());
        document->applyActiveDepartment(object);
    }
    return object;
}

void clearTextFrame(TextObject &text)
{
    text.strokeFill().strokeWidth.set(0.0);
    text.strokeFill().fillOpacity.set(0.0);
}

} // namespace Vorn
