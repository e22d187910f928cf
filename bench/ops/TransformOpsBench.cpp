// Transform and duplicate of a large selection as one undo step, and the undo
// of each: the cost a user pays for Ctrl+A, move / duplicate, Ctrl+Z.

#include "ops/TransformOperations.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/RectangleObject.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTransformBenchObjects = 10000;

struct TransformBenchScene
{
    TransformBenchScene()
    {
        Vorn::registerDocumentObjectTypes();
        for (int i = 0; i < kTransformBenchObjects; ++i) {
            auto *rect = doc.createObject<Vorn::RectangleObject>();
            rect->corner1Attribute().set(0.0, 0.0, 0.0);
            rect->corner2Attribute().set(500.0, 250.0, 0.0);
            rect->locationAttribute().set(double(i % 100) * 1000.0, double(i / 100) * 1000.0, 0.0);
            rect->rotationAttribute().set(0.0, 0.0, 0.01 * i);
            selection.append(rect);
        }
    }
    Vorn::Document doc;
    QList<Vorn::DocumentObject *> selection;
};

void transformBenchRotate(TransformBenchScene &scene)
{
    Vorn::Ops::rotate(&scene.doc, scene.selection, {0.0, 0.0, 0.3}, Vorn::Ops::TransformSpace::World);
}

void transformBenchDuplicate(TransformBenchScene &scene)
{
    benchmark::DoNotOptimize(Vorn::Ops::duplicate(&scene.doc, scene.selection, {0.0, 5000.0, 0.0}));
}

// Runs the edit and its undo once per iteration; only the edit is timed, or
// only the undo.
template <void (*Edit)(TransformBenchScene &), bool TimeUndo>
void BM_EditSelection(benchmark::State &state)
{
    TransformBenchScene scene;
    for (auto _ : state) {
        if (TimeUndo)
            state.PauseTiming();
        Edit(scene);
        if (TimeUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        scene.doc.undo();
        if (!TimeUndo)
            state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTransformBenchObjects);
}

BENCHMARK(BM_EditSelection<transformBenchRotate, false>)->Name("RotateSelection")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditSelection<transformBenchRotate, true>)->Name("UndoRotateSelection")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditSelection<transformBenchDuplicate, false>)->Name("DuplicateSelection")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditSelection<transformBenchDuplicate, true>)
    ->Name("UndoDuplicateSelection")
    ->Unit(benchmark::kMillisecond);

} // namespace
