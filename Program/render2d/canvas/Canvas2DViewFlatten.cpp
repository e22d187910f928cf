#include "render2d/canvas/Canvas2DView.h"

#include "scene/data/Document.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneObject2D.h"
#include "store/DocumentStore.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cmath>

namespace Vorn {

namespace {

// 500 pixels per inch at 0.1 mm per scene unit.
constexpr double kFlattenPixelsPerUnit = 1.9685039370078745;
constexpr int kFlattenMaxSide = 4096;

} // namespace

QSize Canvas2DView::flattenPixelSize(const QSizeF &bounds)
{
    double w = bounds.width() * kFlattenPixelsPerUnit;
    double h = bounds.height() * kFlattenPixelsPerUnit;
    if (w > kFlattenMaxSide || h > kFlattenMaxSide) {
        const double s = std::min(kFlattenMaxSide / w, kFlattenMaxSide / h);
        w *= s;
        h *= s;
    }
    return QSize(std::clamp(int(std::ceil(w)), 1, kFlattenMaxSide), std::clamp(int(std::ceil(h)), 1, kFlattenMaxSide));
}

void Canvas2DView::flattenSelectionToImage()
{
    const QList<DocumentObject *> selection = selectedObjects();
    auto *source = selection.size() == 1 ? qobject_cast<SceneObject2D *>(selection.first()) : nullptr;
    if (!document || !documentStore || !source)
        return;
    const Renderable2D *own = renderer.getRenderable(source->id(), false);
    if (!own || !(own->bounds.width() > 0.0) || !(own->bounds.height() > 0.0))
        return;
    const QRectF bounds = own->bounds;
    const QSize size = flattenPixelSize(bounds.size());

    QList<Renderable2D *> hidden;
    for (const UniqueId &id : renderer.spatialIndex().queryRect(bounds)) {
        Renderable2D *r = id == source->id() ? nullptr : renderer.getRenderable(id, false);
        if (r && r->visible) {
            r->visible = false;
            hidden.append(r);
        }
    }
    // The image keeps the object's own colours, not those a dark ground shows.
    const bool dark = renderer.darkGround;
    if (dark)
        restyleForGround({source->id()}, false);
    const QImage image = renderer.renderToImage(bounds, size, Qt::transparent);
    if (dark)
        restyleForGround({source->id()}, true);
    for (Renderable2D *r : std::as_const(hidden))
        r->visible = true;

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString imageId =
        documentStore->assetStore().storeImageData(png, source->label() + QStringLiteral(" (flattened)"));
    if (imageId.isEmpty()) {
        scheduleRepaint();
        return;
    }
    document->openTransaction(tr("Flatten to Image"));
    auto *flat = document->createObject<RectangleObject>(source->designLayerLink().target());
    flat->locationAttribute().set(bounds.center().x(), bounds.center().y(), source->locationAttribute().get().z);
    flat->corner1Attribute().set(-bounds.width() / 2.0, -bounds.height() / 2.0, 0.0);
    flat->corner2Attribute().set(bounds.width() / 2.0, bounds.height() / 2.0, 0.0);
    flat->strokeFill().fillType.set(1);
    flat->strokeFill().fillTextureId.set(imageId);
    flat->strokeFill().strokeWidth.set(0.0);
    document->removeObject(source->id());
    document->commitTransaction();
    if (viewProviderFor(flat))
        setSelectedObjects({flat});
    scheduleRepaint();
}

QImage Canvas2DView::renderRegionToImage(const QRectF &world, const QSize &pixels, const QColor &background)
{
    if (!chromeSuppressed || !(world.width() > 0.0) || !(world.height() > 0.0) || pixels.width() <= 0
        || pixels.height() <= 0)
        return QImage();
    setAttribute(Qt::WA_DontShowOnScreen);
    const double ratio = std::max(devicePixelRatioF(), 1.0);
    resize(std::max(1, int(std::lround(pixels.width() / ratio))), std::max(1, int(std::lround(pixels.height() / ratio))));
    syncCameraViewport();
    camera.rotation = 0.0;
    if (isHidden())
        show();
    camera.fitRect(world, 0.0);
    backgroundColour = background;
    // The picture's own background is its ground: black and white inks trade
    // places on a dark one, as the design canvas shows them, and are drawn as
    // stored on a light or transparent one (sheets, viewports, exports).
    const bool wasDark = renderer.darkGround;
    const bool dark = background.isValid() && background.alpha() > 0 && background.lightnessF() < 0.5;
    if (dark != wasDark) {
        renderer.darkGround = dark;
        applyPaperModeToProviders();
    }
    // The hidden view is never exposed, so it never gets a swap chain to read
    // back: the frame is painted by the renderer's software path instead,
    // from the same renderables and in the same stacking order.
    const QRectF shown = camera.visibleWorldRect();
    QImage image;
    for (int pass = 0; pass < 2 && image.isNull(); ++pass) {
        renderer.buildCpuGeometry(camera.zoom, shown);
        image = renderer.renderToImage(shown, pixels, background);
        if (image.isNull()) {
            scheduleRepaint();
            QCoreApplication::processEvents();
        }
    }
    if (dark != wasDark) {
        renderer.darkGround = wasDark;
        applyPaperModeToProviders();
    }
    if (image.isNull())
        return image;
    if (image.size() != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied).convertToFormat(QImage::Format_RGBA8888);
    image.setDevicePixelRatio(1.0);
    return image;
}

} // namespace Vorn
