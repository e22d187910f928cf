#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace Vorn {

namespace GdtfImporter {
struct GdtfFixture;
} // namespace GdtfImporter

class Asset;
class Document;
class DocumentAssetStore;
class DocumentObject;
class SceneObject;

// CanvasCommandServices: the commands of the canvas's context menu and drops
// that belong to areas above the canvas (asset operations, title blocks, data
// tags, fixtures, 3D models). The application installs them at start-up; a
// menu entry whose service is missing is not offered, a drop that needs a
// missing service fails as if the service found nothing. Each service opens
// and commits its own undo step unless said.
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
    // Builds the lighting device of a GDTF fixture asset at the point inside the
    // caller's "Place Fixture" step; null when nothing could be built.
    std::function<DocumentObject *(Document *, Asset *, const QPointF &, DocumentAssetStore *)> placeFixtureFromResource;
    // The parsed fixture (its geometry tree with model bytes, no conversion)
    // of a GDTF fixture asset, for previews; null when it cannot be read.
    std::function<std::shared_ptr<const GdtfImporter::GdtfFixture>(Asset *, DocumentAssetStore *)>
        loadFixtureGeometry;
    // "glb" or "gltf" when the store holds a raw 3D model of that id, else empty.
    std::function<QString(DocumentAssetStore *, const QString &id)> storedModelExtension;
    // Places the stored model at the point ("Import 3D Model"); true on success.
    std::function<bool(Document *, DocumentAssetStore *, const QString &id, const QString &extension,
                       const QPointF &world, const QString &label, double unitScale)>
        placeStoredModel;
};

CanvasCommandServices &canvasCommandServices();

} // namespace Vorn
