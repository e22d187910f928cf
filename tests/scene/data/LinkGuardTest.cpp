// Invariants checked here:
// - Links set on many threads at once, with their holds taken in bulk (a load's
//   batches), leave each guard counting exactly the links that name its object:
//   nothing taken in advance is lost or kept once the batches end, however many
//   objects the links name (more than a thread keeps stocks for, too).
// - Every link reads its object while it lives and null once it is destroyed,
//   and the links can be dropped after that.

#include "scene/data/LinkGuard.h"

#include "TestObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace Vorn {
namespace {

using Testing::TestItem;

// The holds on object's guard, apart from the one taken to read them.
qint64 linkGuardHolds(DocumentObject *object)
{
    LinkGuard *guard = LinkGuard::take(object);
    const qint64 holds = guard->holds() - 1;
    guard->release();
    return holds;
}

TEST(LinkGuardTest, LinksSetOnManyThreadsInBatchesCountEachHoldOnce)
{
    Testing::registerTestTypes();
    constexpr int kThreads = 8;
    constexpr int kLinksPerThread = 20000;
    for (const int objectCount : {1, 3, 6}) {
        SCOPED_TRACE(objectCount);
        std::vector<std::unique_ptr<TestItem>> objects;
        for (int i = 0; i < objectCount; ++i)
            objects.push_back(std::make_unique<TestItem>());
        std::vector<std::vector<LinkTarget>> links(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                const LinkGuard::Batch bulk;
                const LinkGuard::Batch nested;
                links[size_t(t)].reserve(kLinksPerThread);
                for (int i = 0; i < kLinksPerThread; ++i)
                    links[size_t(t)].emplace_back(objects[size_t((i + t) % objectCount)].get());
            });
        }
        for (std::thread &thread : threads)
            thread.join();

        qint64 expected = 0;
        for (int i = 0; i < objectCount; ++i) {
            qint64 naming = 0;
            for (int t = 0; t < kThreads; ++t) {
                for (int k = 0; k < kLinksPerThread; ++k)
                    naming += (k + t) % objectCount == i ? 1 : 0;
            }
            // The object's own hold and one per link.
            EXPECT_EQ(linkGuardHolds(objects[size_t(i)].get()), 1 + naming);
            expected += naming;
        }
        EXPECT_EQ(expected, qint64(kThreads) * kLinksPerThread);
        for (int t = 0; t < kThreads; ++t) {
            for (int k = 0; k < kLinksPerThread; ++k)
                ASSERT_EQ(links[size_t(t)][size_t(k)].data(), objects[size_t((k + t) % objectCount)].get());
        }

        // Half the links go, then the first object: its links read null, the
        // others still read theirs.
        for (auto &perThread : links)
            perThread.resize(perThread.size() / 2);
        const auto countLinks = [&links](const DocumentObject *object) {
            qint64 n = 0;
            for (const auto &perThread : links)
                for (const LinkTarget &link : perThread)
                    n += link.data() == object ? 1 : 0;
            return n;
        };
        const qint64 toFirst = countLinks(objects[0].get());
        EXPECT_EQ(linkGuardHolds(objects[0].get()), 1 + toFirst);
        objects[0].reset();
        EXPECT_EQ(countLinks(nullptr), toFirst);
        for (int i = 1; i < objectCount; ++i)
            EXPECT_EQ(linkGuardHolds(objects[size_t(i)].get()), 1 + countLinks(objects[size_t(i)].get()));
        links.clear();
        for (int i = 1; i < objectCount; ++i)
            EXPECT_EQ(linkGuardHolds(objects[size_t(i)].get()), 1);
    }
}

} // namespace
} // namespace Vorn
