// Invariants of the progress a load reports:
// - Phases come in the order 0 to 4 and never go back; within a phase the fraction
//   never falls and stays within 0 and 1; each phase has its own caption, and the last
//   call is (4, 0.6) "Loading embedded assets…".
// - The document stays empty while the rows are read and decoded (phases 0 and 1).
// - Reading reports about 64 times; decoding reports after every chunk but the last
//   (2048 rows, or a sixteenth of the rows from 32784 on); linking likewise.
// - An empty file reports exactly the six phase starts.
// - Links to objects stored later in the file are resolved after the load.

#include "store/DocumentStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

struct ProgressCall
{
    int phase;
    double fraction;
    QString caption;
    size_t objectsInDocument;
};

std::vector<ProgressCall> loadWithProgress(const QString &path, Document &doc)
{
    std::vector<ProgressCall> calls;
    DocumentStore store;
    EXPECT_TRUE(store.open(path));
    store.progressCallback = [&calls, &doc](int phase, double fraction, const QString &caption) {
        calls.push_back({phase, fraction, caption, doc.objects().size()});
    };
    EXPECT_TRUE(store.load(&doc, true, true)) << storeText(store.lastError());
    return calls;
}

std::vector<double> fractionsOf(const std::vector<ProgressCall> &calls, int phase)
{
    std::vector<double> out;
    for (const ProgressCall &call : calls) {
        if (call.phase == phase)
            out.push_back(call.fraction);
    }
    return out;
}

// Each item links to the one stored after it.
void writeChain(const QString &path, int count)
{
    Document doc;
    std::vector<std::unique_ptr<TestItem>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(std::make_unique<TestItem>());
    for (int i = 0; i + 1 < count; ++i)
        items[size_t(i)]->link.setValue(items[size_t(i) + 1]->id().toString());
    for (auto &item : items)
        doc.addObject(std::move(item));
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.save(&doc));
}

void expectWellOrdered(const std::vector<ProgressCall> &calls)
{
    const QString captions[] = {QStringLiteral("Reading document\u2026"), QStringLiteral("Reading objects\u2026"),
                                QStringLiteral("Rebuilding objects\u2026"), QStringLiteral("Linking objects\u2026"),
                                QStringLiteral("Rebuilding geometry\u2026")};
    ASSERT_FALSE(calls.empty());
    for (size_t i = 0; i < calls.size(); ++i) {
        const ProgressCall &call = calls[i];
        EXPECT_GE(call.fraction, 0.0) << i;
        EXPECT_LE(call.fraction, 1.0) << i;
        if (i + 1 < calls.size()) {
            EXPECT_EQ(call.caption, captions[call.phase]) << i;
        }
        if (i > 0) {
            const ProgressCall &before = calls[i - 1];
            EXPECT_GE(call.phase, before.phase) << i;
            if (call.phase == before.phase) {
                EXPECT_GE(call.fraction, before.fraction) << i;
            }
        }
        if (call.phase < 2) {
            EXPECT_EQ(call.objectsInDocument, 0u) << i;
        }
    }
    EXPECT_EQ(calls.back().phase, 4);
    EXPECT_EQ(calls.back().fraction, 0.6);
    EXPECT_EQ(calls.back().caption, QStringLiteral("Loading embedded assets\u2026"));
}

TEST(LoadProgressTest, AnEmptyFileReportsTheSixPhaseStarts)
{
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("empty.VORN"));
    Document doc;
    const std::vector<ProgressCall> calls = loadWithProgress(path, doc);
    expectWellOrdered(calls);
    std::vector<std::pair<int, double>> seen;
    for (const ProgressCall &call : calls)
        seen.emplace_back(call.phase, call.fraction);
    EXPECT_EQ(seen, (std::vector<std::pair<int, double>>{{0, 0.0}, {1, 0.0}, {2, 0.0}, {3, 0.0}, {4, 0.0}, {4, 0.6}}));
}

TEST(LoadProgressTest, ManyObjectsReportInPhaseOrderAndChunks)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("many.VORN"));
    writeChain(path, 5000);

    Document doc;
    const std::vector<ProgressCall> calls = loadWithProgress(path, doc);
    expectWellOrdered(calls);

    const std::vector<double> reading = fractionsOf(calls, 0);
    ASSERT_EQ(reading.size(), 65u); // the start, then after every 78th row
    EXPECT_EQ(reading[1], 78.0 / 5000.0);
    EXPECT_EQ(fractionsOf(calls, 1), (std::vector<double>{0.0, 0.4096, 0.8192}));
    EXPECT_EQ(fractionsOf(calls, 3), (std::vector<double>{0.0, 0.4096, 0.8192}));
    const std::vector<double> building = fractionsOf(calls, 2);
    ASSERT_GE(building.size(), 4u);
    EXPECT_GT(building.back(), 0.99);

    // Objects enter the document only in the second half of phase 2, all of them.
    size_t firstWithObjects = calls.size();
    for (size_t i = 0; i < calls.size() && firstWithObjects == calls.size(); ++i) {
        if (calls[i].objectsInDocument > 0)
            firstWithObjects = i;
    }
    ASSERT_LT(firstWithObjects, calls.size());
    EXPECT_EQ(calls[firstWithObjects].phase, 2);
    EXPECT_GE(calls[firstWithObjects].fraction, 0.7);
    for (const ProgressCall &call : calls) {
        if (call.phase >= 3) {
            EXPECT_EQ(call.objectsInDocument, 5000u);
        }
    }

    ASSERT_EQ(doc.objects().size(), 5000u);
    for (size_t i = 0; i + 1 < doc.objects().size(); ++i)
        ASSERT_EQ(static_cast<TestItem *>(doc.objects()[i].get())->link.target(), doc.objects()[i + 1].get()) << i;
}

TEST(LoadProgressTest, LargeLoadsDecodeInSixteenChunks)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("large.VORN"));
    {
        Document doc;
        for (int i = 0; i < 40000; ++i)
            doc.addObject(std::make_unique<TestPlain>());
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.save(&doc));
    }
    Document doc;
    const std::vector<ProgressCall> calls = loadWithProgress(path, doc);
    expectWellOrdered(calls);
    std::vector<double> expected{0.0};
    for (int chunk = 1; chunk < 16; ++chunk)
        expected.push_back(chunk * 2500 / 40000.0);
    EXPECT_EQ(fractionsOf(calls, 1), expected);
    EXPECT_EQ(doc.objects().size(), 40000u);
}

} // namespace
} // namespace Vorn
