#pragma once

#include <string>
#include <vector>

namespace Vorn::Dxf {

class JsonValue;

// ExportResult: the DXF text written for an export payload, or why none was.
struct ExportResult
{
    bool ok = false;
    std::string error;
    std::string dxf;
    int entities = 0;                 // entities written
    std::vector<std::string> notes;   // records that were left out, and why
};

// exportDxf: turns the DXF export payload ({"entities": [...], "layers":
// [...]}, coordinates in drawing units, angles in radians) into an ASCII
// DXF file of AutoCAD 2000 (AC1015): layers, model space entities (LINE,
// CIRCLE, ARC, ELLIPSE, POINT, LWPOLYLINE, HATCH, SOLID, TEXT or MTEXT for
// texts of several lines, IMAGE with its image definition) and the
// objects a reader expects beside them. Texts are written in the file's
// code page (Windows-1252) with \U+XXXX escapes for other characters.
ExportResult exportDxf(const JsonValue &payload);

} // namespace Vorn::Dxf
