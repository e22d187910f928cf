// Library dock benchmarks over a user library of 10,000 items (20 folders,
// every third item tagged, each with a small thumbnail): filling the grid
// with every item (a search that matches all of them in the whole source),
// one keystroke of a search, and scrolling the grid a screen at a time with
// its thumbnail batches. The counters show how many thumbnails were asked of
// the source since the panel was made, so a picture fetched twice shows as
// more requests than pictures shown. Targets: population <= 150 ms, keystroke <= 16 ms. Runs offscreen
// unless QT_QPA_PLATFORM is set; by hand, never by ctest.

#include "library/GlobalLibrarySource.h"
#include "library/LibraryItemRoles.h"
#include "library/UserLibraryStore.h"
#include "libraryui/LibraryPanel.h"
#include "scene/data/DocumentObjectRegistry.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

QApplication *libraryPanelBenchApp()
{
    if (!qApp) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_libraryui";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("MirlowAppBench"));
        QCoreApplication::setApplicationName(QStringLiteral("MirlowAppBench"));
        Vorn::registerDocumentObjectTypes();
    }
    return qobject_cast<QApplication *>(qApp);
}

struct LibraryPanelBenchFixture
{
    QTemporaryDir dir;
    Vorn::UserLibraryStore store;
    std::unique_ptr<Vorn::LibraryPanel> panel;

    LibraryPanelBenchFixture()
    {
        libraryPanelBenchApp();
        (void)store.open(dir.filePath(QStringLiteral("bench.db")));
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(QColor(40, 120, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QString geometry = QStringLiteral("[{\"type\":\"RectangleObject\",\"props\":{\"Corner2\":[500,400,0]}}]");
        for (int i = 0; i < 10000; ++i) {
            const QString id = QStringLiteral("row-%1").arg(i);
            (void)store.exportAsset(id, QStringLiteral("Item %1").arg((i * 7919) % 10000), geometry, png,
                                    QStringLiteral("2d-object"), QStringLiteral("Folder %1").arg(i % 20), QByteArray(),
                                    QString());
            if (i % 3 == 0)
                (void)store.setAssetTags(id, {QStringLiteral("stage"), QStringLiteral("set")});
        }
        panel = std::make_unique<Vorn::LibraryPanel>();
        panel->resize(1200, 800);
        panel->show();
        panel->setUserLibraryStore(&store);
        panel->selectTreeFolder(QStringLiteral("global"), QString());
        QCoreApplication::processEvents();
    }
};

LibraryPanelBenchFixture &libraryPanelBenchFixture()
{
    static LibraryPanelBenchFixture fixture;
    return fixture;
}

// Every item of the source in the grid: the search "item" in "This Source".
void BM_LibraryPanelPopulateAll(benchmark::State &state)
{
    LibraryPanelBenchFixture &fixture = libraryPanelBenchFixture();
    QLineEdit *search = fixture.panel->searchField();
    bool upper = false;
    for (auto _ : state) {
        // Either spelling matches every item: each change is one fill of 10,000 tiles.
        search->setText(upper ? QStringLiteral("ITEM") : QStringLiteral("item"));
        upper = !upper;
    }
    state.counters["tiles"] = double(fixture.panel->grid()->count());
}
BENCHMARK(BM_LibraryPanelPopulateAll)->Unit(benchmark::kMillisecond);

// One keystroke that narrows a whole-source search.
void BM_LibraryPanelKeystroke(benchmark::State &state)
{
    LibraryPanelBenchFixture &fixture = libraryPanelBenchFixture();
    QLineEdit *search = fixture.panel->searchField();
    search->setText(QStringLiteral("item 12"));
    for (auto _ : state) {
        search->setText(QStringLiteral("item 123"));
        state.PauseTiming();
        search->setText(QStringLiteral("item 12"));
        state.ResumeTiming();
    }
    state.counters["tiles"] = double(fixture.panel->grid()->count());
}
BENCHMARK(BM_LibraryPanelKeystroke)->Unit(benchmark::kMillisecond);

// A folder of 500 tiles scrolled from top to bottom a screen at a time, each
// screen with the thumbnail batches it starts.
void BM_LibraryPanelScrollFolder(benchmark::State &state)
{
    LibraryPanelBenchFixture &fixture = libraryPanelBenchFixture();
    fixture.panel->searchField()->clear();
    fixture.panel->selectTreeFolder(QStringLiteral("global"), QStringLiteral("Folder 7"));
    QListWidget *grid = fixture.panel->grid();
    QScrollBar *bar = grid->verticalScrollBar();
    int screens = 0;
    int requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.panel->selectTreeFolder(QStringLiteral("global"), QStringLiteral("Folder 8"));
        fixture.panel->selectTreeFolder(QStringLiteral("global"), QStringLiteral("Folder 7"));
        const int before = fixture.panel->thumbnailRequests();
        state.ResumeTiming();
        screens = 0;
        for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
            bar->setValue(value);
            QCoreApplication::processEvents();
            ++screens;
        }
        state.PauseTiming();
        requests += fixture.panel->thumbnailRequests() - before;
        state.ResumeTiming();
    }
    state.counters["screens"] = screens;
    state.counters["tiles"] = double(grid->count());
    // Since the panel was made: the 500 tiles of the folder plus the previews
    // of the root's 20 folder tiles (3 each, 3 of them the folder's own) when
    // no picture was fetched twice, however often the folder was scrolled.
    state.counters["thumbnail requests"] = fixture.panel->thumbnailRequests();
    state.counters["requests in last pass"] = requests;
}
BENCHMARK(BM_LibraryPanelScrollFolder)->Unit(benchmark::kMillisecond);

} // namespace
