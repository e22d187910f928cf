// DXF import speed: a generated ASCII DXF of about 100 MB (lines, arcs,
// polylines, texts, hatches and inserts of a block) read by the import
// worker's reader in process (all cores, and one thread), by the worker
// program as the import starts it (file to JSON on standard output), and by
// ezdxf in the same run. The ezdxf case reports the worker's speed-up over
// it. Targets: at least 100 MB/s, and at least 30 times ezdxf.
//
//   build/bench/bench_dxf            (Release build; ezdxf takes a minute)

#include "io/dxf/DxfImport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {
namespace dxfbench {

constexpr size_t kTargetBytes = 100u << 20;

std::string &drawing()
{
    static std::string text = [] {
        std::string out;
        out.reserve(kTargetBytes + (1 << 20));
        auto g = [&out](int code, const std::string &value) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "%3d\n", code);
            out += buffer;
            out += value;
            out += '\n';
        };
        auto r = [](double v) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.6f", v);
            return std::string(buffer);
        };
        g(0, "SECTION"); g(2, "HEADER"); g(9, "$ACADVER"); g(1, "AC1015"); g(9, "$INSUNITS"); g(70, "4"); g(0, "ENDSEC");
        g(0, "SECTION"); g(2, "TABLES"); g(0, "TABLE"); g(2, "LAYER");
        for (int l = 0; l < 8; ++l) {
            g(0, "LAYER"); g(2, "LAYER-" + std::to_string(l)); g(70, "0"); g(62, std::to_string(l + 1)); g(6, "Continuous");
        }
        g(0, "ENDTAB"); g(0, "ENDSEC");
        g(0, "SECTION"); g(2, "BLOCKS");
        g(0, "BLOCK"); g(5, "81"); g(100, "AcDbEntity"); g(8, "0"); g(100, "AcDbBlockBegin"); g(2, "SEAT"); g(70, "0"); g(10, "0.0"); g(20, "0.0"); g(30, "0.0");
        g(0, "LWPOLYLINE"); g(5, "80"); g(100, "AcDbEntity"); g(8, "0"); g(100, "AcDbPolyline"); g(90, "4"); g(70, "1");
        g(10, "0.0"); g(20, "0.0"); g(10, "450.0"); g(20, "0.0"); g(10, "450.0"); g(20, "500.0"); g(10, "0.0"); g(20, "500.0");
        g(0, "ENDBLK"); g(5, "82"); g(100, "AcDbEntity"); g(8, "0"); g(100, "AcDbBlockEnd");
        g(0, "ENDSEC");
        g(0, "SECTION"); g(2, "ENTITIES");
        unsigned long i = 0;
        while (out.size() < kTargetBytes) {
            const double x = static_cast<double>(i % 1000) * 1.37, y = static_cast<double>(i / 1000) * 2.11;
            const std::string layer = "LAYER-" + std::to_string(i % 8);
            switch (i % 6) {
            case 0:
                g(0, "LINE"); g(5, std::to_string(i + 0x100)); g(100, "AcDbEntity"); g(8, layer); g(100, "AcDbLine");
                g(10, r(x)); g(20, r(y)); g(30, "0.0"); g(11, r(x + 3.5)); g(21, r(y + 1.25)); g(31, "0.0");
                break;
            case 1:
                g(0, "ARC"); g(5, std::to_string(i + 0x100)); g(100, "AcDbEntity"); g(8, layer); g(100, "AcDbCircle");
                g(10, r(x)); g(20, r(y)); g(30, "0.0"); g(40, r(1.5 + (i % 7))); g(100, "AcDbArc"); g(50, r(15.0)); g(51, r(200.0));
                break;
            case 2:
                g(0, "LWPOLYLINE"); g(5, std::to_string(i + 0x100)); g(100, "AcDbEntity"); g(8, layer); g(100, "AcDbPolyline");
                g(90, "5"); g(70, "0");
                for (int k = 0; k < 5; ++k) {
                    g(10, r(x + k)); g(20, r(y + (k % 2)));
                    if (k == 2)
                        g(42, "0.414214");
                }
                break;
            case 3:
                g(0, "TEXT"); g(5, std::to_string(i + 0x100)); g(100, "AcDbEntity"); g(8, layer); g(100, "AcDbText");
                g(10, r(x)); g(20, r(y)); g(30, "0.0"); g(40, "2.5"); g(1, "Seat " + std::to_string(i)); g(50, "30.0");
                g(100, "AcDbText");
                break;
            case 4:
                g(0, "HATCH"); g(5, std::to_string(i + 0x100)); g(100, "AcDbEntity"); g(8, layer); g(100, "AcDbHatch");
                g(10, "0.0"); g(20, "0.0"); g(30, "0.0"); g(210, "0.0"); g(220, "0.0"); g(230, "1.0"); g(2, "SOLID");
                g(70, "1"); g(71, "0"); g(91, "1"); g(92, "2"); g(72, "0"); g(73, "1"); g(93, "4");
                g(10, r(x)); g(20, r(y)); g(10, r(x + 2)); g(20, r(y)); g(10, r(x + 2)); g(20, r(y + 2)); g(10, r(x)); g(20, r(y + 2));
                g(97, "0"); g(75, "0"); g(76, "1"); g(98, "0");
                break;
            default:
                g(0, "INSERT"); g(5, std::to_string(i + 0x100)); g(100, "AcDbEntity"); g(8, layer); g(100, "AcDbBlockReference");
                g(2, "SEAT"); g(10, r(x)); g(20, r(y)); g(30, "0.0"); g(50, r(static_cast<double>(i % 360)));
                break;
            }
            ++i;
        }
        g(0, "ENDSEC"); g(0, "EOF");
        return out;
    }();
    return text;
}

const std::string &drawingFile()
{
    static const std::string path = [] {
        const std::string file = "/tmp/vorn_bench_dxf_" + std::to_string(getpid()) + ".dxf";
        std::ofstream(file, std::ios::binary) << drawing();
        return file;
    }();
    return path;
}

double megabytes() { return static_cast<double>(drawing().size()) / (1 << 20); }

// The best speed of the worker's reader in this run, for the comparison.
double bestWorkerMBps = 0;

void BM_WorkerReader(benchmark::State &state)
{
    const std::string &bytes = drawing();
    Vorn::Dxf::ImportOptions options;
    options.threads = static_cast<int>(state.range(0));
    size_t json = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        Vorn::Dxf::ImportResult result = Vorn::Dxf::importDxf(bytes, options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        json = result.json.size();
        state.SetIterationTime(seconds);
        bestWorkerMBps = std::max(bestWorkerMBps, megabytes() / seconds);
        benchmark::DoNotOptimize(result.json.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["MB"] = megabytes();
    state.counters["jsonMB"] = static_cast<double>(json) / (1 << 20);
}
BENCHMARK(BM_WorkerReader)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

double runSeconds(const std::string &command)
{
    const auto started = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return status == 0 ? seconds : -1.0;
}

// The worker program as the import starts it: read, parse, print the JSON.
void BM_WorkerProgram(benchmark::State &state)
{
    const std::string command = std::string(VORN_IMPORT_WORKER) + " '" + drawingFile() + "' > /dev/null";
    for (auto _ : state) {
        const double seconds = runSeconds(command);
        if (seconds < 0) {
            state.SkipWithError("the worker failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * drawing().size()));
}
BENCHMARK(BM_WorkerProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ezdxf reading the same file; "speedup" is the worker's best speed above
// divided by ezdxf's.
void BM_Ezdxf(benchmark::State &state)
{
    const std::string command = "/usr/bin/python3 -c \"import ezdxf, sys; ezdxf.readfile(sys.argv[1])\" '" + drawingFile() + "'";
    double seconds = 0;
    for (auto _ : state) {
        seconds = runSeconds(command);
        if (seconds < 0) {
            state.SkipWithError("ezdxf is not installed or failed (python3-ezdxf)");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * drawing().size()));
    state.counters["speedup"] = bestWorkerMBps / (megabytes() / seconds);
}
BENCHMARK(BM_Ezdxf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace dxfbench
} // namespace
