// Viewport3D: drops of library items on the 3D view: a document symbol
// becomes an actor, a GDTF fixture asset a lighting device (on the next turn
// of the event loop, its archive being read then), a stored model a mesh
// object; items of other library sources are handed to the library panel.
// Each lands where the pointer meets the scene, else the ground.

#include "view3d/host/Viewport3D.h"

#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/CanvasCommandServices.h"
#include "render2d/canvas/DragDropTrace.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "store/DocumentStore.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace Vorn {

namespace {

const QString &viewport3DDropSurface()
{
    static const QString surface = QStringLiteral("3d-viewport");
    return surface;
}

QString viewport3DDropArchiveId(const Asset *asset)
{
    const Attribute *archive = asset ? asset->attribute(QStringLiteral("GdtfArchiveId")) : nullptr;
    return archive ? archive->value().toString() : QString();
}

} // namespace

glm::dvec3 Viewport3D::dropWorldPoint(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                      const QVector3D &rayDir) const
{
    QVector3D point = rayOrigin;
    if (hit) {
        point = scenePos;
    } else if (std::abs(rayDir.y()) > 1e-6f) {
        const double t = -double(rayOrigin.y()) / double(rayDir.y());
        if (t > 0.0)
            point = rayOrigin + float(t) * rayDir;
    }
    return toWorld(point);
}

void Viewport3D::dragPlaceCommit(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                 const QVector3D &rayDir, const QString &symbolId)
{
    const glm::dvec3 world = dropWorldPoint(hit, scenePos, rayOrigin, rayDir);
    const QPointF plan(world.x, world.y);
    dragPlaceEnd();
    const QString &surface = viewport3DDropSurface();
    dragdrop::traceDrop(surface, QStringLiteral("symbol (kSymbolMimeType)"), plan);
    if (!document) {
        dragdrop::traceReject(surface, QStringLiteral("symbol"), QStringLiteral("no active document"));
        return;
    }
    if (symbolId.isEmpty()) {
        dragdrop::traceReject(surface, QStringLiteral("symbol"), QStringLiteral("empty symbol id"));
        return;
    }
    const UniqueId id = UniqueId::fromString(symbolId);
    auto *asset = id.isNull() ? nullptr : qobject_cast<Asset *>(document->findObject(id));
    const QString archive = viewport3DDropArchiveId(asset);
    if (asset && documentStore && !archive.isEmpty()) {
        // The archive is read on the next turn, after the drop has returned.
        QTimer::singleShot(0, this, [this, weakAsset = QPointer<Asset>(asset), weakDocument = QPointer<Document>(document),
                                     world, symbolId] { placeDroppedFixture(weakAsset, weakDocument, world, symbolId); });
        return;
    }
    if (asset) {
        document->openTransaction(tr("Place Asset"));
        auto *actor = document->createObject<Actor>();
        actor->locationAttribute().set(world.x, world.y, world.z);
        actor->assetDefLink().set(asset);
        document->commitTransaction();
        dragdrop::tracePlace(surface, QStringLiteral("symbol-actor"),
                             archive.isEmpty() ? QString() : QStringLiteral("WARNING: GDTF resource but no asset store"));
        dragdrop::traceCreated(QStringLiteral("symbol-actor"), actor);
        if (canvasView)
            canvasView->reportObjectTypeFiltering(actor);
        return;
    }
    const CanvasCommandServices &services = canvasCommandServices();
    DocumentAssetStore *store = documentStore ? &documentStore->assetStore() : nullptr;
    const QString extension =
        store && services.storedModelExtension ? services.storedModelExtension(store, symbolId) : QString();
    if (!extension.isEmpty() && services.placeStoredModel
        && services.placeStoredModel(document, store, symbolId, extension, plan, QString(), 1.0)) {
        dragdrop::tracePlace(surface, QStringLiteral("3d-model-blob"), QStringLiteral("asset ") + symbolId);
        return;
    }
    dragdrop::traceReject(surface, QStringLiteral("symbol"),
                          QStringLiteral("symbol id ") + symbolId + QStringLiteral(" does not resolve to a live Asset"));
    Q_EMIT dropFailed(tr("Couldn't add the dragged item to the scene \u2014 it no longer refers to a valid asset in "
                         "this document. Try dragging it again from the Library."));
}

void Viewport3D::placeDroppedFixture(const QPointer<Asset> &asset, const QPointer<Document> &dropDocument,
                                     const glm::dvec3 &world, const QString &symbolId)
{
    if (!asset || !dropDocument || dropDocument != document || !documentStore)
        return;
    const QString &surface = viewport3DDropSurface();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto &place = canvasCommandServices().placeFixtureFromResource;
    document->openTransaction(tr("Place Fixture"));
    DocumentObject *device =
        place ? place(document, asset, QPointF(world.x, world.y), &documentStore->assetStore()) : nullptr;
    // The fixture stands where the pointer met the scene, its height too.
    if (auto *placed = qobject_cast<SceneObject *>(device))
        placed->locationAttribute().set(world.x, world.y, world.z);
    document->commitTransaction();
    QGuiApplication::restoreOverrideCursor();
    if (device) {
        dragdrop::tracePlace(surface, QStringLiteral("gdtf-fixture"), QStringLiteral("resource ") + symbolId);
    } else {
        dragdrop::traceReject(surface, QStringLiteral("gdtf-fixture"),
                              QStringLiteral("placeFixtureFromResource returned null (missing/invalid .gdtf archive) "
                                             "\u2014 NOTHING placed"));
        Q_EMIT dropFailed(tr("Couldn't add the fixture \"%1\" to the scene \u2014 its source data is missing. This can "
                             "happen if the fixture's file was removed by Purge Unused; undo the purge, or re-import "
                             "the fixture from the Library.")
                              .arg(asset->nameAttribute().get()));
    }
    dragdrop::traceCreated(QStringLiteral("gdtf-fixture"), device);
    if (device && canvasView)
        canvasView->reportObjectTypeFiltering(device);
}

void Viewport3D::dragPlaceLibraryItem(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                      const QVector3D &rayDir, const QString &payload)
{
    const glm::dvec3 world = dropWorldPoint(hit, scenePos, rayOrigin, rayDir);
    const QPointF plan(world.x, world.y);
    dragPlaceEnd();
    const QString &surface = viewport3DDropSurface();
    dragdrop::traceDrop(surface, QStringLiteral("place (kLibraryPlaceMime)"), plan);
    const qsizetype split = payload.indexOf(QLatin1Char('\n'));
    if (payload.isEmpty() || split <= 0) {
        dragdrop::traceReject(surface, QStringLiteral("place"),
                              QStringLiteral("malformed payload (no '\\n' separator): ") + payload);
        return;
    }
    dragdrop::tracePlace(surface, QStringLiteral("import-and-place"),
                         QStringLiteral("\u2192 LibraryPanel::placeItemAt (see panel logs)"));
    Q_EMIT libraryItemPlaceRequested(payload.left(split), payload.mid(split + 1), plan);
}

} // namespace Vorn
