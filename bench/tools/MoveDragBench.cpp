// A move drag of 10,000 selected rectangles with the move tool: 60 preview
// frames (pointer moves) and the commit, once with the preview lift (the
// canvas draws the lifted objects through one matrix) and once written in place
// at every frame. Prints the time per frame and per object, and the commit.

#include "tools/MoveNudgeTool.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/RectangleObject.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QStandardPaths>

#include <sys/resource.h>

namespace {

constexpr int kMoveBenchObjects = 10000;
constexpr int kMoveBenchFrames = 60;

QMouseEvent moveBenchEvent(QEvent::Type type, QPointF p, Qt::MouseButtons buttons)
{
    return QMouseEvent(type, p, p, p, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                       Qt::NoModifier, QPointingDevice::primaryPointingDevice());
}

void moveDragBench(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "bench_tools";
    static char *argv[] = {name, nullptr};
    // Tools are actions: they need the GUI application object (offscreen here).
    static QGuiApplication *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true); // key bindings and settings stay out of the user's profile
        auto *a = new QGuiApplication(argc, argv);
        Vorn::registerDocumentObjectTypes();
        return a;
    }();
    Q_UNUSED(app);
    const bool inPlace = state.range(0) != 0;
    double frameSeconds = 0.0;
    double commitSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        Vorn::Document doc;
        QList<Vorn::DocumentObject *> selection;
        doc.beginBulkAdd();
        for (int i = 0; i < kMoveBenchObjects; ++i) {
            auto *r = doc.createObject<Vorn::RectangleObject>();
            r->locationAttribute().set(double(i % 100) * 200.0, double(i / 100) * 200.0, 0.0);
            r->corner1Attribute().set(-50, -50, 0);
            r->corner2Attribute().set(50, 50, 0);
            selection.append(r);
        }
        doc.endBulkAdd();
        Vorn::MoveNudgeTool tool;
        tool.liftSuppressed = inPlace;
        tool.selectionChanged(selection);
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        QMouseEvent press = moveBenchEvent(QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton);
        tool.mousePressEvent(&press, QPointF(0, 0), &doc);
        for (int f = 1; f <= kMoveBenchFrames; ++f) {
            const QPointF p(f * 10.0, f * 5.0);
            QMouseEvent move = moveBenchEvent(QEvent::MouseMove, p, Qt::LeftButton);
            tool.mouseMoveEvent(&move, p, &doc);
        }
        frameSeconds += timer.nsecsElapsed() * 1e-9;
        timer.restart();
        const QPointF end(kMoveBenchFrames * 10.0, kMoveBenchFrames * 5.0);
        QMouseEvent release = moveBenchEvent(QEvent::MouseButtonRelease, end, Qt::NoButton);
        tool.mouseReleaseEvent(&release, end, &doc);
        commitSeconds += timer.nsecsElapsed() * 1e-9;
        if (doc.undoText() != QStringLiteral("Move"))
            state.SkipWithError("the move did not commit");
    }
    const double runs = double(state.iterations());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["frame_ms"] = frameSeconds / runs / kMoveBenchFrames * 1e3;
    state.counters["frame_us_per_object"] = frameSeconds / runs / kMoveBenchFrames / kMoveBenchObjects * 1e6;
    state.counters["commit_ms"] = commitSeconds / runs * 1e3;
    state.counters["commit_us_per_object"] = commitSeconds / runs / kMoveBenchObjects * 1e6;
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

} // namespace

// Argument: 0 lifted (the canvas's drag), 1 written in place at every frame.
BENCHMARK(moveDragBench)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
