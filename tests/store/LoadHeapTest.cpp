// The heap that loads fill: loaded objects live in it and objects made by edits
// do not; a closed document hands every block back, and the next load fills the
// same blocks instead of taking more; and the objects behave as any others
// (made on the pool's threads, freed on this one, edited, removed and undone).
// A process that may map only so much address space (ulimit -v, prlimit --as)
// still loads into the heap.

#include "scene/data/ObjectHeap.h"
#include "store/DocumentStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QThreadPool>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace Vorn {
namespace {

using namespace Vorn::Testing;

constexpr int kLoadHeapObjects = 6000;

void loadHeapWrite(const QString &path)
{
    const QStringList types = DocumentObjectFactory::registeredTypes();
    Document doc;
    for (int i = 0; i < kLoadHeapObjects; ++i) {
        std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(types[i % types.size()]));
        object->labelAttribute().setValue(QStringLiteral("object %1").arg(i));
        doc.addObject(std::move(object));
    }
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.save(&doc)) << storeText(store.lastError());
}

std::unique_ptr<Document> loadHeapLoad(const QString &path)
{
    auto doc = std::make_unique<Document>();
    DocumentStore store;
    if (!store.open(path) || !store.load(doc.get(), false, true))
        return nullptr;
    return doc;
}

void loadHeapCheck()
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("heap.VORN"));
    loadHeapWrite(path);

    // Two loading threads (the calling one and one of the pool's), so what a
    // second load needs beyond the first is small and known.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    const auto restore = qScopeGuard([pool, threads] { pool->setMaxThreadCount(threads); });
    pool->setMaxThreadCount(1);
    const qint64 liveBefore = ObjectHeap::stats().liveObjects;
    std::unique_ptr<Document> first = loadHeapLoad(path);
    ASSERT_TRUE(first);
    ASSERT_EQ(int(first->objects().size()), kLoadHeapObjects);
    int inHeap = 0;
    for (const auto &object : first->objects())
        inHeap += ObjectHeap::owns(object.get()) ? 1 : 0;
    EXPECT_EQ(inHeap, kLoadHeapObjects);
    EXPECT_EQ(ObjectHeap::stats().liveObjects - liveBefore, kLoadHeapObjects);

    // An edit's object comes from the normal heap, and loaded objects edit,
    // undo and save as any other.
    std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(QStringLiteral("LineObject")));
    EXPECT_FALSE(ObjectHeap::owns(made.get()));
    DocumentObject *loaded = first->objects().front().get();
    const UniqueId loadedId = loaded->id();
    first->openTransaction(QStringLiteral("Rename"));
    loaded->labelAttribute().set(QStringLiteral("renamed"));
    first->commitTransaction();
    first->undo();
    EXPECT_EQ(loaded->label(), QStringLiteral("object 0"));
    first->openTransaction(QStringLiteral("Delete"));
    first->removeObject(loadedId);
    first->commitTransaction();
    first->undo();
    ASSERT_NE(first->findObject(loadedId), nullptr);
    EXPECT_EQ(first->findObject(loadedId)->label(), QStringLiteral("object 0"));

    first.reset();
    const ObjectHeap::Stats emptied = ObjectHeap::stats();
    EXPECT_EQ(emptied.liveObjects, liveBefore);
    EXPECT_GT(emptied.blocksFree, 0);

    // The next load reuses the blocks the first one gave back.
    std::unique_ptr<Document> second = loadHeapLoad(path);
    ASSERT_TRUE(second);
    // How the ranges fall to the calling thread and the pool's one varies from
    // load to load, so each may end one block further than the last time.
    EXPECT_LE(ObjectHeap::stats().blocksMade - emptied.blocksMade, 2);
    EXPECT_EQ(second->objects().back()->label(), QStringLiteral("object %1").arg(kLoadHeapObjects - 1));
    second.reset();
    EXPECT_EQ(ObjectHeap::stats().liveObjects, liveBefore);
}

TEST(LoadHeapTest, LoadsFillTheirOwnBlocksAndAClosedDocumentGivesThemBack)
{
    if (!ObjectHeap::available())
        GTEST_SKIP() << "this build uses the normal heap for loaded objects";
    loadHeapCheck();
}

TEST(LoadHeapTest, AProcessWithAnAddressSpaceLimitStillLoadsIntoTheHeap)
{
#if defined(__linux__)
    if (!ObjectHeap::available())
        GTEST_SKIP() << "this build uses the normal heap for loaded objects";
    storeGuiApplication();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=LoadHeapChild.DISABLED_LoadsUnderAnAddressSpaceLimit")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
#else
    GTEST_SKIP() << "address-space limits are set this way on Linux only";
#endif
}

// Child processes only: the limit holds for the rest of the process.
TEST(LoadHeapChild, DISABLED_LoadsUnderAnAddressSpaceLimit)
{
#if defined(__linux__)
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t(8) << 30;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    ASSERT_TRUE(ObjectHeap::available());
    loadHeapCheck();
#endif
}

} // namespace
} // namespace Vorn
