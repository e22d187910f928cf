// The BSP solid kernel on pairs of overlapping spheres: about 1,000 and about
// 20,000 triangles per operand, for each of the three operations. Prints the
// time per operation, per input triangle, the output size and peak memory.

#include "tools/csg/SolidKernel.h"

#include "../../tests/tools/SolidTestMeshes.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

void solidKernelBench(benchmark::State &state)
{
    const int operation = int(state.range(0));
    const int slices = int(state.range(1));
    const int stacks = slices / 2 + 1;
    const Vorn::Testing::SolidMesh a = Vorn::Testing::solidSphere({0, 0, 0}, 1000, slices, stacks);
    const Vorn::Testing::SolidMesh b = Vorn::Testing::solidSphere({700, 100, 50}, 900, slices, stacks);
    std::size_t outTriangles = 0;
    for (auto _ : state) {
        const Vorn::Csg::BooleanResult result = Vorn::Csg::solidBoolean(operation, {a, b});
        outTriangles = result.positions.size() / 3;
        benchmark::DoNotOptimize(result.positions.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double inTriangles = double(a.size() / 3 + b.size() / 3);
    state.counters["in_triangles"] = inTriangles;
    state.counters["out_triangles"] = double(outTriangles);
    state.counters["per_in_triangle"] =
        benchmark::Counter(inTriangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

} // namespace

// Arguments: operation (0 union, 1 difference, 2 intersection), sphere slices.
// 32 slices x 17 stacks is about 1,000 triangles, 142 x 72 about 20,000.
BENCHMARK(solidKernelBench)
    ->ArgsProduct({{0, 1, 2}, {32, 142}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
