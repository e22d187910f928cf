// Overlays and view services on a real canvas: gradient handles are drawn and
// dragged as one "Edit Gradient Fill" step; the numbering route and the
// duplicate-array ghosts show on screen; the preview channels only announce
// real changes; the snap settings overlay sits at its place and hover over it
// still reaches the canvas; flattening turns a shape into an image-filled
// rectangle at 500 pixels per inch; only the hidden render view renders
// regions; an asset is edited in place through its instance's placement.

#include "CanvasWindowFixture.h"

#include "render2d/FillGradient.h"
#include "render2d/canvas/AlignDistributePreview.h"
#include "render2d/canvas/DuplicateArrayPreview.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"
#include "ui/kit/ThemeManager.h"

#include <QSignalSpy>

namespace {

using namespace Vorn;
using CanvasWindowOverlay = Vorn::CanvasWindowTesting::CanvasWindowFixture;

TEST(CanvasPreviewChannels, AnnounceOnlyRealChanges)
{
    Document a;
    Document b;
    DuplicateArrayPreview *copies = DuplicateArrayPreview::instance();
    QSignalSpy copiesChanged(copies, &DuplicateArrayPreview::changed);
    const UniqueId id = UniqueId::create();
    const QList<DuplicateArrayPreview::Entry> entries{{id, QTransform::fromTranslate(10, 0), 0.0}};
    copies->setPreview(&a, entries);
    copies->setPreview(&a, entries);
    EXPECT_EQ(copiesChanged.size(), 1);
    copies->setPreview(&a, {{id, QTransform::fromTranslate(10, 0), 1e-9}});
    EXPECT_EQ(copiesChanged.size(), 2) << "a change of height counts";
    copies->clear();
    copies->clear();
    EXPECT_EQ(copiesChanged.size(), 3) << "clearing an empty preview says nothing";

    AlignDistributePreview *align = AlignDistributePreview::instance();
    QSignalSpy alignChanged(align, &AlignDistributePreview::changed);
    const QHash<UniqueId, glm::dvec3> planned{{id, glm::dvec3(1, 2, 3)}};
    align->setPreview(&a, planned);
    align->setPreview(&a, QHash<UniqueId, glm::dvec3>{{id, glm::dvec3(1, 2, 3)}});
    EXPECT_EQ(alignChanged.size(), 1);
    align->setPreview(&b, planned);
    EXPECT_EQ(alignChanged.size(), 2) << "the same positions for another document";
    align->clear();
}

TEST_F(CanvasWindowOverlay, GradientHandlesRouteAndGhosts)
{
    view->gridVisible = false;
    RectangleObject *shape = rectangle(QRectF(-200, -50, 100, 100), qRgb(200, 200, 200));
    document.openTransaction(QStringLiteral("Gradient"));
    shape->strokeFill().fillType.set(2);
    shape->strokeFill().fillGradient.set(fillGradientToJson(FillGradient::twoColour(Qt::red, Qt::blue)));
    document.commitTransaction();
    click(QPointF(-150, 0));
    ASSERT_EQ(selection(), QList<UniqueId>{shape->id()});
    // The end handle sits at the right edge's middle; drag it to the top right corner.
    ASSERT_EQ(view->gradientHandleAt(QPointF(-100, 0)), 1);
    drag(QPointF(-100, 0), QPointF(-100, -50));
    const FillGradient edited = fillGradientFromJson(shape->strokeFill().fillGradient.get());
    EXPECT_NEAR(edited.end.x(), 1.0, 0.02);
    EXPECT_NEAR(edited.end.y(), 0.0, 0.02);
    EXPECT_EQ(document.undoText(), QStringLiteral("Edit Gradient Fill"));

    RectangleObject *other = rectangle(QRectF(100, -50, 100, 100), qRgb(30, 30, 220));
    view->setNumberingPreview({shape, other});
    const QImage routed = grab();
    const QColor route = routed.pixelColor(pixel(QPointF(0, 0)));
    EXPECT_TRUE(route.red() > 200 && route.green() < 130 && route.blue() > 160) << "the numbering route";
    view->setNumberingPreview({});

    DuplicateArrayPreview::instance()->setPreview(&document, {{other->id(), QTransform::fromTranslate(0, 150), 0.0}});
    const QImage ghost = grab();
    EXPECT_FALSE(isBackground(ghost.pixelColor(pixel(QPointF(150, 150))))) << "the ghost of the copy";
    DuplicateArrayPreview::instance()->clear();
    EXPECT_TRUE(isBackground(grab().pixelColor(pixel(QPointF(150, 150)))));
}

TEST_F(CanvasWindowOverlay, SnapOverlayPlacementAndHoverForwarding)
{
    QWidget overlay(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    overlay.resize(200, 60);
    overlay.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
    view->setSnapSettingsOverlay(&overlay, nullptr);
    const QPoint corner = view->mapToGlobal(QPoint(view->width(), 0));
    EXPECT_EQ(overlay.pos(), QPoint(corner.x() - overlay.width() - 12, corner.y() + 112));
    // The pointer moves by a warp whose motion comes back from the X server
    // later; a warp to where the pointer already is sends none.
    QCursor::setPos(overlay.mapToGlobal(QPoint(5, 5)));
    view->cursorInside = false;
    QTest::mouseMove(&overlay, QPoint(20, 20));
    const QPoint expected = view->mapFromGlobal(overlay.mapToGlobal(QPoint(20, 20)));
    VORN_EXPECT_SOON(view->cursorInside && view->lastCursorPixel.toPoint() == expected)
        << "hover over the overlay reaches the canvas";
    view->setSnapSettingsOverlay(nullptr, nullptr);
}

TEST_F(CanvasWindowOverlay, FlattenRegionRenderAndAssetEditInPlace)
{
    DocumentStore store;
    view->setDocumentStore(&store);
    RectangleObject *shape = rectangle(QRectF(-100, -50, 200, 100), qRgb(220, 30, 30));
    EXPECT_EQ(Canvas2DView::flattenPixelSize(QSizeF(2000, 1000)), QSize(3938, 1969));
    EXPECT_EQ(Canvas2DView::flattenPixelSize(QSizeF(10000, 2000)), QSize(4096, 820));
    const UniqueId shapeId = shape->id();
    click(QPointF(0, 0));
    view->flattenSelectionToImage();
    EXPECT_EQ(document.findObject(shapeId), nullptr);
    EXPECT_EQ(document.undoText(), QStringLiteral("Flatten to Image"));
    ASSERT_EQ(view->selectedIds.size(), 1);
    auto *flat = qobject_cast<RectangleObject *>(document.findObject(*view->selectedIds.cbegin()));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->strokeFill().fillType.get(), 1);
    auto image = std::dynamic_pointer_cast<ImageAsset>(store.assetStore().asset(flat->strokeFill().fillTextureId.get()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 394); // 200 x 1.9685, rounded up
    document.undo();
    EXPECT_NE(document.findObject(shapeId), nullptr);
    view->setDocumentStore(nullptr);

    EXPECT_TRUE(view->renderRegionToImage(QRectF(-50, -50, 100, 100), QSize(64, 64), Qt::white).isNull())
        << "only the hidden render view renders regions";
    Canvas2DView host;
    host.chromeSuppressed = true;
    host.setDocument(&document);
    host.setCanvas(model);
    const QImage region = host.renderRegionToImage(QRectF(-50, -25, 100, 50), QSize(100, 50), Qt::white);
    ASSERT_EQ(region.size(), QSize(100, 50));
    EXPECT_TRUE(isRed(region.pixelColor(50, 25)));

    // An asset edited in place: its parts drawn through the instance's placement.
    document.openTransaction(QStringLiteral("Asset"));
    auto *asset = document.createObject<Asset>();
    document.commitTransaction();
    RectangleObject *part = rectangle(QRectF(-10, -10, 20, 20), qRgb(30, 200, 30));
    document.openTransaction(QStringLiteral("Into Asset"));
    model->removeChild(part);
    asset->childObjectsAttribute().append(part);
    part->parentAssetLink().set(asset);
    auto *actor = document.createObject<Actor>();
    actor->assetDefLink().set(asset);
    actor->locationAttribute().set(150.0, 100.0, 0.0);
    document.commitTransaction();
    QSignalSpy editRequested(view.get(), &Canvas2DView::editAssetRequested);
    QTest::mouseDClick(window, Qt::LeftButton, {}, pixel(QPointF(150, 100)));
    EXPECT_EQ(editRequested.size(), 1) << "at the top level the asset editor is asked for";
    view->enterAssetEditForSelection(asset);
    ASSERT_EQ(view->editedAsset(), asset);
    EXPECT_TRUE(view->providers.contains(part->id()));
    const Renderable2D *drawn = view->renderer.getRenderable(part->id(), false);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(drawn->bounds.center().x(), 150.0, 1.5);
    EXPECT_NEAR(drawn->bounds.center().y(), 100.0, 1.5);
    view->finishEditing();
    EXPECT_FALSE(view->providers.contains(part->id())) << "the parts' providers go with the edit";
}

} // namespace

// Over the Dark theme's design canvas black and white are shown swapped; what
// the view makes to keep (a flattened image, an object's thumbnail) keeps the
// object's own colours: a white fill stays white.
TEST_F(CanvasWindowOverlay, KeptPicturesHoldStoredColoursOnADarkGround)
{
    ThemeManager *theme = ThemeManager::instance();
    const std::string_view before(theme->palette.name.data(), size_t(theme->palette.name.size()));
    theme->setTheme("Dark");
    DocumentStore store;
    view->setDocumentStore(&store);
    RectangleObject *shape = rectangle(QRectF(-100, -50, 200, 100), qRgb(255, 255, 255));
    const QImage thumbnail = view->renderObjectThumbnail(shape, 64);
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_GT(thumbnail.pixelColor(32, 32).lightness(), 240) << "the thumbnail's fill";

    click(QPointF(0, 0));
    view->flattenSelectionToImage();
    ASSERT_EQ(view->selectedIds.size(), 1);
    auto *flat = qobject_cast<RectangleObject *>(document.findObject(*view->selectedIds.cbegin()));
    ASSERT_NE(flat, nullptr);
    auto image = std::dynamic_pointer_cast<ImageAsset>(store.assetStore().asset(flat->strokeFill().fillTextureId.get()));
    ASSERT_TRUE(image);
    const QImage stored = QImage::fromData(image->data());
    ASSERT_FALSE(stored.isNull());
    EXPECT_GT(stored.pixelColor(stored.width() / 2, stored.height() / 2).lightness(), 240) << "the flattened fill";
    view->setDocumentStore(nullptr);
    theme->setTheme(before);
}
