// Model assets: converting and caching real models (per model and per
// triangle), and the projected line art of many placements of one model.
// Needs Debian's assimp-testmodels; run by hand:
//   build/bench/bench_model_assets

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentAssetStore.h"
#include "view3d/assets/BalsamCache.h"
#include "view3d/assets/GlbReader.h"
#include "view3d/assets/MeshSoupCache.h"
#include "view3d/assets/ModelToGlb.h"
#include "view3d/assets/ProjectedLineArtCache.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void modelAssetsBenchApp()
{
    static int argc = 1;
    static char name[] = "bench_model_assets";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
        Vorn::registerDocumentObjectTypes();
    }
}

// Up to 100 models of the test set that convert, as (bytes, extension).
const QList<QPair<QByteArray, QString>> &modelAssetsBenchModels()
{
    static const QList<QPair<QByteArray, QString>> models = [] {
        QList<QPair<QByteArray, QString>> out;
        const QStringList suffixes = {QStringLiteral("glb"), QStringLiteral("obj"), QStringLiteral("stl"),
                                      QStringLiteral("ply"), QStringLiteral("3ds")};
        QDirIterator it(QStringLiteral(VORN_ASSIMP_MODELS), QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths.append(it.next());
        paths.sort();
        for (const QString &path : std::as_const(paths)) {
            const QString suffix = QFileInfo(path).suffix().toLower();
            if (!suffixes.contains(suffix) || out.size() >= 100)
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            if (!Vorn::convertModelToGlb(bytes, suffix, 1.0).isEmpty())
                out.append({bytes, suffix});
        }
        return out;
    }();
    return models;
}

// Converts each model to GLB and through the converted-model cache (in
// process, synchronously), then asks for its triangle soup.
void BM_ConvertAndCacheTestModels(benchmark::State &state)
{
    modelAssetsBenchApp();
    const auto &models = modelAssetsBenchModels();
    Vorn::BalsamCache *cache = Vorn::BalsamCache::instance();
    cache->setSynchronous(true);
    qint64 triangles = 0;
    int round = 0;
    for (auto _ : state) {
        cache->clear();
        Vorn::MeshSoupCache::instance()->clear();
        triangles = 0;
        ++round;
        for (int i = 0; i < models.size(); ++i) {
            const QByteArray glb = Vorn::convertModelToGlb(models[i].first, models[i].second, 1.0);
            const QString key = QStringLiteral("bench-%1-%2").arg(round).arg(i);
            (void)cache->request(key, QStringLiteral("glb"), [&glb] { return glb; });
            const auto soup = Vorn::MeshSoupCache::instance()->soupFor(key, QStringLiteral("glb"), QString(),
                                                                       [&glb] { return glb; });
            triangles += soup ? qint64(soup->size() / 3) : 0;
        }
    }
    state.counters["models"] = double(models.size());
    state.counters["triangles"] = double(triangles);
    state.counters["per_model"] = benchmark::Counter(double(models.size()), benchmark::Counter::kIsIterationInvariantRate
                                                                                | benchmark::Counter::kInvert);
    state.counters["per_triangle"] =
        benchmark::Counter(double(triangles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    cache->setSynchronous(false);
}
BENCHMARK(BM_ConvertAndCacheTestModels)->Unit(benchmark::kMillisecond)->Iterations(1);

// The plan art of 1,000 placements of one model asset, each moved and turned
// in plan: one art is built, 999 are shared (range 1: the cache is cleared
// before every placement, so every placement builds its own).
void BM_ProjectedArtOfThousandInstances(benchmark::State &state)
{
    modelAssetsBenchApp();
    Vorn::BalsamCache::instance()->setSynchronous(true);
    QFile file(QStringLiteral(VORN_ASSIMP_MODELS "/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb"));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("assimp-testmodels is not installed");
        return;
    }
    Vorn::DocumentAssetStore store;
    const QString assetId = store.storeRawAsset(file.readAll(), QStringLiteral("model/gltf-binary"), QStringLiteral("engine"));
    Vorn::Document document;
    QList<Vorn::SceneObject3D *> parts;
    for (int i = 0; i < 1000; ++i) {
        auto *mesh = document.createObject<Vorn::SceneObject3D>();
        mesh->meshAssetIdAttribute().set(assetId);
        mesh->meshFormatAttribute().set(QStringLiteral("glb"));
        mesh->locationAttribute().set(double(i % 40) * 20000.0, double(i / 40) * 20000.0, 0.0);
        mesh->rotationAttribute().set(0.0, 0.0, double(i) * 0.1);
        parts.append(mesh);
    }
    const bool coldEveryTime = state.range(0) == 1;
    std::size_t segments = 0;
    for (auto _ : state) {
        std::fflush(stdout);
        Vorn::ProjectedLineArtCache::instance()->clear();
        segments = 0;
        for (Vorn::SceneObject3D *part : std::as_const(parts)) {
            if (coldEveryTime)
                Vorn::ProjectedLineArtCache::instance()->clear();
            const Vorn::PlacedArt placed = Vorn::classifyMeshPart(part, &store, false);
            segments += placed.art ? std::size_t(placed.art->segments.size()) : 0;
        }
    }
    state.counters["segments"] = double(segments);
    Vorn::BalsamCache::instance()->setSynchronous(false);
}
BENCHMARK(BM_ProjectedArtOfThousandInstances)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
