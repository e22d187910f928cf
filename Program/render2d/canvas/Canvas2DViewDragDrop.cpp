#include "render2d/canvas/Canvas2DView.h"

#include "render2d/ObjectOutline.h"
#include "render2d/canvas/CanvasCommandServices.h"
#include "render2d/canvas/DragDropTrace.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QTimer>

namespace Vorn {

namespace {

const QString kSymbolMimeType = QStringLiteral("application/x-vorn-symbol-id");
const QString kLibraryPlaceMime = QStringLiteral("application/x-vorn-library-place");
const QString kLibraryPreviewMime = QStringLiteral("application/x-vorn-library-preview");
const QString kTitleBlockLayoutMime = QStringLiteral("application/x-vorn-title-block-layout");
const QString kAssetMimeType = QStringLiteral("application/x-vorn-asset-id");
const QString kDropSurface = QStringLiteral("2d-canvas");

// dropSplitPayload: source id and item id of a two-part payload; false unless
// a line feed follows at least one character.
bool dropSplitPayload(const QByteArray &payload, QString *source, QString *item)
{
    const QString text = QString::fromUtf8(payload);
    const qsizetype at = text.indexOf(QLatin1Char('\n'));
    if (at <= 0)
        return false;
    *source = text.left(at);
    *item = text.mid(at + 1);
    return true;
}

Asset *dropAssetOf(Document *document, const QString &id)
{
    const UniqueId uid = UniqueId::fromString(id);
    return document && !uid.isNull() ? qobject_cast<Asset *>(document->findObject(uid)) : nullptr;
}

QString dropGdtfArchiveId(const Asset *asset)
{
    const Attribute *archive = asset ? asset->attribute(QStringLiteral("GdtfArchiveId")) : nullptr;
    return archive ? archive->value().toString() : QString();
}

} // namespace

// ---- Ghost

void Canvas2DView::clearDragGhost()
{
    dragGhostShapes.clear();
    dragGhostKey.clear();
    dragGhostActive = false;
    scheduleRepaint();
}

void Canvas2DView::buildSymbolDragGhost(const QString &symbolId, const QPointF &cursor)
{
    if (!document || symbolId.isEmpty()) {
        if (dragGhostActive)
            clearDragGhost();
        return;
    }
    if (!dragGhostActive || dragGhostKey != symbolId) {
        dragGhostShapes = mergeSymbolOutlinesByStyle(symbolOutlineShapes(dropAssetOf(document, symbolId)));
        dragGhostKey = symbolId;
        dragGhostActive = true;
        QString note = QStringLiteral("symbol drag ghost built: %1 merged path(s) for symbol %2")
                           .arg(dragGhostShapes.size())
                           .arg(symbolId);
        if (dragGhostShapes.isEmpty())
            note += QStringLiteral(" \u2014 EMPTY (Asset unresolved or no 2D geometry): no ghost will show");
        dragdrop::traceNote(note);
    }
    dragGhostPosition = camera.screenToWorld(cursor);
    scheduleRepaint();
}

void Canvas2DView::buildPayloadDragGhost(const QByteArray &payload, const QPointF &cursor)
{
    if (payload.isEmpty()) {
        if (dragGhostActive)
            clearDragGhost();
        return;
    }
    const QString key = QStringLiteral("@ghost:%1:%2").arg(payload.size()).arg(qHash(payload, 0));
    if (!dragGhostActive || dragGhostKey != key) {
        dragGhostShapes = mergeSymbolOutlinesByStyle(readSymbolOutlineShapes(payload));
        dragGhostKey = key;
        dragGhostActive = true;
    }
    dragGhostPosition = camera.screenToWorld(cursor);
    scheduleRepaint();
}

SceneObject2D *Canvas2DView::fillableShapeAt(const QPointF &world) const
{
    if (!document)
        return nullptr;
    SceneObject2D *best = nullptr;
    double bestZ = 0.0;
    for (const UniqueId &id : renderer.spatialIndex().queryPoint(world)) {
        const auto found = renderer.renderables.find(id);
        if (found == renderer.renderables.end())
            continue;
        const Renderable2D *r = found->second;
        if (!r->visible || !(r->effectiveOpacity() > 0.0) || !r->bounds.contains(world))
            continue;
        auto *shape = qobject_cast<SceneObject2D *>(document->findObject(id));
        if (!shape || !isClosedShapeObject(shape) || !r->path.contains(world))
            continue;
        if (!best || r->z > bestZ) {
            best = shape;
            bestZ = r->z;
        }
    }
    return best;
}

// ---- Drag over the canvas

void Canvas2DView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (dragdrop::traceEnabled()) {
        QStringList present;
        if (mime->hasFormat(kSymbolMimeType))
            present << QStringLiteral("symbol");
        if (mime->hasFormat(kLibraryPlaceMime))
            present << QStringLiteral("place");
        if (mime->hasFormat(kLibraryPreviewMime))
            present << QStringLiteral("preview-ghost");
        if (mime->hasFormat(kAssetMimeType))
            present << QStringLiteral("texture");
        dragdrop::traceNote(QStringLiteral("dragEnter %1 doc=%2 payloads=[%3]")
                                .arg(sheetMode ? QStringLiteral("2d-canvas(paper)") : QStringLiteral("2d-canvas"),
                                     document ? QStringLiteral("yes") : QStringLiteral("NULL"),
                                     present.isEmpty() ? QStringLiteral("none \u2014 passed through")
                                                       : present.join(QLatin1Char(','))));
    }
    if (acceptDragOver(event, false))
        event->acceptProposedAction();
    else
        QWidget::dragEnterEvent(event);
}

bool Canvas2DView::acceptDragOver(QDropEvent *event, bool moving)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(kSymbolMimeType) && document) {
        buildSymbolDragGhost(QString::fromUtf8(mime->data(kSymbolMimeType)), event->position());
        return true;
    }
    if (mime->hasFormat(kLibraryPlaceMime)) {
        if (mime->hasFormat(kLibraryPreviewMime))
            buildPayloadDragGhost(mime->data(kLibraryPreviewMime), event->position());
        return true;
    }
    if (mime->hasFormat(kTitleBlockLayoutMime) && document)
        return true;
    // A texture is offered everywhere but lands only on a closed shape.
    return mime->hasFormat(kAssetMimeType)
           && (!moving || (document && fillableShapeAt(camera.screenToWorld(event->position()))));
}

void Canvas2DView::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptDragOver(event, true))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Canvas2DView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (dragGhostActive)
        clearDragGhost();
    QWidget::dragLeaveEvent(event);
}

// ---- Drop

void Canvas2DView::dropEvent(QDropEvent *event)
{
    if (dragGhostActive)
        clearDragGhost();
    const QMimeData *mime = event->mimeData();
    const QPointF world = camera.screenToWorld(event->position());

    if (mime->hasFormat(kSymbolMimeType) && document) {
        const QString id = QString::fromUtf8(mime->data(kSymbolMimeType)).trimmed();
        dragdrop::traceDrop(kDropSurface, QStringLiteral("symbol (kSymbolMimeType)"), world);
        Asset *asset = dropAssetOf(document, id);
        const QString archive = dropGdtfArchiveId(asset);
        if (asset && documentStore && !archive.isEmpty()) {
            event->acceptProposedAction();
            const QPointer<Asset> weakAsset = asset;
            const QPointer<Document> weakDocument = document;
            QTimer::singleShot(0, this, [this, weakAsset, weakDocument, world, id] {
                placeDroppedFixture(weakAsset, weakDocument, world, id);
            });
            return;
        }
        if (asset) {
            document->openTransaction(tr("Place Asset"));
            auto *actor = document->createObject<Actor>();
            actor->locationAttribute().set(world.x(), world.y(), 0.0);
            actor->assetDefLink().set(asset);
            document->commitTransaction();
            dragdrop::tracePlace(kDropSurface, QStringLiteral("symbol-actor"),
                                 archive.isEmpty() ? QString()
                                                   : QStringLiteral("WARNING: GDTF resource but no asset store \u2014 "
                                                                    "placed a flat Actor, not a fixture"));
            dragdrop::traceCreated(QStringLiteral("symbol-actor"), actor);
            reportObjectTypeFiltering(actor);
            event->acceptProposedAction();
            return;
        }
        const CanvasCommandServices &services = canvasCommandServices();
        DocumentAssetStore *store = documentStore ? &documentStore->assetStore() : nullptr;
        const QString extension = store && services.storedModelExtension ? services.storedModelExtension(store, id)
                                                                         : QString();
        if (!extension.isEmpty() && services.placeStoredModel
            && services.placeStoredModel(document, store, id, extension, world, QString(), 1.0)) {
            dragdrop::tracePlace(kDropSurface, QStringLiteral("3d-model-blob"), QStringLiteral("asset ") + id);
            event->acceptProposedAction();
            return;
        }
        dragdrop::traceReject(kDropSurface, QStringLiteral("symbol"),
                              QStringLiteral("symbol id ") + id
                                  + QStringLiteral(" does not resolve to a live Asset (objectById returned null / "
                                                   "wrong type)"));
        emit dropFailed(tr("Couldn't add the dragged item to the scene \u2014 it no longer refers to a valid asset in "
                           "this document. Try dragging it again from the Library."));
        event->ignore();
        return;
    }

    if (mime->hasFormat(kTitleBlockLayoutMime) && document) {
        if (!sheetMode) {
            dragdrop::traceReject(kDropSurface, QStringLiteral("title-block"), QStringLiteral("dropped outside Paperwork"));
            emit dropFailed(tr("Title blocks go on sheets \u2014 switch to Paperwork and drop it onto a sheet."));
            event->ignore();
            return;
        }
        QString source;
        QString item;
        if (!dropSplitPayload(mime->data(kTitleBlockLayoutMime), &source, &item)) {
            event->ignore();
            return;
        }
        dragdrop::traceNote(QStringLiteral("drop title-block layout \u2192 active sheet"));
        emit titleBlockLayoutDropRequested(source, item);
        event->acceptProposedAction();
        return;
    }

    if (mime->hasFormat(kLibraryPlaceMime)) {
        if (!document) {
            event->ignore();
            return;
        }
        const QByteArray payload = mime->data(kLibraryPlaceMime);
        QString source;
        QString item;
        if (!dropSplitPayload(payload, &source, &item)) {
            dragdrop::traceReject(kDropSurface, QStringLiteral("place"),
                                  QStringLiteral("malformed payload (no '\\n' separator): ") + QString::fromUtf8(payload));
            emit dropFailed(tr("Couldn't add the dragged library item to the scene \u2014 the drag data was malformed. "
                               "Try dragging it again from the Library."));
            event->ignore();
            return;
        }
        dragdrop::traceDrop(kDropSurface, QStringLiteral("place (kLibraryPlaceMime)"), world);
        dragdrop::tracePlace(kDropSurface, QStringLiteral("import-and-place"),
                             QStringLiteral("\u2192 LibraryPanel::placeItemAt (see panel logs)"));
        emit libraryItemPlaceRequested(source, item, world);
        event->acceptProposedAction();
        return;
    }

    if (mime->hasFormat(kAssetMimeType)) {
        if (!document) {
            dragdrop::traceReject(kDropSurface, QStringLiteral("texture"), QStringLiteral("no active document"));
            QWidget::dropEvent(event);
            return;
        }
        const QString id = QString::fromUtf8(mime->data(kAssetMimeType)).trimmed();
        dragdrop::traceDrop(kDropSurface, QStringLiteral("texture (kAssetMimeType)"), world);
        SceneObject2D *shape = fillableShapeAt(world);
        if (!shape || id.isEmpty()) {
            dragdrop::traceReject(kDropSurface, QStringLiteral("texture"),
                                  shape || id.isEmpty() ? QStringLiteral("empty asset id")
                                                        : QStringLiteral("no fillable closed 2D shape under the cursor"));
            event->ignore();
            return;
        }
        if (documentStore && !std::dynamic_pointer_cast<ImageAsset>(documentStore->assetStore().asset(id))) {
            dragdrop::traceReject(kDropSurface, QStringLiteral("texture"),
                                  QStringLiteral("asset ") + id
                                      + QStringLiteral(" is not an ImageAsset in the store (can't be used as a texture "
                                                       "fill)"));
            emit dropFailed(tr("Couldn't apply the dragged image as a fill \u2014 its image data is missing from this "
                               "document."));
            event->ignore();
            return;
        }
        document->openTransaction(tr("Apply Texture Fill"));
        shape->strokeFill().fillType.set(1);
        shape->strokeFill().fillTextureId.set(id);
        document->commitTransaction();
        dragdrop::tracePlace(kDropSurface, QStringLiteral("texture-fill"),
                             QStringLiteral("asset ") + id + QStringLiteral(" \u2192 object ") + shape->id().toString());
        event->acceptProposedAction();
        return;
    }
    QWidget::dropEvent(event);
}

void Canvas2DView::placeDroppedFixture(const QPointer<Asset> &asset, const QPointer<Document> &doc,
                                       const QPointF &world, const QString &id)
{
    if (!asset || !doc || doc != document || !documentStore)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto &place = canvasCommandServices().placeFixtureFromResource;
    document->openTransaction(tr("Place Fixture"));
    DocumentObject *device = place ? place(document, asset, world, &documentStore->assetStore()) : nullptr;
    document->commitTransaction();
    QGuiApplication::restoreOverrideCursor();
    if (device) {
        dragdrop::tracePlace(kDropSurface, QStringLiteral("gdtf-fixture"), QStringLiteral("resource ") + id);
    } else {
        dragdrop::traceReject(kDropSurface, QStringLiteral("gdtf-fixture"),
                              QStringLiteral("placeFixtureFromResource returned null (missing/invalid .gdtf archive "
                                             "blob, or buildFixtureInDocument failed) \u2014 NOTHING placed"));
        emit dropFailed(tr("Couldn't add the fixture \"%1\" to the scene \u2014 its source data is missing. This can "
                           "happen if the fixture's file was removed by Purge Unused; undo the purge, or re-import the "
                           "fixture from the Library.")
                            .arg(asset->nameAttribute().get()));
    }
    dragdrop::traceCreated(QStringLiteral("gdtf-fixture"), device);
    if (device)
        reportObjectTypeFiltering(device);
}

} // namespace Vorn
