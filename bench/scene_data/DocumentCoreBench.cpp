// Document core benchmarks: the cost of one large undo step. BM_CreateUndoRedo
// adds 100,000 lines in one transaction, undoes and redoes it, and reports each
// phase and the memory one object costs; BM_SetAttributes makes 1,000,000 typed
// value changes in one transaction. Run by hand, never by ctest.
//
// Counters per phase of BM_CreateUndoRedo: <phase>_s and <phase>_s/obj are wall
// seconds; <phase>_peak_B/obj is the growth of the peak resident set (VmHWM),
// <phase>_rss_B/obj the resident set after the phase once freed heap is trimmed,
// <phase>_heap_B/obj the heap bytes in use; all per line, above the empty document.
#include "../BenchMemory.h"
#include "BenchLayer.h"
#include "BenchLine.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentTransaction.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>


namespace {

using BenchClock = std::chrono::steady_clock;

constexpr int kCoreBenchLineCount = 100000;

void coreBenchRegisterTypes()
{
    static const bool registered = [] {
        Vorn::DocumentObjectFactory::registerClass<Vorn::BenchLine>(Vorn::BenchLine::staticTypeName());
        Vorn::DocumentObjectFactory::registerClass<Vorn::BenchLayer>(Vorn::BenchLayer::staticTypeName());
        return true;
    }();
    (void)registered;
}

double coreBenchSecondsSince(BenchClock::time_point start)
{
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// Values of one line before (index 0) and after (index 1) an edit; the edit
// rounds alternate between them, so every set is a real change.
struct CoreBenchValues
{
    std::array<qint32, 2> colour{qint32(0xff000000), qint32(0xffff0000)};
    std::array<double, 2> width{0.25, 0.5};
    std::array<qint32, 2> style{0, 1};
    std::array<QString, 2> note{QStringLiteral("Truss run"), QStringLiteral("Truss run (moved)")};
    std::array<bool, 2> visible{true, false};
    std::array<QString, 2> label{QStringLiteral("Line"), QStringLiteral("Line (edited)")};
    std::array<QString, 2> sortKey{QStringLiteral("a0"), QStringLiteral("a1")};
};

// Fills a line that is in no document yet: its typed setters record nothing.
void coreBenchFillLine(Vorn::BenchLine &line, int index, const CoreBenchValues &values)
{
    line.start.set(double(index), 0.0, 0.0);
    line.end.set(double(index), 1.0, 0.0);
    line.strokeColour.set(values.colour[0]);
    line.strokeWidth.set(values.width[0]);
    line.strokeStyle.set(values.style[0]);
    line.note.set(values.note[0]);
    line.visible.set(values.visible[0]);
    line.labelAttribute().set(values.label[0]);
    line.sortKeyAttribute().set(values.sortKey[0]);
}

// Adds count filled lines on layer, each the way Document::createObject adds an
// object: the layer link is set after the addition so the link index holds the
// pair; inside a transaction that set is not recorded (the creation covers it).
std::vector<Vorn::BenchLine *> coreBenchAddLines(Vorn::Document &doc, Vorn::DocumentObject *layer, int count,
                                                 const CoreBenchValues &values)
{
    std::vector<Vorn::BenchLine *> lines;
    lines.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto line = std::make_unique<Vorn::BenchLine>();
        coreBenchFillLine(*line, i, values);
        auto *raw = static_cast<Vorn::BenchLine *>(doc.addObject(std::move(line)));
        raw->layer.set(layer);
        lines.push_back(raw);
    }
    return lines;
}

Vorn::DocumentObject *coreBenchAddLayer(Vorn::Document &doc)
{
    return doc.addObject(std::make_unique<Vorn::BenchLayer>());
}

void coreBenchSetAvg(benchmark::State &state, const std::string &name, double value)
{
    state.counters[name] = benchmark::Counter(value, benchmark::Counter::kAvgIterations);
}

// One timed phase of BM_CreateUndoRedo: its wall time, its peak resident bytes,
// the bytes still resident once freed heap is handed back, and the heap bytes in
// use, all above the empty document.
struct CoreBenchPhase
{
    const char *name;
    double seconds = 0.0;
    double peakBytes = 0.0;
    double rssBytes = 0.0;
    double heapBytes = 0.0;

    template <typename Work>
    void run(benchmark::State &state, const BenchMemory::Reading &base, Work work)
    {
        const auto start = BenchClock::now();
        work();
        seconds += coreBenchSecondsSince(start);
        state.PauseTiming();
        peakBytes += BenchMemory::read().peak - base.rss;
        BenchMemory::reset();
        const BenchMemory::Reading after = BenchMemory::read();
        rssBytes += after.rss - base.rss;
        heapBytes += after.heap - base.heap;
        state.ResumeTiming();
    }

    void report(benchmark::State &state, int count) const
    {
        const std::string prefix(name);
        coreBenchSetAvg(state, prefix + "_s", seconds);
        coreBenchSetAvg(state, prefix + "_s/obj", seconds / count);
        coreBenchSetAvg(state, prefix + "_peak_B/obj", peakBytes / count);
        coreBenchSetAvg(state, prefix + "_rss_B/obj", rssBytes / count);
        coreBenchSetAvg(state, prefix + "_heap_B/obj", heapBytes / count);
    }
};

void BM_CreateUndoRedo(benchmark::State &state)
{
    coreBenchRegisterTypes();
    const int count = int(state.range(0));
    const CoreBenchValues values;
    CoreBenchPhase create{"create"}, undo{"undo"}, redo{"redo"};
    double destroySeconds = 0.0;

    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Vorn::Document>();
        Vorn::DocumentObject *layer = coreBenchAddLayer(*doc);
        BenchMemory::reset();
        const BenchMemory::Reading base = BenchMemory::read();
        state.ResumeTiming();

        create.run(state, base, [&] {
            doc->openTransaction(QStringLiteral("Create lines"));
            const std::vector<Vorn::BenchLine *> lines = coreBenchAddLines(*doc, layer, count, values);
            doc->commitTransaction();
            benchmark::DoNotOptimize(lines.data());
        });
        undo.run(state, base, [&] { doc->undo(); });
        const bool undoOk = doc->objects().size() == 1 && doc->canRedo();
        redo.run(state, base, [&] { doc->redo(); });
        const bool redoOk = doc->objects().size() == size_t(count) + 1
            && doc->linkIndex().referrersOf(layer->id()).size() == count;

        const auto start = BenchClock::now();
        doc.reset();
        destroySeconds += coreBenchSecondsSince(start);

        if (!undoOk || !redoOk) {
            state.SkipWithError("undo or redo did not restore the expected objects and links");
            break;
        }
    }

    create.report(state, count);
    undo.report(state, count);
    redo.report(state, count);
    coreBenchSetAvg(state, "destroy_s", destroySeconds);
}
BENCHMARK(BM_CreateUndoRedo)->Arg(kCoreBenchLineCount)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Ten typed sets per line and round, values alternating between rounds: the
// first round records one snapshot per attribute, later rounds only find it.
void coreBenchEditRound(const std::vector<Vorn::BenchLine *> &lines, int round, const CoreBenchValues &v,
                        const std::array<Vorn::DocumentObject *, 2> &layers)
{
    const int to = (round % 2 == 0) ? 1 : 0;
    const double z = double(to);
    int index = 0;
    for (Vorn::BenchLine *line : lines) {
        line->start.set(double(index), 0.0, z);
        line->end.set(double(index), 1.0, z);
        line->strokeColour.set(v.colour[to]);
        line->strokeWidth.set(v.width[to]);
        line->strokeStyle.set(v.style[to]);
        line->note.set(v.note[to]);
        line->visible.set(v.visible[to]);
        line->labelAttribute().set(v.label[to]);
        line->sortKeyAttribute().set(v.sortKey[to]);
        line->layer.set(layers[size_t(to)]);
        ++index;
    }
}

constexpr int kCoreBenchSetsPerRound = 10;

void BM_SetAttributes(benchmark::State &state)
{
    coreBenchRegisterTypes();
    const int count = int(state.range(0));
    const int rounds = int(state.range(1));
    const CoreBenchValues values;
    double snapshots = 0.0;

    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Vorn::Document>();
        const std::array<Vorn::DocumentObject *, 2> layers{coreBenchAddLayer(*doc), coreBenchAddLayer(*doc)};
        const std::vector<Vorn::BenchLine *> lines = coreBenchAddLines(*doc, layers[0], count, values);
        state.ResumeTiming();

        doc->openTransaction(QStringLiteral("Restyle"));
        for (int round = 0; round < rounds; ++round)
            coreBenchEditRound(lines, round, values, layers);
        doc->commitTransaction();

        state.PauseTiming();
        const Vorn::DocumentTransaction *step = doc->undoTransactionAt(0);
        const qsizetype recorded = step ? step->snapshots().size() : 0;
        snapshots += double(recorded);
        doc.reset();
        state.ResumeTiming();
        if (recorded != qsizetype(count) * kCoreBenchSetsPerRound) {
            state.SkipWithError("the transaction did not record one snapshot per changed attribute");
            break;
        }
    }

    const double sets = double(count) * rounds * kCoreBenchSetsPerRound;
    state.counters["sets"] = benchmark::Counter(sets);
    state.counters["snapshots"] = benchmark::Counter(snapshots, benchmark::Counter::kAvgIterations);
    state.counters["s/set"] = benchmark::Counter(sets * double(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetAttributes)
    ->ArgNames({"objects", "rounds"})
    ->Args({100000, 1})
    ->Args({10000, 10})
    ->Args({1000, 100})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
