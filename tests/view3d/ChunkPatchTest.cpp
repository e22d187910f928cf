// A move after a frame has been drawn: the moved shape is written over its
// place in the chunk the frame drew from, in the very bytes the frame was
// given (no copy of the chunk is made), and the next frame shows the shape
// at its new place and nothing at its old one.

#include "Viewport3DTestSupport.h"

#include "view3d/scene/SceneGeometry3D.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class ChunkPatch : public Viewport3DFixture
{
};

TEST_F(ChunkPatch, AMoveAfterAFrameWritesTheDrawnChunkWithoutCopyingIt)
{
    for (int i = 0; i < 40; ++i)
        filledRectangle(QRectF(-60000 + (i % 10) * 12000, -40000 + (i / 10) * 12000, 8000, 6000), 0xff808080);
    RectangleObject *red = filledRectangle(QRectF(-4000, 20000, 8000, 6000), 0xffd02020);
    rebuild();
    const CameraProjection camera = setCamera(0.0, -90.0, 200000.0, {0, 0, 0}, true);
    const QColor redInk(0xd0, 0x20, 0x20);
    const QPointF oldCentre = camera.project({0, 23000, 0});
    const QPointF newCentre = camera.project({30000, 23000, 0});
    QImage frame = grab();
    ASSERT_TRUE(colourAround(frame, oldCentre, redInk, 40)) << "the frame draws the red rectangle";
    ASSERT_FALSE(colourAround(frame, newCentre, redInk, 40));

    // The bytes the frame was handed.
    std::vector<const char *> drawn;
    for (int k = 0; k < Viewport3D::kChunkCount; ++k) {
        for (int bucket = 0; bucket < 4; ++bucket)
            drawn.push_back(viewport->chunkItem(bucket, k)->vertexBytes().constData());
    }
    document->openTransaction(QStringLiteral("Move"));
    red->locationAttribute().set(red->locationAttribute().get() + glm::dvec3(30000.0, 0.0, 0.0));
    document->commitTransaction();
    viewport->rebuildNow();
    EXPECT_EQ(viewport->patchedLastPass(), 1) << "the rectangle is written over its place";
    EXPECT_EQ(viewport->chunksRebuiltLastPass(), 0);
    size_t i = 0;
    for (int k = 0; k < Viewport3D::kChunkCount; ++k) {
        for (int bucket = 0; bucket < 4; ++bucket, ++i)
            EXPECT_EQ(viewport->chunkItem(bucket, k)->vertexBytes().constData(), drawn[i])
                << "chunk " << k << " bucket " << bucket << " was copied";
    }

    frame = grab();
    EXPECT_TRUE(colourAround(frame, newCentre, redInk, 40)) << "the next frame shows the moved rectangle";
    EXPECT_FALSE(colourAround(frame, oldCentre, redInk, 40)) << "and nothing of it where it was";

    // And back by undo, again over the drawn bytes.
    document->undo();
    viewport->rebuildNow();
    frame = grab();
    EXPECT_TRUE(colourAround(frame, oldCentre, redInk, 40));
    EXPECT_FALSE(colourAround(frame, newCentre, redInk, 40));
}

} // namespace
