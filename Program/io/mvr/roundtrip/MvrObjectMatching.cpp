#include "io/mvr/roundtrip/MvrObjectMatching.h"

#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"

namespace Vorn {

QHash<QString, SceneObject *> matchExistingMvrObjects(const Document *document)
{
    QHash<QString, SceneObject *> out;
    if (!document)
        return out;
    for (const std::unique_ptr<DocumentObject> &owned : document->objects()) {
        auto *scene = qobject_cast<SceneObject *>(owned.get());
        if (!scene)
            continue;
        const QString key = mvrUuidOf(scene);
        if (!key.isEmpty() && !out.contains(key))
            out.insert(key, scene);
    }
    return out;
}

} // namespace Vorn
