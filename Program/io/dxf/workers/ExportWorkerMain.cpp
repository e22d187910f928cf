// dwg_export_worker: writes a DXF file from the DXF export's JSON payload.
//
//   dwg_export_worker <payload.json> <output.dxf>
//
// Exit code 0 when the file was written. Otherwise a code above 0 and one
// line on standard output that says why (the program shows it); notes about
// records that were left out go to standard error. Texture images are
// already in the "<name>_images" folder beside the output, written by the
// program; the IMAGE entities refer to them by their relative path.
#include "io/dxf/DxfExport.h"
#include "io/dxf/JsonValue.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
namespace exportworker {

bool readAll(const char *path, std::string &bytes)
{
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    char buffer[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace exportworker
} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::printf("Usage: dwg_export_worker <payload.json> <output.dxf>\n");
        return 2;
    }
    std::string bytes;
    if (!exportworker::readAll(argv[1], bytes)) {
        std::printf("Cannot read the export payload \"%s\": %s.\n", argv[1], std::strerror(errno));
        return 3;
    }
    Vorn::Dxf::JsonValue payload;
    std::string error;
    if (!Vorn::Dxf::JsonValue::parse(bytes, payload, error)) {
        std::printf("The export payload is not valid JSON: %s.\n", error.c_str());
        return 4;
    }
    Vorn::Dxf::ExportResult result = Vorn::Dxf::exportDxf(payload);
    if (!result.ok) {
        std::printf("%s\n", result.error.c_str());
        return 5;
    }
    for (const std::string &note : result.notes)
        std::fprintf(stderr, "dwg_export_worker: %s\n", note.c_str());
    const std::string temporary = std::string(argv[2]) + ".partial";
    std::FILE *file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        std::printf("Cannot write \"%s\": %s.\n", argv[2], std::strerror(errno));
        return 6;
    }
    const size_t written = std::fwrite(result.dxf.data(), 1, result.dxf.size(), file);
    const bool closed = std::fclose(file) == 0;
    if (written != result.dxf.size() || !closed || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::remove(temporary.c_str());
        std::printf("Cannot write \"%s\": %s.\n", argv[2], std::strerror(errno));
        return 6;
    }
    return 0;
}
