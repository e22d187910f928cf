// Drops on the real 3D window: a document symbol lands where the pointer
// meets the ground or the top of a solid, in one "Place Asset" step that
// undo takes back; an item of another library source is handed on with its
// source and item ids; an id that names nothing, a fixture whose archive
// cannot be read and a malformed payload fail as the user is told (or not).

#include "Viewport3DTestSupport.h"

#include "store/DocumentStore.h"

#include <QMimeData>
#include <QTemporaryDir>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class Drop : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped())
            return;
        boxSolid({30000, 0, 2500}, {10000, 10000, 5000}, 0xff20c020);
        rebuild();
        camera = setCamera(0.0, -90.0, 120000.0, {0, 0, 0}, true);
        VORN_ASSERT_SOON(!grab().isNull());
    }

    // drop: a drag that enters, moves over and drops at the world point
    // (seen from above), carrying one payload.
    void drop(const glm::dvec3 &at, const QString &mime, const QString &text)
    {
        QWindow *window = viewport->quickViewWindow();
        QMimeData data;
        data.setData(mime, text.toUtf8());
        const QPointF pixel = camera.project(at);
        QDragEnterEvent enter(pixel.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(pixel.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        QDropEvent dropped(pixel, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &dropped);
    }

    Actor *onlyActor() const
    {
        Actor *found = nullptr;
        int count = 0;
        for (const auto &owned : document->objects()) {
            if (auto *actor = qobject_cast<Actor *>(owned.get())) {
                found = actor;
                ++count;
            }
        }
        return count == 1 ? found : nullptr;
    }

    Asset *asset(const QString &name)
    {
        document->openTransaction(QStringLiteral("Add Asset"));
        auto *made = document->createObject<Asset>();
        made->nameAttribute().set(name);
        document->commitTransaction();
        return made;
    }

    CameraProjection camera;
};

TEST_F(Drop, ASymbolLandsOnTheGroundOrOnASolidAsOneUndoStep)
{
    Asset *chair = asset(QStringLiteral("Chair"));
    const QString symbol = QStringLiteral("application/x-vorn-symbol-id");
    drop({-20000, 10000, 0}, symbol, chair->id().toString());
    Actor *actor = onlyActor();
    ASSERT_TRUE(actor);
    EXPECT_EQ(actor->assetDefLink().target(), chair);
    const double tolerance = 0.828 * 120000.0 / 480.0; // a pixel
    EXPECT_NEAR(actor->locationAttribute().get().x, -20000.0, tolerance);
    EXPECT_NEAR(actor->locationAttribute().get().y, 10000.0, tolerance);
    EXPECT_NEAR(actor->locationAttribute().get().z, 0.0, 1e-3);
    EXPECT_EQ(document->undoText(), QStringLiteral("Place Asset"));
    document->undo();
    EXPECT_FALSE(onlyActor());

    drop({30000, 0, 5000}, symbol, QStringLiteral("{") + chair->id().toString() + QStringLiteral("}"));
    actor = onlyActor();
    ASSERT_TRUE(actor);
    EXPECT_NEAR(actor->locationAttribute().get().z, 5000.0, 10.0) << "on the top of the solid";
}

TEST_F(Drop, LibraryItemsAreHandedOnAndBadDropsFail)
{
    QSignalSpy requested(viewport.get(), &Viewport3D::libraryItemPlaceRequested);
    QSignalSpy failed(viewport.get(), &Viewport3D::dropFailed);
    const QString place = QStringLiteral("application/x-vorn-library-place");
    drop({-10000, -10000, 0}, place, QStringLiteral("user\nitem-42\nnote"));
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested[0][0].toString(), QStringLiteral("user"));
    EXPECT_EQ(requested[0][1].toString(), QStringLiteral("item-42\nnote"));
    EXPECT_NEAR(requested[0][2].toPointF().x(), -10000.0, 300.0);
    for (const QString &malformed : {QStringLiteral("\nitem"), QStringLiteral("no-separator")})
        drop({0, 0, 0}, place, malformed);
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(failed.count(), 0) << "malformed library payloads fail silently";

    const int before = int(document->objects().size());
    drop({0, 0, 0}, QStringLiteral("application/x-vorn-symbol-id"), QStringLiteral("not-an-asset"));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed[0][0].toString().startsWith(QStringLiteral("Couldn't add the dragged item")));
    EXPECT_EQ(int(document->objects().size()), before);

    // A fixture asset whose archive cannot be read: nothing until the event
    // loop turns, then the message naming it and no undo step.
    QTemporaryDir folder;
    DocumentStore store;
    ASSERT_TRUE(store.open(folder.filePath(QStringLiteral("drop.VORN"))));
    viewport->setDocumentStore(&store);
    Asset *fixture = asset(QStringLiteral("Spot 700"));
    document->openTransaction(QStringLiteral("Archive"));
    fixture->gdtfArchiveIdAttribute().set(QStringLiteral("missing-archive"));
    document->commitTransaction();
    const QString undoBefore = document->undoText();
    drop({0, 0, 0}, QStringLiteral("application/x-vorn-symbol-id"), fixture->id().toString());
    EXPECT_EQ(failed.count(), 1) << "not yet";
    VORN_ASSERT_SOON(failed.count() == 2);
    EXPECT_TRUE(failed[1][0].toString().contains(QStringLiteral("\"Spot 700\"")));
    EXPECT_EQ(document->undoText(), undoBefore);
    EXPECT_EQ(int(document->objects().size()), before + 1);
    viewport->setDocumentStore(nullptr);
}

} // namespace
