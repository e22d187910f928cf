// 2D primitive geometry benchmarks: one document of 100,000 mixed primitives
// (lines, arcs, polylines with bulges, text boxes; a quarter each, with turned,
// scaled and mirrored placements), built once and shared by every benchmark.
//
// BM_BuildMixedPrimitives: filling and adding all objects in one transaction.
// BM_Bounds/<kind>: boundingRect of every object of the kind (scene box).
// BM_HitGeometry/<kind>: what a hit test reads: the outline at 48 segments per
// turn mapped to scene coordinates, the straight edges and the key points.
// <kind> 0 lines, 1 arcs, 2 polylines, 3 text, 4 all mixed. The counter "per_obj"
// is the time one object costs (seconds, shown with SI prefix). Run by hand.
#include "scene/data/ArcObject.h"
#include "scene/data/Document.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/TextObject.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kGeometryBenchObjectCount = 100000;
constexpr int kGeometryBenchKindCount = 4;
constexpr int kGeometryBenchMixed = kGeometryBenchKindCount;
constexpr int kGeometryBenchSegmentsPerTurn = 48;

// The placement of object i: spread on a grid, turned by a varying angle, every
// third one scaled unevenly and every fifth one mirrored in x.
void geometryBenchPlace(Vorn::SceneObject &object, int i)
{
    const double x = double(i % 400) * 1000.0;
    const double y = double(i / 400) * 1000.0;
    object.locationAttribute().set(x, y, 0.0);
    object.rotationAttribute().set(0.0, 0.0, double(i % 360) * 0.0174533);
    const double sx = (i % 5 == 0 ? -1.0 : 1.0) * (i % 3 == 0 ? 1.5 : 1.0);
    object.scaleAttribute().set(sx, i % 3 == 0 ? 0.75 : 1.0, 1.0);
}

std::unique_ptr<Vorn::SceneObject2D> geometryBenchMake(int i)
{
    const double size = 100.0 + double(i % 17) * 10.0;
    switch (i % kGeometryBenchKindCount) {
    case 0: {
        auto line = std::make_unique<Vorn::LineObject>();
        line->startPointAttribute().set(-size, -size / 3.0, 0.0);
        line->endPointAttribute().set(size, size / 3.0, 0.0);
        return line;
    }
    case 1: {
        auto arc = std::make_unique<Vorn::ArcObject>();
        arc->radiusAttribute().set(size);
        arc->startAngleAttribute().set(double(i % 7) * 0.5);
        arc->endAngleAttribute().set(double(i % 7) * 0.5 + 1.0 + double(i % 4));
        return arc;
    }
    case 2: {
        auto polyline = std::make_unique<Vorn::PolylineObject>();
        std::vector<glm::dvec3> points;
        std::vector<double> bulges;
        static constexpr std::array<double, 4> kBulgeCycle{0.0, 0.5, -0.3, 1.0};
        for (int v = 0; v < 8; ++v) {
            const double t = double(v) * 0.785398;
            points.emplace_back(size * std::cos(t) + double(v % 2) * 20.0, size * std::sin(t), 0.0);
            bulges.push_back(kBulgeCycle[std::size_t((v + i) % 4)]);
        }
        polyline->pointsAttribute().set(points);
        polyline->bulgesAttribute().set(bulges);
        polyline->strokeFill().isClosed.set(i % 8 == 2);
        return polyline;
    }
    default: {
        auto text = std::make_unique<Vorn::TextObject>();
        text->topLeftAttribute().set(-size, -size / 2.0, 0.0);
        // Every other box takes its natural size (no outline of its own).
        text->widthAttribute().set(i % 8 == 3 ? 0.0 : 2.0 * size);
        text->heightAttribute().set(i % 8 == 3 ? 0.0 : size);
        text->richTextAttribute().set(QStringLiteral("Truss %1").arg(i));
        return text;
    }
    }
}

// The shared document and its objects sorted by kind.
struct GeometryBenchScene
{
    Vorn::Document document;
    std::array<std::vector<const Vorn::SceneObject2D *>, kGeometryBenchKindCount + 1> byKind;
};

std::unique_ptr<GeometryBenchScene> geometryBenchBuild()
{
    auto scene = std::make_unique<GeometryBenchScene>();
    scene->document.openTransaction(QStringLiteral("Create"));
    scene->document.beginBulkAdd();
    for (int i = 0; i < kGeometryBenchObjectCount; ++i) {
        std::unique_ptr<Vorn::SceneObject2D> object = geometryBenchMake(i);
        geometryBenchPlace(*object, i);
        const Vorn::SceneObject2D *added = object.get();
        scene->document.addObject(std::move(object));
        scene->byKind[std::size_t(i % kGeometryBenchKindCount)].push_back(added);
        scene->byKind[kGeometryBenchMixed].push_back(added);
    }
    scene->document.endBulkAdd();
    scene->document.commitTransaction();
    return scene;
}

GeometryBenchScene &geometryBenchScene()
{
    static const std::unique_ptr<GeometryBenchScene> scene = geometryBenchBuild();
    return *scene;
}

void geometryBenchPerObject(benchmark::State &state, std::size_t count)
{
    state.counters["objects"] = double(count);
    state.counters["per_obj"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate
                                                                      | benchmark::Counter::kInvert);
}

void BM_BuildMixedPrimitives(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<GeometryBenchScene> scene = geometryBenchBuild();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming(); // tearing the document down is not part of building it
        scene.reset();
        state.ResumeTiming();
    }
    geometryBenchPerObject(state, kGeometryBenchObjectCount);
}

void BM_Bounds(benchmark::State &state)
{
    const auto &objects = geometryBenchScene().byKind[std::size_t(state.range(0))];
    for (auto _ : state) {
        double sum = 0.0;
        for (const Vorn::SceneObject2D *object : objects) {
            const QRectF box = object->boundingRect();
            sum += box.width() + box.height();
        }
        benchmark::DoNotOptimize(sum);
    }
    geometryBenchPerObject(state, objects.size());
}

void BM_HitGeometry(benchmark::State &state)
{
    const auto &objects = geometryBenchScene().byKind[std::size_t(state.range(0))];
    std::size_t points = 0;
    for (auto _ : state) {
        double sum = 0.0;
        points = 0;
        for (const Vorn::SceneObject2D *object : objects) {
            for (const QPointF &p : object->outlinePoints(kGeometryBenchSegmentsPerTurn)) {
                const QPointF scene = object->mapToScene(p);
                sum += scene.x();
                ++points;
            }
            for (const QLineF &edge : object->edgeSegments())
                sum += edge.x1();
            for (const QPointF &key : object->keyPoints())
                sum += key.y();
        }
        benchmark::DoNotOptimize(sum);
    }
    geometryBenchPerObject(state, objects.size());
    state.counters["outline_pts/obj"] = double(points) / double(objects.size());
}

BENCHMARK(BM_BuildMixedPrimitives)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Bounds)->DenseRange(0, kGeometryBenchMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitGeometry)->DenseRange(0, kGeometryBenchMixed)->Unit(benchmark::kMillisecond);

} // namespace
