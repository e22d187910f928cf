// DEFLATE and ZIP decoding benchmarks: the program's own decoder against zlib
// on the same bytes in the same run. Run by hand (Release build), never by
// ctest.
//
//   BM_InflateBuffer         a 50 MB buffer (prose-like text and binary
//                            records in turn) deflated by zlib at level 6
//   BM_ReadArchive/<file>    every entry of a real test file through
//                            ZipReader::read: the largest one, and the largest
//                            one with deflated entries
//
// Counters: MB/s (10^6 bytes) is the program's decoded output per second over
// the timed loop (bytes_per_second the same in binary units); zlib_MB/s is
// zlib's rate on the same input (raw inflate, and a plain copy for stored
// entries), measured right after the timed loop; vs_zlib is the program's rate
// over zlib's (above 1: faster).

#include "io/zip/InflateRaw.h"
#include "io/zip/ZipReader.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using InflateBenchBytes = std::vector<std::uint8_t>;
using InflateBenchClock = std::chrono::steady_clock;

InflateBenchBytes inflateBenchDeflate(const InflateBenchBytes &data, int level)
{
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    InflateBenchBytes out(deflateBound(&stream, uLong(data.size())));
    stream.next_in = const_cast<std::uint8_t *>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// zlib's raw inflate into a buffer of the known size.
bool inflateBenchZlib(const std::uint8_t *input, std::size_t size, InflateBenchBytes &out)
{
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        return false;
    stream.next_in = const_cast<std::uint8_t *>(input);
    stream.avail_in = uInt(size);
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

// 50 MB alternating between prose-like text and float records with repeats
// at many distances, deflated once per run.
struct InflateBenchBuffer
{
    InflateBenchBytes plain;
    InflateBenchBytes deflated;

    static const InflateBenchBuffer &get()
    {
        static const InflateBenchBuffer buffer = [] {
            InflateBenchBuffer made;
            static const char *const words[] = {"truss ", "fixture ", "hoist ", "beam ", "yoke ", "gobo ",
                                                "dimmer ", "pan ", "tilt ", "universe ", "address ", "stage\n"};
            std::mt19937 random(50);
            const std::size_t total = 50u << 20;
            made.plain.reserve(total + 70000);
            while (made.plain.size() < total) {
                const std::size_t chunkEnd = made.plain.size() + 65536;
                const bool text = (made.plain.size() >> 16) % 2 == 0;
                while (made.plain.size() < chunkEnd) {
                    if (text) {
                        const char *word = words[random() % std::size(words)];
                        made.plain.insert(made.plain.end(), word, word + std::strlen(word));
                    } else if (made.plain.size() > 64 && random() % 3 == 0) {
                        const std::size_t back = 1 + random() % 32768;
                        for (std::size_t i = 0, n = 3 + random() % 200; i < n; ++i)
                            made.plain.push_back(made.plain[made.plain.size() - back]);
                    } else {
                        const float value = float(random() % 4096) * 0.125f;
                        const auto *raw = reinterpret_cast<const std::uint8_t *>(&value);
                        made.plain.insert(made.plain.end(), raw, raw + sizeof value);
                    }
                }
            }
            made.plain.resize(total);
            made.deflated = inflateBenchDeflate(made.plain, 6);
            return made;
        }();
        return buffer;
    }
};

void inflateBenchReport(benchmark::State &state, double ourSeconds, double zlibSeconds, double bytes)
{
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
    const double ourRate = bytes * double(state.iterations()) / ourSeconds;
    const double zlibRate = bytes / zlibSeconds;
    state.counters["MB/s"] = ourRate / 1e6;
    state.counters["zlib_MB/s"] = zlibRate / 1e6;
    state.counters["vs_zlib"] = ourRate / zlibRate;
}

void BM_InflateBuffer(benchmark::State &state)
{
    const InflateBenchBuffer &buffer = InflateBenchBuffer::get();
    std::vector<std::uint8_t> out;
    const auto start = InflateBenchClock::now();
    for (auto _ : state) {
        if (!Vorn::inflateRaw(buffer.deflated.data(), buffer.deflated.size(), buffer.plain.size(), out)) {
            state.SkipWithError("inflateRaw failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    const double ourSeconds = std::chrono::duration<double>(InflateBenchClock::now() - start).count();
    if (out != buffer.plain) {
        state.SkipWithError("decoded bytes differ");
        return;
    }

    InflateBenchBytes zlibOut(buffer.plain.size());
    const int rounds = 3;
    const auto zlibStart = InflateBenchClock::now();
    for (int i = 0; i < rounds; ++i) {
        if (!inflateBenchZlib(buffer.deflated.data(), buffer.deflated.size(), zlibOut))
            state.SkipWithError("zlib failed");
    }
    const double zlibSeconds = std::chrono::duration<double>(InflateBenchClock::now() - zlibStart).count() / rounds;
    inflateBenchReport(state, ourSeconds, zlibSeconds, double(buffer.plain.size()));
    state.counters["ratio"] = double(buffer.plain.size()) / double(buffer.deflated.size());
}
BENCHMARK(BM_InflateBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadArchive(benchmark::State &state, const char *file)
{
    std::ifstream stream(std::string(VORN_GDTF_MVR_TESTDATA) + "/" + file, std::ios::binary);
    const InflateBenchBytes archive((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    Vorn::ZipReader reader;
    if (archive.empty() || !reader.open(archive.data(), archive.size())) {
        state.SkipWithError("test file missing or unreadable");
        return;
    }
    double bytes = 0;
    for (const auto &entry : reader.entries)
        bytes += entry.uncompressedSize;

    std::vector<std::uint8_t> out;
    const auto start = InflateBenchClock::now();
    for (auto _ : state) {
        for (const auto &entry : reader.entries) {
            if (!reader.read(entry, out)) {
                state.SkipWithError("an entry failed to read");
                return;
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    const double ourSeconds = std::chrono::duration<double>(InflateBenchClock::now() - start).count();

    const int rounds = 5;
    InflateBenchBytes zlibOut;
    const auto zlibStart = InflateBenchClock::now();
    for (int i = 0; i < rounds; ++i) {
        for (const auto &entry : reader.entries) {
            const std::uint8_t *local = archive.data() + entry.localHeaderOffset;
            const std::uint8_t *data = local + 30 + (local[26] | local[27] << 8) + (local[28] | local[29] << 8);
            zlibOut.resize(entry.uncompressedSize);
            if (entry.method == 8)
                inflateBenchZlib(data, entry.compressedSize, zlibOut);
            else
                std::memcpy(zlibOut.data(), data, entry.compressedSize);
            benchmark::DoNotOptimize(zlibOut.data());
        }
    }
    const double zlibSeconds = std::chrono::duration<double>(InflateBenchClock::now() - zlibStart).count() / rounds;
    inflateBenchReport(state, ourSeconds, zlibSeconds, bytes);
}
BENCHMARK_CAPTURE(BM_ReadArchive, largest_file, "Robe_Lighting@Robin_MMX_Blade@2023-07-25__Beam_revision.gdtf")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadArchive, largest_deflated_file, "basic_gdtf.mvr")->Unit(benchmark::kMillisecond);

} // namespace
