// Releasing QRhi resources: outside a frame a released buffer is gone at
// once; inside a frame it stays alive until the frame ends, so that an upload
// queued into it earlier in the frame still lands in live memory when the
// frame's batch runs (deleting it at once made the batch write into freed
// memory); a resource left over after its QRhi went away is deleted at once.

#include "GpuTestSupport.h"

#include "render2d/RhiObjectRelease.h"

#include <QtGui/private/qrhi_p_p.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The QRhi's own record of its live resources (a resource leaves it when it
// is destroyed); read through the resource's protected back pointer.
struct RhiObjectReleaseLiveSet : QRhiResource
{
    static bool live(const QRhiResource *owner, const QRhiResource *resource)
    {
        const QRhiImplementation *rhi = owner->*(&RhiObjectReleaseLiveSet::m_rhi);
        return rhi && rhi->activeResources().contains(const_cast<QRhiResource *>(resource));
    }
};

QRhiBuffer *rhiObjectReleaseBuffer(QRhi *rhi)
{
    QRhiBuffer *buffer = rhi->newBuffer(QRhiBuffer::Static, QRhiBuffer::VertexBuffer, 64);
    return buffer->create() ? buffer : nullptr;
}

TEST(RhiObjectRelease, OutsideAFrameAtOnceInsideAFrameAtItsEnd)
{
    GpuTest::Target target;
    ASSERT_TRUE(target.makeNull());
    QRhi *rhi = target.rhi.get();
    // A buffer that stays, to reach the QRhi's live set.
    QRhiBuffer *keeper = rhiObjectReleaseBuffer(rhi);
    ASSERT_NE(keeper, nullptr);

    QRhiBuffer *outside = rhiObjectReleaseBuffer(rhi);
    ASSERT_NE(outside, nullptr);
    const QRhiBuffer *outsideSeen = outside;
    Vorn::releaseRhiObject(outside);
    EXPECT_EQ(outside, nullptr);
    EXPECT_FALSE(RhiObjectReleaseLiveSet::live(keeper, outsideSeen));

    // Inside a frame: an upload is queued into the buffer, the buffer is
    // released (as when the frame replaces it), and only then does the batch
    // run. The Null backend copies the upload into the buffer's memory.
    QRhiBuffer *inside = rhiObjectReleaseBuffer(rhi);
    ASSERT_NE(inside, nullptr);
    const QRhiBuffer *insideSeen = inside;
    QRhiCommandBuffer *cb = nullptr;
    ASSERT_EQ(rhi->beginOffscreenFrame(&cb), QRhi::FrameOpSuccess);
    QRhiResourceUpdateBatch *updates = rhi->nextResourceUpdateBatch();
    const QByteArray bytes(64, '\x5a');
    updates->uploadStaticBuffer(inside, bytes.constData());
    Vorn::releaseRhiObject(inside);
    EXPECT_EQ(inside, nullptr);
    EXPECT_TRUE(RhiObjectReleaseLiveSet::live(keeper, insideSeen));
    cb->resourceUpdate(updates);
    EXPECT_TRUE(RhiObjectReleaseLiveSet::live(keeper, insideSeen));
    ASSERT_EQ(rhi->endOffscreenFrame(), QRhi::FrameOpSuccess);
    EXPECT_FALSE(RhiObjectReleaseLiveSet::live(keeper, insideSeen));

    delete keeper;
}

TEST(RhiObjectRelease, ResourceLeftOverByItsQRhiIsDeletedAtOnce)
{
    ASSERT_TRUE(GpuTest::guiApp());
    QRhiNullInitParams params;
    std::unique_ptr<QRhi> rhi(QRhi::create(QRhi::Null, &params));
    ASSERT_TRUE(rhi);
    QRhiBuffer *leftover = rhiObjectReleaseBuffer(rhi.get());
    ASSERT_NE(leftover, nullptr);
    rhi.reset();
    // The resource has no QRhi to defer to any more (the QRhi's own deferred
    // release would dereference the missing one).
    Vorn::releaseRhiObject(leftover);
    EXPECT_EQ(leftover, nullptr);
}

} // namespace
