// Document store benchmarks: saving and loading a project of 100,000 drawing
// objects (lines, arcs, polylines, texts and circles in turn, each with at least
// ten attributes away from their defaults and a link to a design layer, in model
// space as the program saves a drawing made in it), with the
// load's thread pool limited to 1, 2 and all threads (argument 0). Run by hand,
// never by ctest.
//
// Counters: objects/s is the rate of the timed operation. BM_StoreLoad also reads
// the same rows with plain SQLite (prepare and step over the objects table,
// touching every column) and reports plain_read_ms and load/plain_read, the load's
// wall time over that plain read. Save's thread argument limits the pool it may use.
//
// Every load also counts the page faults it took (getrusage), and
// BM_StoreTargets runs one load in a fresh process of this benchmark on all
// threads and on one, as a program that opens a file at start-up does, and
// reports it apart from the best of several in this process.
//
// BM_StoreTargets measures the figures the store is held to in one run and prints
// them as a table: the load on all threads and on one thread over the plain read
// (each the best of several runs, as the machine may be shared), the save (of the
// document the file holds, and once more after a change of every object, which
// writes every row), and the peak memory of a load over the heap the loaded
// document keeps. Peak memory is the growth of the peak resident set (VmHWM,
// restarted through clear_refs) during the load, including the freeing of its
// buffers; the document's heap is the growth of the heap bytes in use (mallinfo2)
// once the load and that freeing are done.

#include "../BenchMemory.h"

#include "scene/data/Attribute.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "store/DocumentStore.h"

#include "StoreBenchObjects.h"

#include "scene/data/ObjectHeap.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QVariantList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include <sys/resource.h>


namespace {

using StoreBenchClock = std::chrono::steady_clock;

constexpr int kStoreBenchObjects = 100000;

double storeBenchSeconds(StoreBenchClock::time_point since)
{
    return std::chrono::duration<double>(StoreBenchClock::now() - since).count();
}

// Page faults of the whole process so far (every thread's).
qint64 storeBenchFaults()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_minflt) + qint64(usage.ru_majflt);
}

// The figures of one load.
struct StoreBenchLoad
{
    double seconds = -1.0;
    qint64 faults = 0;
};

// The project file, written once per run and shared by the benchmarks.
class StoreBenchProject
{
public:
    static StoreBenchProject &get()
    {
        static StoreBenchProject project;
        return project;
    }

    Vorn::Document document;
    QString path;

private:
    StoreBenchProject()
    {
        // The store's per-load debug lines and the lifecycle lines would drown the table.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nvorn.lifecycle.info=false"));
        Vorn::registerDocumentObjectTypes();
        storeBenchDrawing(document, kStoreBenchObjects);
        path = m_dir.filePath(QStringLiteral("bench.VORN"));
        Vorn::DocumentStore store;
        if (!store.open(path) || !store.save(&document))
            std::fprintf(stderr, "bench_store: cannot write %s: %s\n", qPrintable(path), qPrintable(store.lastError()));
    }

    QTemporaryDir m_dir;
};

// Limits the pool to the benchmark's thread count and opens the project file.
bool storeBenchOpen(benchmark::State &state, Vorn::DocumentStore &store)
{
    const int threads = int(state.range(0));
    QThreadPool::globalInstance()->setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
    if (store.open(StoreBenchProject::get().path))
        return true;
    state.SkipWithError("cannot open the project file");
    return false;
}

// Prepare and step over the objects rows, touching every column as the load does.
// Returns the seconds taken, or a negative value on failure.
double storeBenchPlainRead(const QString &path, qint64 *bytesOut)
{
    const auto start = StoreBenchClock::now();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1.0;
    }
    sqlite3_stmt *statement = nullptr;
    qint64 bytes = 0;
    if (sqlite3_prepare_v2(db, "SELECT id, type_name, data FROM objects", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char *id = sqlite3_column_text(statement, 0);
            bytes += sqlite3_column_bytes(statement, 0) + (id ? id[0] : 0);
            const unsigned char *type = sqlite3_column_text(statement, 1);
            bytes += sqlite3_column_bytes(statement, 1) + (type ? type[0] : 0);
            const auto *data = static_cast<const unsigned char *>(sqlite3_column_blob(statement, 2));
            const int size = sqlite3_column_bytes(statement, 2);
            bytes += size + (data && size > 0 ? data[size - 1] : 0);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    *bytesOut = bytes;
    return storeBenchSeconds(start);
}

// One load into a fresh document on the given number of pool threads (0: all);
// the seconds it took (negative on failure) and its page faults. expected: the
// number of objects the file holds, or -1 when not known. The document is
// destroyed untimed.
StoreBenchLoad storeBenchLoadOnce(Vorn::DocumentStore &store, int threads, qsizetype expected)
{
    QThreadPool::globalInstance()->setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
    auto loaded = std::make_unique<Vorn::Document>();
    StoreBenchLoad load;
    const qint64 faults = storeBenchFaults();
    const auto start = StoreBenchClock::now();
    if (!store.load(loaded.get(), false, true) || (expected >= 0 && qsizetype(loaded->objects().size()) != expected)
        || loaded->objects().empty())
        return load;
    load.seconds = storeBenchSeconds(start);
    load.faults = storeBenchFaults() - faults;
    loaded.reset();
    QThreadPool::globalInstance()->waitForDone();
    return load;
}

// The faults of the last storeBenchTimedLoad.
qint64 storeBenchLastFaults = 0;

double storeBenchTimedLoad(Vorn::DocumentStore &store, int threads)
{
    const StoreBenchLoad load =
        storeBenchLoadOnce(store, threads, qsizetype(StoreBenchProject::get().document.objects().size()));
    storeBenchLastFaults = load.faults;
    return load.seconds;
}

// A process of this benchmark started with VORN_BENCH_FIRST_LOAD=<threads>:<file>
// loads the file once, as its first work, prints "<ms> <faults>" and ends.
int storeBenchFirstLoadChild(const char *asked)
{
    const QString request = QString::fromLocal8Bit(asked);
    const int colon = int(request.indexOf(QLatin1Char(':')));
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nvorn.lifecycle.info=false"));
    Vorn::registerDocumentObjectTypes();
    Vorn::DocumentStore store;
    StoreBenchLoad load;
    if (colon > 0 && store.open(request.mid(colon + 1)))
        load = storeBenchLoadOnce(store, request.left(colon).toInt(), -1);
    std::printf("%.3f %lld\n", load.seconds * 1e3, static_cast<long long>(load.faults));
    std::fflush(stdout);
    return load.seconds < 0.0 ? 1 : 0;
}

// A first load in a fresh process on the given threads (0: all).
StoreBenchLoad storeBenchFirstLoad(const QString &path, int threads)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VORN_BENCH_FIRST_LOAD"), QStringLiteral("%1:%2").arg(threads).arg(path));
    child.setProcessEnvironment(environment);
    child.start(QString::fromLocal8Bit(program_invocation_name), {});
    StoreBenchLoad load;
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return load;
    const QStringList figures = QString::fromLocal8Bit(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    if (figures.size() == 2) {
        load.seconds = figures[0].toDouble() / 1e3;
        load.faults = figures[1].toLongLong();
    }
    return load;
}

template <typename Run>
double storeBenchBest(int runs, const Run &run)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double seconds = run();
        if (seconds < 0.0)
            return -1.0;
        best = std::min(best, seconds);
    }
    return best;
}

void BM_StoreSave(benchmark::State &state)
{
    StoreBenchProject &project = StoreBenchProject::get();
    Vorn::DocumentStore store;
    if (!storeBenchOpen(state, store))
        return;
    for (auto _ : state) {
        const auto start = StoreBenchClock::now();
        if (!store.save(&project.document)) {
            state.SkipWithError("save failed");
            return;
        }
        state.SetIterationTime(storeBenchSeconds(start));
    }
    state.counters["objects/s"] =
        benchmark::Counter(double(kStoreBenchObjects) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["serialize_ms"] = double(store.saveTimings.serializeNs) / 1e6;
    state.counters["write_ms"] = double(store.saveTimings.writeNs) / 1e6;
    state.counters["commit_ms"] = double(store.saveTimings.commitNs) / 1e6;
}

void BM_StoreLoad(benchmark::State &state)
{
    StoreBenchProject &project = StoreBenchProject::get();
    Vorn::DocumentStore store;
    if (!storeBenchOpen(state, store))
        return;
    double loadSeconds = 0.0;
    qint64 faults = 0;
    for (auto _ : state) {
        const double seconds = storeBenchTimedLoad(store, int(state.range(0)));
        faults += storeBenchLastFaults;
        if (seconds < 0.0) {
            state.SkipWithError("load failed");
            return;
        }
        loadSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    // The plain read of the same rows, best of three, outside the timed loop.
    double plain = 1e9;
    qint64 bytes = 0;
    for (int run = 0; run < 3; ++run)
        plain = std::min(plain, storeBenchPlainRead(project.path, &bytes));
    benchmark::DoNotOptimize(bytes);
    const double meanLoad = loadSeconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["objects/s"] =
        benchmark::Counter(double(kStoreBenchObjects) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["plain_read_ms"] = plain * 1e3;
    state.counters["load/plain_read"] = plain > 0.0 ? meanLoad / plain : 0.0;
    state.counters["faults/load"] = double(faults) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const Vorn::DocumentStore::LoadTimings &t = store.loadTimings;
    state.counters["sql_ms"] = double(t.sqlNs) / 1e6;
    state.counters["parse_ms"] = double(t.parseNs) / 1e6;
    state.counters["build_ms"] = double(t.buildNs) / 1e6;
    state.counters["link_ms"] = double(t.linkNs) / 1e6;
    state.counters["sortkey_ms"] = double(t.sortKeyNs) / 1e6;
    state.counters["derived_ms"] = double(t.derivedNs) / 1e6;
    state.counters["asset_ms"] = double(t.assetNs) / 1e6;
    state.counters["stack_ms"] = double(t.stackNs) / 1e6;
}

void BM_StorePlainRead(benchmark::State &state)
{
    StoreBenchProject &project = StoreBenchProject::get();
    qint64 bytes = 0;
    for (auto _ : state) {
        const double seconds = storeBenchPlainRead(project.path, &bytes);
        if (seconds < 0.0) {
            state.SkipWithError("cannot read the project file");
            return;
        }
        state.SetIterationTime(seconds);
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["objects/s"] =
        benchmark::Counter(double(kStoreBenchObjects) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_StoreTargets(benchmark::State &state)
{
    StoreBenchProject &project = StoreBenchProject::get();
    Vorn::DocumentStore store;
    if (!store.open(project.path)) {
        state.SkipWithError("cannot open the project file");
        return;
    }
    const int allThreads = QThread::idealThreadCount();
    qint64 bytes = 0;
    double plain = 0.0, loadAll = 0.0, loadOne = 0.0, save = 0.0, saveChanged = 0.0, peak = 0.0, heap = 0.0;
    double destroy = 0.0;
    qint64 faultsAll = 0, faultsOne = 0;
    StoreBenchLoad firstAll, firstOne;
    for (auto _ : state) {
        // First, while this process has loaded nothing, the fresh processes.
        firstAll = storeBenchFirstLoad(project.path, 0);
        firstOne = storeBenchFirstLoad(project.path, 1);
        plain = storeBenchBest(5, [&] { return storeBenchPlainRead(project.path, &bytes); });
        faultsAll = faultsOne = std::numeric_limits<qint64>::max();
        loadAll = storeBenchBest(3, [&] {
            const double seconds = storeBenchTimedLoad(store, 0);
            faultsAll = std::min(faultsAll, storeBenchLastFaults);
            return seconds;
        });
        loadOne = storeBenchBest(3, [&] {
            const double seconds = storeBenchTimedLoad(store, 1);
            faultsOne = std::min(faultsOne, storeBenchLastFaults);
            return seconds;
        });
        QThreadPool::globalInstance()->setMaxThreadCount(allThreads);
        save = storeBenchBest(3, [&] {
            const auto start = StoreBenchClock::now();
            return store.save(&project.document) ? storeBenchSeconds(start) : -1.0;
        });
        // The same after a change of every object (untimed), so that every row is written.
        int round = 0;
        saveChanged = storeBenchBest(3, [&] {
            ++round;
            for (const auto &object : project.document.objects()) {
                if (Vorn::Attribute *height = object->attribute(QStringLiteral("ExtrudeHeight")))
                    height->setValue(height->value().toDouble() + (round % 2 ? 0.5 : -0.5));
            }
            const auto start = StoreBenchClock::now();
            return store.save(&project.document) ? storeBenchSeconds(start) : -1.0;
        });
        if (plain <= 0.0 || loadAll < 0.0 || loadOne < 0.0 || save < 0.0 || saveChanged < 0.0
            || firstAll.seconds < 0.0 || firstOne.seconds < 0.0) {
            state.SkipWithError("a run failed");
            return;
        }

        // The memory of one load on all threads, freeing of its buffers included.
        // The objects' own heap is not the C library's: its blocks count as held.
        auto loaded = std::make_unique<Vorn::Document>();
        BenchMemory::reset();
        const BenchMemory::Reading before = BenchMemory::read();
        const qint64 heldBefore = Vorn::ObjectHeap::stats().bytesHeld;
        if (!store.load(loaded.get(), false, true)) {
            state.SkipWithError("load failed");
            return;
        }
        QThreadPool::globalInstance()->waitForDone();
        const BenchMemory::Reading after = BenchMemory::read();
        peak = after.peak - before.rss;
        heap = after.heap - before.heap + double(Vorn::ObjectHeap::stats().bytesHeld - heldBefore);
        const auto destroyStart = StoreBenchClock::now();
        loaded.reset();
        destroy = storeBenchSeconds(destroyStart);
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["plain_read_ms"] = plain * 1e3;
    state.counters["load_all/plain"] = loadAll / plain;
    state.counters["load_1/plain"] = loadOne / plain;
    state.counters["save_ms"] = save * 1e3;
    state.counters["save_changed_ms"] = saveChanged * 1e3;
    state.counters["peak/heap"] = heap > 0.0 ? peak / heap : 0.0;
    state.counters["all/1"] = loadAll / loadOne;
    std::printf("\nStore figures, %d objects (%d threads; loads in this process: best of 3, faults the fewest)\n"
                "  plain SQLite read of the rows      %8.1f ms\n"
                "  load, all threads                  %8.1f ms  %5.2fx plain read  (target <= 1.0x)  %8lld faults\n"
                "  load, 1 thread                     %8.1f ms  %5.2fx plain read                    %8lld faults\n"
                "  all threads / 1 thread             %8.2f                      (target <= 0.5)\n"
                "  first load of a fresh process, all %8.1f ms  %5.2fx plain read  (target <= 1.5x)  %8lld faults\n"
                "  first load of a fresh process, 1   %8.1f ms  %5.2fx plain read  (target <= 3x)    %8lld faults\n"
                "  destroy of the loaded document     %8.1f ms\n"
                "  save                               %8.1f ms                     (target <= 800 ms)\n"
                "  save after every object changed    %8.1f ms\n"
                "  peak memory of the load            %8.1f MB  %5.2fx document heap %.1f MB  (target <= 1.5x)\n\n",
                kStoreBenchObjects, allThreads, plain * 1e3, loadAll * 1e3, loadAll / plain,
                static_cast<long long>(faultsAll), loadOne * 1e3, loadOne / plain, static_cast<long long>(faultsOne),
                loadAll / loadOne, firstAll.seconds * 1e3, firstAll.seconds / plain,
                static_cast<long long>(firstAll.faults), firstOne.seconds * 1e3, firstOne.seconds / plain,
                static_cast<long long>(firstOne.faults), destroy * 1e3, save * 1e3, saveChanged * 1e3, peak / 1e6,
                heap > 0.0 ? peak / heap : 0.0, heap / 1e6);
    std::fflush(stdout);
}

BENCHMARK(BM_StorePlainRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StoreSave)->Arg(1)->Arg(2)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreLoad)->Arg(1)->Arg(2)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreTargets)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (const char *asked = std::getenv("VORN_BENCH_FIRST_LOAD"))
        return storeBenchFirstLoadChild(asked);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
