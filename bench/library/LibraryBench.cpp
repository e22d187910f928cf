// Library benchmarks: listing a user library of 10,000 rows, straight from
// the database and through the user-library source (all rows of one folder,
// and a folder tile's sorted first three). The rows are spread over 20
// folders with tags and a drawn geometry of a few hundred bytes, as exported
// symbols carry. Run by hand, never by ctest.

#include "library/GlobalLibrarySource.h"
#include "library/UserLibraryStore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct LibraryBenchFixture
{
    QTemporaryDir dir;
    Vorn::UserLibraryStore store;

    explicit LibraryBenchFixture(int rows)
    {
        (void)store.open(dir.filePath(QStringLiteral("bench.db")));
        const QString geometry = QStringLiteral("[{\"type\":\"RectangleObject\",\"props\":{\"Corner2\":[500,400,0]}},"
                                                "{\"type\":\"@asset\",\"data\":{\"EquipmentType\":\"\"}}]");
        for (int i = 0; i < rows; ++i) {
            const QString id = QStringLiteral("row-%1").arg(i);
            (void)store.exportAsset(id, QStringLiteral("Item %1").arg((i * 7919) % rows), geometry, QByteArray(),
                                    QStringLiteral("2d-object"), QStringLiteral("Folder %1").arg(i % 20), QByteArray(),
                                    QString());
            if (i % 3 == 0)
                (void)store.setAssetTags(id, {QStringLiteral("stage"), QStringLiteral("set")});
        }
    }
};

LibraryBenchFixture &libraryBenchFixture()
{
    static LibraryBenchFixture fixture(10000);
    return fixture;
}

void BM_UserLibraryListAssets(benchmark::State &state)
{
    LibraryBenchFixture &fixture = libraryBenchFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.store.listAssets());
    state.counters["rows/s"] = benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UserLibraryListAssets)->Unit(benchmark::kMillisecond);

void BM_UserLibrarySourceFolder(benchmark::State &state)
{
    LibraryBenchFixture &fixture = libraryBenchFixture();
    Vorn::GlobalLibrarySource source;
    source.setStore(&fixture.store);
    for (auto _ : state)
        benchmark::DoNotOptimize(source.items(QStringLiteral("Folder 7")));
}
BENCHMARK(BM_UserLibrarySourceFolder)->Unit(benchmark::kMillisecond);

void BM_UserLibrarySourceFolderTile(benchmark::State &state)
{
    LibraryBenchFixture &fixture = libraryBenchFixture();
    Vorn::GlobalLibrarySource source;
    source.setStore(&fixture.store);
    for (auto _ : state)
        benchmark::DoNotOptimize(source.itemsSortedByName(QStringLiteral("Folder 7"), 3));
}
BENCHMARK(BM_UserLibrarySourceFolderTile)->Unit(benchmark::kMillisecond);

} // namespace
