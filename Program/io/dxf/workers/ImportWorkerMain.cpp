// dwg_import_worker: reads one DWG or DXF drawing and prints the import
// envelope (JSON) on standard output.
//
//   dwg_import_worker <drawing> [--verbose]
//
// DXF files are read by the program's own reader. DWG files are handed to
// dwg_reader/read_dwg.mjs beside this program, a Node.js program that reads
// them through the LibreDWG WebAssembly package and writes them out as DXF,
// which the same reader then reads, so both formats give the same records.
// A drawing that cannot be read gives {"error": message}; so does a run
// longer than the time limit (VORN_DWG_WORKER_TIME_LIMIT seconds, default
// 110, below the 120 s after which the program stops waiting), which ends
// the worker and its Node.js process. --verbose adds timings on standard error.
#include "ChildProcess.h"

#include "io/dxf/DxfImport.h"
#include "io/dxf/JsonOut.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace importworker {

using Clock = std::chrono::steady_clock;

std::mutex outputMutex;
bool outputDone = false;

// emit: prints the envelope once; the watchdog and the reader race for it.
void emit(const std::string &json)
{
    std::lock_guard<std::mutex> lock(outputMutex);
    if (outputDone)
        return;
    outputDone = true;
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string errorJson(const std::string &message)
{
    std::string json;
    Vorn::Dxf::JsonOut out(json);
    out.beginObject();
    out.fieldString("error", message);
    out.endObject();
    return json;
}

double timeLimitSeconds()
{
    const char *value = std::getenv("VORN_DWG_WORKER_TIME_LIMIT");
    if (value && *value) {
        const double seconds = std::atof(value);
        if (seconds > 0)
            return seconds;
    }
    return 110.0;
}

std::string executableDir()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// MappedFile: a drawing mapped into memory read-only, so that a large file
// is parsed where it lies instead of being copied first.
struct MappedFile
{
    const char *data = nullptr;
    size_t size = 0;
    MappedFile() = default;
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;
    ~MappedFile()
    {
        if (data && size)
            munmap(const_cast<char *>(data), size);
    }
};

bool mapFile(const std::string &path, MappedFile &file, std::string &error)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        error = "Cannot open \"" + path + "\": " + std::strerror(errno) + ".";
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = "Cannot read \"" + path + "\": it is not a file.";
        return false;
    }
    file.size = static_cast<size_t>(info.st_size);
    if (file.size > 0) {
        void *mapped = mmap(nullptr, file.size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            close(fd);
            file.size = 0;
            error = "Cannot read \"" + path + "\": " + std::strerror(errno) + ".";
            return false;
        }
        madvise(mapped, file.size, MADV_SEQUENTIAL | MADV_WILLNEED);
        file.data = static_cast<const char *>(mapped);
    }
    close(fd);
    return true;
}

bool looksLikeDwg(std::string_view bytes)
{
    return bytes.size() >= 6 && bytes.substr(0, 4) == "AC10" && bytes[4] >= '0' && bytes[4] <= '9';
}

// readDwg: the DWG as DXF text, through the Node.js reader.
bool readDwg(const std::string &path, Clock::time_point deadline, std::string &dxf, std::string &error, bool verbose)
{
    const std::string dir = executableDir();
    const std::string script = dir + "/dwg_reader/read_dwg.mjs";
    const std::string package = dir + "/dwg_reader/node_modules/@mlightcad/libredwg-web/package.json";
    const char *nodeOverride = std::getenv("VORN_DWG_NODE");
    const std::string node = Vorn::Dxf::findInPath(nodeOverride && *nodeOverride ? nodeOverride : "node");
    if (node.empty()) {
        error = "Reading DWG files needs Node.js, which is not installed: install Node.js (the Debian package "
                "\"nodejs\"), then run ./run.sh once to set up the DWG reader.";
        return false;
    }
    if (access(script.c_str(), R_OK) != 0 || access(package.c_str(), R_OK) != 0) {
        error = "The DWG reader is not set up beside the program (" + dir
            + "/dwg_reader): run ./run.sh once with npm available to install it.";
        return false;
    }
    const auto started = Clock::now();
    Vorn::Dxf::ChildRun run = Vorn::Dxf::runChild(node, {script, path}, deadline);
    if (verbose)
        std::fprintf(stderr, "dwg_import_worker: DWG read by Node.js in %lld ms (exit %d)\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count()),
                     run.exitCode);
    if (!run.started) {
        error = "The DWG reader could not be started (" + node + "): " + run.startError + ".";
        return false;
    }
    if (run.timedOut)
        return false;   // the watchdog reports
    if (run.exitCode != 0) {
        std::string reason = run.err;
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
            reason.pop_back();
        const size_t lastLine = reason.rfind('\n');
        if (lastLine != std::string::npos)
            reason = reason.substr(lastLine + 1);
        error = reason.empty() ? "The DWG file could not be read." : reason;
        return false;
    }
    dxf = std::move(run.out);
    return true;
}

} // namespace importworker
} // namespace

int main(int argc, char **argv)
{
    using namespace importworker;
    const auto started = Clock::now();
    std::string path;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else if (path.empty())
            path = argv[i];
    }
    if (path.empty()) {
        emit(errorJson("No drawing was given: dwg_import_worker <drawing.dwg|drawing.dxf> [--verbose]"));
        return 2;
    }

    // The watchdog: ends a run that takes too long, with a message.
    const double limit = timeLimitSeconds();
    const auto deadline = started + std::chrono::milliseconds(static_cast<long long>(limit * 1000));
    std::thread([limit, deadline]() {
        std::this_thread::sleep_until(deadline);
        Vorn::Dxf::killCurrentChild();
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", limit);
        emit(errorJson(std::string("Reading the drawing took longer than ") + seconds
                       + " s and was stopped; the file may be damaged or too large."));
        std::_Exit(3);
    }).detach();

    std::string error;
    MappedFile mapped;
    if (!mapFile(path, mapped, error)) {
        emit(errorJson(error));
        return 1;
    }
    std::string_view bytes(mapped.data ? mapped.data : "", mapped.size);
    std::string dxf;
    const auto read = Clock::now();
    Vorn::Dxf::ImportOptions options;
    if (const char *kinds = std::getenv("VORN_DWG_WORKER_SOURCE_KINDS"); kinds && *kinds == '1')
        options.sourceKinds = true;
    if (looksLikeDwg(bytes)) {
        const std::string version(bytes.substr(0, 6));
        if (!readDwg(path, deadline, dxf, error, verbose)) {
            if (!error.empty())
                emit(errorJson(error));
            else
                std::this_thread::sleep_until(deadline + std::chrono::seconds(5));   // the watchdog reports
            return 1;
        }
        options.versionLabel = "DWG " + Vorn::Dxf::versionName(version);
        bytes = dxf;
    }
    Vorn::Dxf::ImportResult result = Vorn::Dxf::importDxf(bytes, options);
    if (verbose) {
        const auto ms = [](Clock::duration d) {
            return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
        };
        std::fprintf(stderr, "dwg_import_worker: %zu bytes, read %lld ms, parsed %lld ms on %d thread(s), %ld entities, %zu bytes of JSON\n",
                     bytes.size(), ms(read - started), ms(Clock::now() - read), result.threads, result.entities,
                     result.json.size());
    }
    emit(result.json);
    // The envelope is out; skip freeing the large buffers one by one.
    std::fflush(stdout);
    std::_Exit(result.ok ? 0 : 1);
}
