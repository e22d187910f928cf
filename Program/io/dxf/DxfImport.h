#pragma once

#include <string>
#include <string_view>

namespace Vorn::Dxf {

struct ImportOptions
{
    int threads = 0;            // 0: as many as the machine has, at most 8
    bool sourceKinds = false;   // records name their DXF kind ("dxfType")
    std::string versionLabel;   // overrides "dwgVersion" (a DWG read through DXF)
};

// ImportResult: the import envelope as JSON text, or the message of why the
// bytes could not be read. `json` is always a complete envelope: on failure
// it holds {"error": message}.
struct ImportResult
{
    bool ok = false;
    std::string error;
    std::string json;
    long entities = 0;          // entities read (all spaces and blocks)
    int threads = 1;            // threads the entities section was read with
};

// importDxf: reads an ASCII or binary DXF file held in memory (R12 to 2018)
// into the import envelope: "dwgVersion", "insunits", "layers", "assets"
// (block records), "entities" (model space), "layouts" (paper space with
// their viewports), "warnings" and "timings". Never throws and never reads
// outside `bytes`; damaged input gives ok = false and a message.
ImportResult importDxf(std::string_view bytes, const ImportOptions &options = {});

// versionName: "2018 (AC1032)" and the like for a $ACADVER code.
std::string versionName(std::string_view acadVer);

} // namespace Vorn::Dxf
