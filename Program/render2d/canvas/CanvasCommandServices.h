#pragma once

#include "scene/data/UniqueId.h"

#include <QList>

#include <functional>
#include <utility>

namespace Vorn {

class Asset;
class Document;
class DocumentObject;
class SceneObject;

// CanvasCommandServices: the commands of the canvas's context menu that belong
// to areas above the canvas (asset operations, title blocks, data tags). The
// application installs them at start-up; an entry whose service is missing is
// not offered. Each service opens and commits its own undo step unless said.
struct CanvasCommandServices
{
    // "Create Actor from Selection": the new asset, null when none was made.
    std::function<Asset *(Document *, const QList<SceneObject *> &)> createActorFromSelection;
    // "Create Title Block Part": the new part and the actor placed in place of the objects.
    std::function<std::pair<DocumentObject *, DocumentObject *>(Document *, const QList<SceneObject *> &)>
        createTitleBlockPart;
    // "Create Data Tag Style": the new style, null when none was made.
    std::function<Asset *(Document *, const QList<SceneObject *> &)> createDataTagStyle;
    // Saves a data tag as a style inside the caller's "Save Data Tag Style" step.
    std::function<Asset *(Document *, DocumentObject *tag)> saveDataTagAsStyle;
    // The document's detached data tags.
    std::function<QList<DocumentObject *>(Document *)> detachedTags;
    // The style preview shows the style's fields for that target (null for none).
    std::function<void(const UniqueId &styleId, const UniqueId &targetId)> setTagPreviewState;
    // The data tags tool places this style from now on.
    std::function<void(const UniqueId &styleId)> setActiveTagStyle;
};

CanvasCommandServices &canvasCommandServices();

} // namespace Vorn
