// Drops onto a real canvas through the window system's drag and drop: a
// document symbol shows its outline ghost while dragged and is placed as an
// actor at the drop point in one "Place Asset" step; a library item and a
// title-block layout are handed on by signal; an image becomes the texture
// fill of the closed shape under the cursor; every refused kind gives its
// message and changes nothing.

#include "CanvasWindowFixture.h"

#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "store/DocumentStore.h"

#include <QMimeData>
#include <QSignalSpy>
#include <qpa/qplatformdrag.h>

namespace {

using namespace Vorn;

class CanvasWindowDrop : public Vorn::CanvasWindowTesting::CanvasWindowFixture
{
protected:
    // drop: enters, moves over and drops at `at`; answers whether the drop was taken.
    bool drop(const QString &format, const QByteArray &payload, const QPointF &at)
    {
        QMimeData mime;
        mime.setData(format, payload);
        const QPoint p = pixel(at);
        QWindowSystemInterface::handleDrag(window, &mime, p - QPoint(5, 5), Qt::CopyAction, Qt::LeftButton, {});
        QWindowSystemInterface::handleDrag(window, &mime, p, Qt::CopyAction, Qt::LeftButton, {});
        ghostSeen = view->dragGhostActive && !view->dragGhostShapes.isEmpty();
        const QPlatformDropQtResponse response =
            QWindowSystemInterface::handleDrop(window, &mime, p, Qt::CopyAction, Qt::LeftButton, {});
        QCoreApplication::processEvents();
        return response.isAccepted();
    }
    Asset *symbol()
    {
        document.openTransaction(QStringLiteral("Symbol"));
        auto *asset = document.createObject<Asset>();
        asset->nameAttribute().set(QStringLiteral("Box"));
        document.commitTransaction();
        RectangleObject *part = rectangle(QRectF(-10, -10, 20, 20), qRgb(10, 200, 10));
        document.openTransaction(QStringLiteral("Into Symbol"));
        model->removeChild(part);
        asset->childObjectsAttribute().append(part);
        part->parentAssetLink().set(asset);
        document.commitTransaction();
        return asset;
    }
    bool ghostSeen = false;
};

TEST_F(CanvasWindowDrop, SymbolShowsItsGhostAndLandsAtTheDropPoint)
{
    Asset *asset = symbol();
    QSignalSpy failed(view.get(), &Canvas2DView::dropFailed);
    ASSERT_TRUE(drop(QStringLiteral("application/x-vorn-symbol-id"), asset->id().toString().toUtf8(), QPointF(120, 60)));
    EXPECT_TRUE(ghostSeen) << "the outline followed the cursor";
    EXPECT_FALSE(view->dragGhostActive) << "the drop cleared the ghost";
    Actor *actor = nullptr;
    for (const auto &object : document.objects()) {
        if (auto *a = qobject_cast<Actor *>(object.get()))
            actor = a;
    }
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->assetDefLink().target(), asset);
    EXPECT_NEAR(actor->locationAttribute().get().x, 120.0, 1.0);
    EXPECT_NEAR(actor->locationAttribute().get().y, 60.0, 1.0);
    EXPECT_EQ(actor->designLayerLink().target(), layer) << "model space gives the active layer";
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Asset"));
    EXPECT_TRUE(failed.isEmpty());
    const QImage shot = grab();
    EXPECT_FALSE(isBackground(shot.pixelColor(pixel(QPointF(120, 60))))) << "the placed symbol is drawn";
}

TEST_F(CanvasWindowDrop, EachKindLandsOrSaysWhy)
{
    RectangleObject *target = rectangle(QRectF(-200, -50, 80, 80), qRgb(200, 200, 200));
    QSignalSpy failed(view.get(), &Canvas2DView::dropFailed);
    QSignalSpy place(view.get(), &Canvas2DView::libraryItemPlaceRequested);
    QSignalSpy titleBlock(view.get(), &Canvas2DView::titleBlockLayoutDropRequested);

    struct Case
    {
        const char *format;
        QByteArray payload;
        QPointF at;
        bool sheet;
        bool accepted;
        QString message;
    };
    const Case cases[] = {
        {"application/x-vorn-symbol-id", UniqueId::create().toString().toUtf8(), QPointF(0, 0), false, false,
         QStringLiteral("Couldn't add the dragged item to the scene \u2014 it no longer refers to a valid asset in this "
                        "document. Try dragging it again from the Library.")},
        {"application/x-vorn-library-place", "cloud\nitem-42", QPointF(30, 40), false, true, QString()},
        {"application/x-vorn-library-place", "\nitem-42", QPointF(30, 40), false, false,
         QStringLiteral("Couldn't add the dragged library item to the scene \u2014 the drag data was malformed. Try "
                        "dragging it again from the Library.")},
        {"application/x-vorn-title-block-layout", "user\nlayout-1", QPointF(0, 0), false, false,
         QStringLiteral("Title blocks go on sheets \u2014 switch to Paperwork and drop it onto a sheet.")},
        {"application/x-vorn-title-block-layout", "user\nlayout-1", QPointF(0, 0), true, true, QString()},
        {"application/x-vorn-title-block-layout", "\nlayout-1", QPointF(0, 0), true, false, QString()},
        {"application/x-vorn-asset-id", "image-7", QPointF(100, 100), false, false, QString()},
        {"application/x-vorn-asset-id", "image-7", QPointF(-160, -10), false, true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.format), QString::fromUtf8(c.payload)).toStdString());
        failed.clear();
        view->setSheetMode(c.sheet);
        EXPECT_EQ(drop(QLatin1String(c.format), c.payload, c.at), c.accepted);
        EXPECT_EQ(failed.isEmpty() ? QString() : failed.first().first().toString(), c.message);
    }
    view->setSheetMode(false);
    ASSERT_EQ(place.size(), 1);
    EXPECT_EQ(place.first().at(0).toString(), QStringLiteral("cloud"));
    EXPECT_EQ(place.first().at(1).toString(), QStringLiteral("item-42"));
    EXPECT_NEAR(place.first().at(2).toPointF().x(), 30.0, 1.0);
    ASSERT_EQ(titleBlock.size(), 1);
    EXPECT_EQ(titleBlock.first().at(1).toString(), QStringLiteral("layout-1"));
    EXPECT_EQ(target->strokeFill().fillType.get(), 1);
    EXPECT_EQ(target->strokeFill().fillTextureId.get(), QStringLiteral("image-7"));
    EXPECT_EQ(document.undoText(), QStringLiteral("Apply Texture Fill"));

    // With a project file behind the canvas the image must be one of its images.
    DocumentStore store;
    view->setDocumentStore(&store);
    failed.clear();
    EXPECT_FALSE(drop(QStringLiteral("application/x-vorn-asset-id"), "image-8", QPointF(-160, -10)));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().first().toString(),
              QStringLiteral("Couldn't apply the dragged image as a fill \u2014 its image data is missing from this "
                             "document."));
    EXPECT_EQ(target->strokeFill().fillTextureId.get(), QStringLiteral("image-7"));
    view->setDocumentStore(nullptr);
}

} // namespace
