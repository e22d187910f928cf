// Geometry build: every dirty renderable is tessellated exactly once per
// build, on the pool for 64 or more and inline below that, with a result equal
// to tessellating each one alone on this thread. Zoom callbacks run before the
// tessellation, only for renderables whose bounds meet the visible rectangle
// (touching counts; an empty rectangle makes all eligible); pending callbacks
// run once, "always" callbacks every build. The trace writes one BEGIN/END
// pair per traced tessellation and nothing for clean renderables.

#include "render2d/Scene2DRenderer.h"
#include "render2d/TessellationTrace.h"

#include <QDir>
#include <QFile>
#include <QPainterPath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QPainterPath geometryBuildOutline(int i)
{
    QPainterPath p;
    const double x = (i % 37) * 300.0;
    const double y = (i / 37) * 300.0;
    switch (i % 4) {
    case 0:
        p.addRect(x, y, 100 + i % 50, 60);
        break;
    case 1:
        p.addEllipse(QPointF(x, y), 80, 40 + i % 30);
        break;
    case 2:
        p.moveTo(x, y);
        p.lineTo(x + 100, y + 20);
        p.lineTo(x + 50, y + 120);
        break;
    default:
        p.addPolygon(QPolygonF({{x, y}, {x + 120, y}, {x + 60, y + 40}, {x + 120, y + 90}, {x, y + 90}}));
        p.closeSubpath();
        break;
    }
    return p;
}

void geometryBuildStyle(Vorn::Renderable2D &r, int i)
{
    r.setPath(geometryBuildOutline(i));
    r.fillMode = i % 3 == 0 ? 1 : (i % 3 == 1 ? 3 : 0);
    r.strokeEnabled = i % 5 != 0;
    if (i % 7 == 0)
        r.setCenter(r.bounds.center() + QPointF(10, 10));
}

Vorn::Renderable2D *geometryBuildAdd(Vorn::Scene2DRenderer &renderer, const QRectF &rect)
{
    Vorn::Renderable2D *r = renderer.getRenderable(Vorn::UniqueId::create(), true);
    QPainterPath p;
    p.addRect(rect);
    r->setPath(p);
    r->strokeEnabled = true;
    return r;
}

TEST(GeometryBuild, ParallelResultEqualsTessellatingEachAlone)
{
    for (int count : {63, 64, 500}) {
        Vorn::Scene2DRenderer renderer;
        std::vector<std::unique_ptr<Vorn::Renderable2D>> alone;
        for (int i = 0; i < count; ++i) {
            const Vorn::UniqueId id = Vorn::UniqueId::create();
            geometryBuildStyle(*renderer.getRenderable(id, true), i);
            alone.push_back(std::make_unique<Vorn::Renderable2D>(id));
            geometryBuildStyle(*alone.back(), i);
            alone.back()->tessellate();
        }
        EXPECT_EQ(Vorn::tessellatesOnPool(count), count >= 64 && !Vorn::serialTessellationRequested());

        EXPECT_TRUE(renderer.buildCpuGeometry(1.0, QRectF()));
        for (const auto &expected : alone) {
            const Vorn::Renderable2D *r = renderer.getRenderable(expected->id, false);
            ASSERT_NE(r, nullptr);
            EXPECT_FALSE(r->geometryDirty);
            EXPECT_EQ(r->solidFill.vertices, expected->solidFill.vertices);
            EXPECT_EQ(r->solidFill.indices, expected->solidFill.indices);
            EXPECT_EQ(r->stencilFill.vertices, expected->stencilFill.vertices);
            EXPECT_EQ(r->stencilFill.indices, expected->stencilFill.indices);
            EXPECT_EQ(r->stencilFill.bounds, expected->stencilFill.bounds);
            EXPECT_EQ(r->strokeMesh.vertices, expected->strokeMesh.vertices);
            EXPECT_EQ(r->strokeMesh.indices, expected->strokeMesh.indices);
            EXPECT_EQ(r->stencilIndexCount, expected->stencilIndexCount);
            EXPECT_EQ(r->strokeIndexCount, expected->strokeIndexCount);
        }
        // Nothing changed since: nothing to do.
        EXPECT_FALSE(renderer.buildCpuGeometry(1.0, QRectF()));
    }
}

TEST(GeometryBuild, RenderablesSharingOneOutlineBuildAlike)
{
    // One implicitly shared path for all: the workers must not race on it.
    QPainterPath shared;
    shared.addEllipse(QPointF(0, 0), 500, 300);
    Vorn::Scene2DRenderer renderer;
    std::vector<Vorn::Renderable2D *> records;
    for (int i = 0; i < 256; ++i) {
        Vorn::Renderable2D *r = renderer.getRenderable(Vorn::UniqueId::create(), true);
        r->setPath(shared);
        r->fillMode = i % 2 ? 1 : 3;
        r->strokeEnabled = true;
        records.push_back(r);
    }
    Vorn::Renderable2D reference(Vorn::UniqueId::create());
    reference.setPath(shared);
    reference.fillMode = 1;
    reference.strokeEnabled = true;
    reference.tessellate();

    ASSERT_TRUE(renderer.buildCpuGeometry(1.0, QRectF()));
    for (const Vorn::Renderable2D *r : records) {
        if (r->fillMode == 1)
            EXPECT_EQ(r->solidFill.vertices, reference.solidFill.vertices);
        else
            EXPECT_FALSE(r->stencilFill.indices.isEmpty());
        EXPECT_EQ(r->strokeMesh.vertices, reference.strokeMesh.vertices);
    }
}

TEST(GeometryBuild, PoolOnlyFromSixtyFourDirtyRenderables)
{
    if (Vorn::serialTessellationRequested())
        GTEST_SKIP() << "VORN_PERF_SERIAL_TESS is set for this run";
    EXPECT_FALSE(Vorn::tessellatesOnPool(0));
    EXPECT_FALSE(Vorn::tessellatesOnPool(63));
    EXPECT_TRUE(Vorn::tessellatesOnPool(64));
    EXPECT_TRUE(Vorn::tessellatesOnPool(100000));
}

TEST(GeometryBuild, ZoomCallbacksFollowTheVisibleRectangle)
{
    Vorn::Scene2DRenderer renderer;
    const QRectF visible(0, 0, 1000, 1000);

    struct Probe
    {
        Vorn::Renderable2D *r;
        int calls = 0;
        double zoom = 0;
    };
    std::vector<Probe> probes(4);
    probes[0].r = geometryBuildAdd(renderer, QRectF(100, 100, 50, 50));  // inside
    probes[1].r = geometryBuildAdd(renderer, QRectF(5000, 0, 50, 50));   // outside
    probes[2].r = geometryBuildAdd(renderer, QRectF(1000, 1000, 20, 20)); // touches a corner
    probes[3].r = geometryBuildAdd(renderer, QRectF(-50, 500, 50, 10));   // touches an edge
    for (Probe &p : probes) {
        p.r->zoomCallback = [&p](double zoom) {
            ++p.calls;
            p.zoom = zoom;
        };
        p.r->zoomCallbackPending = true;
    }

    EXPECT_TRUE(renderer.buildCpuGeometry(2.5, visible));
    EXPECT_EQ(probes[0].calls, 1);
    EXPECT_EQ(probes[0].zoom, 2.5);
    EXPECT_FALSE(probes[0].r->zoomCallbackPending);
    EXPECT_EQ(probes[1].calls, 0);
    EXPECT_TRUE(probes[1].r->zoomCallbackPending);
    EXPECT_EQ(probes[2].calls, 1);
    EXPECT_EQ(probes[3].calls, 1);
    // Out of view, yet its changed outline is tessellated all the same.
    EXPECT_FALSE(probes[1].r->geometryDirty);
    EXPECT_FALSE(probes[1].r->strokeMesh.vertices.isEmpty());

    // Pending callbacks are disarmed after their run; an empty rectangle
    // makes the out-of-view one eligible.
    EXPECT_FALSE(renderer.buildCpuGeometry(3.0, QRectF()));
    EXPECT_EQ(probes[0].calls, 1);
    EXPECT_EQ(probes[1].calls, 1);
    EXPECT_EQ(probes[1].zoom, 3.0);
    EXPECT_FALSE(probes[1].r->zoomCallbackPending);
}

TEST(GeometryBuild, AlwaysCallbacksRunEveryBuildAndMayChangeTheOutline)
{
    Vorn::Scene2DRenderer renderer;
    Vorn::Renderable2D *r = geometryBuildAdd(renderer, QRectF(0, 0, 10, 10));
    ASSERT_TRUE(renderer.buildCpuGeometry(1.0, QRectF()));

    int calls = 0;
    r->zoomCallbackAlways = true;
    r->zoomCallback = [&calls, r](double zoom) {
        ++calls;
        // A zoom-dependent outline: a square of 10 pixels at this zoom.
        QPainterPath p;
        p.addRect(0, 0, 10 / zoom, 10 / zoom);
        r->setPath(p);
    };
    EXPECT_TRUE(renderer.buildCpuGeometry(2.0, QRectF(-100, -100, 200, 200)));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(r->geometryDirty);
    EXPECT_FLOAT_EQ(r->strokeMesh.vertices.at(2).segB[0], 5.0f);
    EXPECT_TRUE(renderer.buildCpuGeometry(4.0, QRectF(-100, -100, 200, 200)));
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(r->strokeMesh.vertices.at(2).segB[0], 2.5f);
}

TEST(GeometryBuild, PendingRequestWithoutCallbackStaysArmed)
{
    Vorn::Scene2DRenderer renderer;
    Vorn::Renderable2D *r = geometryBuildAdd(renderer, QRectF(0, 0, 10, 10));
    r->zoomCallbackPending = true;
    renderer.buildCpuGeometry(1.0, QRectF());
    EXPECT_TRUE(r->zoomCallbackPending);
}

TEST(GeometryBuild, TraceTessellationCountsOnlyDirtyRenderables)
{
    Vorn::Scene2DRenderer renderer;
    Vorn::Renderable2D *r = geometryBuildAdd(renderer, QRectF(0, 0, 10, 10));
    renderer.traceTessellation(r);
    renderer.traceTessellation(r);
    EXPECT_FALSE(r->geometryDirty);
    EXPECT_EQ(renderer.frameStats.tessellated, 1);
    EXPECT_EQ(r->strokeIndexCount, 4 * 6 + 4 * 18);
}

// The switches are read once per process, so these run in a fresh child
// process (re-executed, not forked) with the environment they need.
class GeometryBuildChildProcess : public testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

[[noreturn]] void geometryBuildExit(bool ok, const char *message)
{
    if (!ok)
        std::fprintf(stderr, "%s\n", message);
    std::exit(ok ? 0 : 1);
}

TEST_F(GeometryBuildChildProcess, TraceWritesOneBeginAndEndPerTessellation)
{
    EXPECT_EXIT(
        {
            QTemporaryDir dir;
            qputenv("TMPDIR", dir.path().toLocal8Bit());
            qputenv("VORN_TRACE_TESS", "1");
            if (!Vorn::tessTraceFile())
                geometryBuildExit(false, "trace file not opened");

            Vorn::Scene2DRenderer renderer;
            Vorn::Renderable2D *r = geometryBuildAdd(renderer, QRectF(0, 0, 10, 10));
            r->fillMode = 3;
            renderer.traceTessellation(r);
            renderer.traceTessellation(r); // clean now: writes nothing

            QFile file(dir.filePath(QStringLiteral("vorn-tess-trace.log")));
            if (!file.open(QIODevice::ReadOnly))
                geometryBuildExit(false, "trace file missing");
            const QList<QByteArray> lines = file.readAll().split('\n');
            const QByteArray id = r->id.toString().toLocal8Bit();
            const bool ok = lines.size() == 3 && lines[2].isEmpty()
                && lines[0] == "  tess BEGIN id=" + id + " elems=5 fill=3 stroke=1"
                && lines[1].startsWith("  tess END   id=" + id + " ")
                && lines[1].endsWith(" ms (fillTris=2 strokeTris=32)");
            const QByteArray text = "unexpected trace: " + lines.join('|');
            file.close();
            dir.remove(); // exit() skips the destructor
            geometryBuildExit(ok, text.constData());
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(GeometryBuildChildProcess, TraceStaysOffWithoutTheSwitch)
{
    EXPECT_EXIT(
        {
            qputenv("VORN_TRACE_TESS", "no");
            geometryBuildExit(Vorn::tessTraceFile() == nullptr, "trace opened for a non-integer switch");
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(GeometryBuildChildProcess, SerialSwitchKeepsEveryBuildInline)
{
    EXPECT_EXIT(
        {
            qputenv("VORN_PERF_SERIAL_TESS", "1");
            const bool serial = Vorn::serialTessellationRequested() && !Vorn::tessellatesOnPool(100000);
            Vorn::Scene2DRenderer renderer;
            for (int i = 0; i < 100; ++i)
                geometryBuildAdd(renderer, QRectF(i * 20, 0, 10, 10));
            const bool built = renderer.buildCpuGeometry(1.0, QRectF());
            geometryBuildExit(serial && built, "serial switch ignored");
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
