#include "io/dxf/DxfExport.h"

#include "io/dxf/DxfColours.h"
#include "io/dxf/DxfGeometry.h"
#include "io/dxf/JsonValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace Vorn::Dxf {

namespace {
namespace dxfexport {

// Writer: group codes and values in the ASCII form.
class Writer
{
public:
    std::string text;

    void code(int c)
    {
        char buffer[16];
        const int n = std::snprintf(buffer, sizeof buffer, "%3d\n", c);
        text.append(buffer, static_cast<size_t>(n));
    }
    void str(int c, std::string_view value)
    {
        code(c);
        text.append(value);
        text.push_back('\n');
    }
    void real(int c, double value)
    {
        code(c);
        if (!std::isfinite(value))
            value = 0.0;
        if (value == 0.0)
            value = 0.0;   // no "-0"
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string_view number(buffer, static_cast<size_t>(result.ptr - buffer));
        text.append(number);
        // A real is written with a point, as readers of group 10 expect.
        if (number.find_first_of(".eE") == std::string_view::npos)
            text.append(".0");
        text.push_back('\n');
    }
    void integer(int c, long long value)
    {
        code(c);
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        text.append(buffer, result.ptr);
        text.push_back('\n');
    }
    void handle(int c, unsigned long long value)
    {
        code(c);
        char buffer[24];
        const int n = std::snprintf(buffer, sizeof buffer, "%llX", value);
        text.append(buffer, static_cast<size_t>(n));
        text.push_back('\n');
    }
    void point(int c, double x, double y, double z = 0.0)
    {
        real(c, x);
        real(c + 10, y);
        real(c + 20, z);
    }
};

// cp1252Byte: the Windows-1252 byte of a code point, -1 when it has none.
int cp1252Byte(uint32_t cp)
{
    if (cp >= 0xA0 && cp <= 0xFF)
        return static_cast<int>(cp);
    static const uint16_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
        0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    for (int k = 0; k < 32; ++k)
        if (high[k] && high[k] == cp)
            return 0x80 + k;
    return -1;
}

// escaped: UTF-8 text in the file's code page, with \U+XXXX for everything else; line
// breaks become `lineBreak`.
std::string escaped(std::string_view utf8, std::string_view lineBreak)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == '\n') { out.append(lineBreak); ++i; continue; }
        if (c == '\r') { ++i; continue; }
        if (c < 0x20) { out.push_back(' '); ++i; continue; }
        if (c < 0x80) { out.push_back(static_cast<char>(c)); ++i; continue; }
        uint32_t cp = 0xFFFD;
        size_t n = 1;
        if (c >= 0xC0 && c < 0xE0 && i + 1 < utf8.size()) { cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F); n = 2; }
        else if (c >= 0xE0 && c < 0xF0 && i + 2 < utf8.size()) { cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F); n = 3; }
        else if (c >= 0xF0 && i + 3 < utf8.size()) { cp = ((c & 0x07) << 18) | ((utf8[i + 1] & 0x3F) << 12) | ((utf8[i + 2] & 0x3F) << 6) | (utf8[i + 3] & 0x3F); n = 4; }
        // Windows-1252, the file's code page, where it has the character;
        // \U+XXXX escapes for all others.
        if (const int byte = cp1252Byte(cp); byte >= 0) {
            out.push_back(static_cast<char>(byte));
            i += n;
            continue;
        }
        char buffer[16];
        if (cp > 0xFFFF) {
            const uint32_t v = cp - 0x10000;
            std::snprintf(buffer, sizeof buffer, "\\U+%04X", 0xD800 + (v >> 10));
            out.append(buffer);
            std::snprintf(buffer, sizeof buffer, "\\U+%04X", 0xDC00 + (v & 0x3FF));
        } else {
            std::snprintf(buffer, sizeof buffer, "\\U+%04X", cp);
        }
        out.append(buffer);
        i += n;
    }
    return out;
}

// layerName: a name a DXF layer may carry (no <>/\":;?*|=`).
std::string layerName(const std::string &name)
{
    std::string out = name.empty() ? std::string("0") : name;
    for (char &c : out)
        if (std::string_view("<>/\\\":;?*|=`").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    return escaped(out, " ");
}

int standardLineweight(long long hundredths)
{
    static const int values[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    int best = 0;
    for (const int v : values)
        if (std::llabs(v - hundredths) < std::llabs(best - hundredths))
            best = v;
    return best;
}

double normalAngle(double radians)
{
    double a = std::fmod(radians, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    return a;
}

struct Handles
{
    unsigned long long next = 0x100;
    unsigned long long take() { return next++; }
};

// Fixed handles of the objects every file holds.
enum : unsigned long long {
    kBlockRecordTable = 0x1, kLayerTable = 0x2, kStyleTable = 0x3, kLtypeTable = 0x5, kViewTable = 0x6,
    kUcsTable = 0x7, kVportTable = 0x8, kAppidTable = 0x9, kDimstyleTable = 0xA, kRootDictionary = 0xC,
    kGroupDictionary = 0xD, kLayoutDictionary = 0x1A, kModelRecord = 0x1F, kPaperRecord = 0x1B,
    kModelBlock = 0x20, kModelEndblk = 0x21, kPaperBlock = 0x1C, kPaperEndblk = 0x1D, kModelLayout = 0x22,
    kPaperLayout = 0x1E, kLayerZero = 0x10, kLtypeByBlock = 0x14, kLtypeByLayer = 0x15, kLtypeContinuous = 0x16,
    kStyleStandard = 0x11, kAppidAcad = 0x12, kDimstyleStandard = 0x27, kVportActive = 0x29,
    kImageDictionary = 0x30, kImageVariables = 0x31,
};

struct ImageDefinition
{
    unsigned long long handle = 0;
    double width = 0, height = 0;
    std::vector<unsigned long long> reactors;   // IMAGEDEF_REACTOR handles
};

struct Context
{
    Handles handles;
    std::map<std::string, bool> layers;   // DXF name to visible
    std::map<std::string, ImageDefinition> images;   // by path
    std::vector<std::pair<unsigned long long, unsigned long long>> reactors;   // reactor, image entity
};

void entityStart(Writer &w, Context &ctx, std::string_view type, const JsonValue &record, bool fill)
{
    w.str(0, type);
    w.handle(5, ctx.handles.take());
    w.handle(330, kModelRecord);
    w.str(100, "AcDbEntity");
    const std::string layer = layerName(record["layer"].isString() ? record["layer"].string() : std::string("0"));
    if (!ctx.layers.count(layer))
        ctx.layers[layer] = true;
    w.str(8, layer);
    if (record["rgb"].isNumber()) {
        const long rgb = static_cast<long>(record["rgb"].number()) & 0xFFFFFF;
        w.integer(62, rgbToAci(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)));
        w.integer(420, rgb);
    } else if (!fill) {
        w.integer(62, 0);   // the colour of the block that shows it
    }
    if (record["lw"].isNumber())
        w.integer(370, standardLineweight(static_cast<long long>(record["lw"].number())));
    if (record["a"].isNumber())
        w.integer(440, 0x02000000 | (static_cast<long>(std::clamp(record["a"].number(), 0.0, 255.0)) & 0xFF));
}

double num(const JsonValue &record, std::string_view key, double fallback = 0.0)
{
    return record[key].number(fallback);
}

void pointAt(const JsonValue &p, double &x, double &y, double &third)
{
    const auto &items = p.items();
    x = items.size() > 0 ? items[0].number() : 0.0;
    y = items.size() > 1 ? items[1].number() : 0.0;
    third = items.size() > 2 ? items[2].number() : 0.0;
}

bool writeRecord(Writer &w, Context &ctx, const JsonValue &r, std::string &why)
{
    const std::string type = r["type"].isString() ? r["type"].string() : std::string();
    if (type == "LINE") {
        entityStart(w, ctx, "LINE", r, false);
        w.str(100, "AcDbLine");
        w.point(10, num(r, "x1"), num(r, "y1"));
        w.point(11, num(r, "x2"), num(r, "y2"));
    } else if (type == "CIRCLE" || type == "ARC") {
        entityStart(w, ctx, type, r, false);
        w.str(100, "AcDbCircle");
        w.point(10, num(r, "cx"), num(r, "cy"));
        w.real(40, num(r, "r"));
        if (type == "ARC") {
            w.str(100, "AcDbArc");
            w.real(50, normalAngle(num(r, "start")) / kDegree);
            w.real(51, normalAngle(num(r, "end")) / kDegree);
        }
    } else if (type == "ELLIPSE") {
        double mx = num(r, "majorX"), my = num(r, "majorY"), ratio = num(r, "ratio", 1.0);
        double start = num(r, "start"), end = num(r, "end", kTwoPi);
        const double major = std::hypot(mx, my);
        if (major < 1e-12 || !(ratio > 0)) {
            why = "an ellipse without size";
            return false;
        }
        if (ratio > 1.0) {
            // DXF keeps the longer axis as the major one: turn a quarter.
            const double nx = -my * ratio, ny = mx * ratio;
            mx = nx;
            my = ny;
            ratio = 1.0 / ratio;
            start -= kPi / 2;
            end -= kPi / 2;
        }
        entityStart(w, ctx, "ELLIPSE", r, false);
        w.str(100, "AcDbEllipse");
        w.point(10, num(r, "cx"), num(r, "cy"));
        w.point(11, mx, my);
        w.real(40, ratio);
        w.real(41, start);
        w.real(42, end);
    } else if (type == "POINT") {
        entityStart(w, ctx, "POINT", r, false);
        w.str(100, "AcDbPoint");
        w.point(10, num(r, "x"), num(r, "y"));
    } else if (type == "LWPOLYLINE") {
        const auto &verts = r["verts"].items();
        entityStart(w, ctx, "LWPOLYLINE", r, false);
        w.str(100, "AcDbPolyline");
        w.integer(90, static_cast<long long>(verts.size()));
        w.integer(70, r["closed"].boolean() ? 1 : 0);
        for (const JsonValue &v : verts) {
            double x, y, bulge;
            pointAt(v, x, y, bulge);
            w.real(10, x);
            w.real(20, y);
            if (bulge != 0.0)
                w.real(42, bulge);
        }
    } else if (type == "HATCH") {
        entityStart(w, ctx, "HATCH", r, true);
        w.str(100, "AcDbHatch");
        w.point(10, 0, 0);
        w.point(210, 0, 0, 1);
        w.str(2, "SOLID");
        w.integer(70, 1);
        w.integer(71, 0);
        std::vector<const JsonValue *> loops;
        for (const JsonValue &loop : r["loops"].items())
            if (loop.items().size() >= 6)
                loops.push_back(&loop);
        w.integer(91, static_cast<long long>(loops.size()));
        bool first = true;
        for (const JsonValue *loop : loops) {
            const auto &values = loop->items();
            w.integer(92, first ? 3 : 2);   // polyline; the first is the outer one
            first = false;
            w.integer(72, 0);
            w.integer(73, 1);
            w.integer(93, static_cast<long long>(values.size() / 2));
            for (size_t i = 0; i + 1 < values.size(); i += 2) {
                w.real(10, values[i].number());
                w.real(20, values[i + 1].number());
            }
            w.integer(97, 0);
        }
        w.integer(75, 0);
        w.integer(76, 1);
        w.integer(98, 0);
    } else if (type == "SOLID") {
        const auto &pts = r["pts"].items();
        if (pts.size() < 3) {
            why = "a solid with fewer than three corners";
            return false;
        }
        double p[4][2];
        for (size_t k = 0; k < 4; ++k) {
            double third;
            pointAt(pts[std::min(k, pts.size() - 1)], p[k][0], p[k][1], third);
        }
        entityStart(w, ctx, "SOLID", r, true);
        w.str(100, "AcDbTrace");
        // DXF's corner order runs 1, 2, 4, 3 around the outline.
        w.point(10, p[0][0], p[0][1]);
        w.point(11, p[1][0], p[1][1]);
        w.point(12, p[3][0], p[3][1]);
        w.point(13, p[2][0], p[2][1]);
    } else if (type == "TEXT") {
        const std::string content = r["text"].isString() ? r["text"].string() : std::string();
        const bool lines = content.find('\n') != std::string::npos;
        const double rotation = num(r, "rot");
        if (lines) {
            entityStart(w, ctx, "MTEXT", r, false);
            w.str(100, "AcDbMText");
            w.point(10, num(r, "x"), num(r, "y"));
            w.real(40, num(r, "h", 1.0) > 0 ? num(r, "h", 1.0) : 1.0);
            w.integer(71, 1);
            w.integer(72, 5);
            const std::string text = escaped(content, "\\P");
            // Long texts go in 250-character pieces, the last in group 1.
            size_t at = 0;
            while (text.size() - at > 250) {
                size_t cut = at + 250;
                while (cut > at + 1 && text[cut - 1] == '\\')
                    --cut;   // keep an escape in one piece
                w.str(3, std::string_view(text).substr(at, cut - at));
                at = cut;
            }
            w.str(1, std::string_view(text).substr(at));
            w.str(7, "Standard");
            w.point(11, std::cos(rotation), std::sin(rotation));
        } else {
            entityStart(w, ctx, "TEXT", r, false);
            w.str(100, "AcDbText");
            w.point(10, num(r, "x"), num(r, "y"));
            w.real(40, num(r, "h", 1.0) > 0 ? num(r, "h", 1.0) : 1.0);
            w.str(1, escaped(content, " "));
            if (rotation != 0.0)
                w.real(50, normalAngle(rotation) / kDegree);
            w.str(7, "Standard");
            w.str(100, "AcDbText");
        }
    } else if (type == "IMAGE") {
        const std::string path = r["path"].isString() ? r["path"].string() : std::string();
        const double sw = num(r, "sw"), sh = num(r, "sh");
        if (path.empty() || !(sw >= 1) || !(sh >= 1)) {
            why = "an image without file or size";
            return false;
        }
        ImageDefinition &definition = ctx.images[path];
        if (!definition.handle) {
            definition.handle = ctx.handles.take();
            definition.width = sw;
            definition.height = sh;
        }
        const unsigned long long reactor = ctx.handles.take();
        definition.reactors.push_back(reactor);
        entityStart(w, ctx, "IMAGE", r, true);
        const unsigned long long image = ctx.handles.next - 1;
        ctx.reactors.emplace_back(reactor, image);
        w.str(100, "AcDbRasterImage");
        w.integer(90, 0);
        w.point(10, num(r, "px0"), num(r, "py0"));
        w.point(11, num(r, "ux"), num(r, "uy"));
        w.point(12, num(r, "vx"), num(r, "vy"));
        w.real(13, sw);
        w.real(23, sh);
        w.handle(340, definition.handle);
        w.integer(70, 7);
        w.integer(280, 0);
        w.integer(281, 50);
        w.integer(282, 50);
        w.integer(283, 0);
        w.handle(360, reactor);
        w.integer(71, 1);
        w.integer(91, 2);
        w.real(14, -0.5);
        w.real(24, -0.5);
        w.real(14, sw - 0.5);
        w.real(24, sh - 0.5);
    } else {
        why = type.empty() ? std::string("a record without type") : "a record of unknown type \"" + type + "\"";
        return false;
    }
    return true;
}

void tableStart(Writer &w, std::string_view name, unsigned long long handle, long long count)
{
    w.str(0, "TABLE");
    w.str(2, name);
    w.handle(5, handle);
    w.handle(330, 0);
    w.str(100, "AcDbSymbolTable");
    w.integer(70, count);
}

void recordStart(Writer &w, std::string_view type, unsigned long long handle, unsigned long long owner,
                 std::string_view subclass, int handleCode = 5)
{
    w.str(0, type);
    w.handle(handleCode, handle);
    w.handle(330, owner);
    w.str(100, "AcDbSymbolTableRecord");
    w.str(100, subclass);
}

void layoutObject(Writer &w, unsigned long long handle, std::string_view name, int flags, int tab,
                  unsigned long long record)
{
    w.str(0, "LAYOUT");
    w.handle(5, handle);
    w.str(102, "{ACAD_REACTORS");
    w.handle(330, kLayoutDictionary);
    w.str(102, "}");
    w.handle(330, kLayoutDictionary);
    w.str(100, "AcDbPlotSettings");
    w.str(1, "");
    w.str(2, "none_device");
    w.str(4, "ISO_A3_(420.00_x_297.00_MM)");
    w.str(6, "");
    w.real(40, 7.5);
    w.real(41, 20.0);
    w.real(42, 7.5);
    w.real(43, 20.0);
    w.real(44, 420.0);
    w.real(45, 297.0);
    w.real(46, 0.0);
    w.real(47, 0.0);
    w.real(48, 0.0);
    w.real(49, 0.0);
    w.real(140, 0.0);
    w.real(141, 0.0);
    w.real(142, 1.0);
    w.real(143, 1.0);
    w.integer(70, 688);
    w.integer(72, 1);
    w.integer(73, 0);
    w.integer(74, 5);
    w.str(7, "");
    w.integer(75, 16);
    w.real(147, 1.0);
    w.real(148, 0.0);
    w.real(149, 0.0);
    w.str(100, "AcDbLayout");
    w.str(1, name);
    w.integer(70, flags);
    w.integer(71, tab);
    w.real(10, 0.0);
    w.real(20, 0.0);
    w.real(11, 420.0);
    w.real(21, 297.0);
    w.point(12, 0, 0);
    w.point(14, 0, 0);
    w.point(15, 0, 0);
    w.real(146, 0.0);
    w.point(13, 0, 0);
    w.point(16, 1, 0);
    w.point(17, 0, 1);
    w.integer(76, 0);
    w.handle(330, record);
}

} // namespace dxfexport
} // namespace

ExportResult exportDxf(const JsonValue &payload)
{
    using namespace dxfexport;
    ExportResult result;
    if (!payload.isObject()) {
        result.error = "The export payload is not a JSON object.";
        return result;
    }
    Context ctx;
    ctx.layers["0"] = true;
    for (const JsonValue &layer : payload["layers"].items())
        if (layer["name"].isString())
            ctx.layers[layerName(layer["name"].string())] = layer["visible"].boolean(true);

    // Entities first: they decide which layers and image definitions exist.
    Writer entities;
    std::map<std::string, int> leftOut;
    for (const JsonValue &record : payload["entities"].items()) {
        std::string why;
        const size_t mark = entities.text.size();
        const unsigned long long handle = ctx.handles.next;
        if (writeRecord(entities, ctx, record, why)) {
            ++result.entities;
        } else {
            entities.text.resize(mark);
            ctx.handles.next = std::max(ctx.handles.next, handle);
            ++leftOut[why];
        }
    }
    for (const auto &[why, count] : leftOut)
        result.notes.push_back(std::to_string(count) + " record(s) left out: " + why + ".");

    Writer w;
    // HEADER
    w.str(0, "SECTION");
    w.str(2, "HEADER");
    w.str(9, "$ACADVER");
    w.str(1, "AC1015");
    w.str(9, "$DWGCODEPAGE");
    w.str(3, "ANSI_1252");
    w.str(9, "$INSBASE");
    w.point(10, 0, 0);
    w.str(9, "$INSUNITS");
    w.integer(70, payload["insunits"].isNumber() ? static_cast<long long>(payload["insunits"].number()) : 4);
    w.str(9, "$MEASUREMENT");
    w.integer(70, 1);
    w.str(9, "$HANDSEED");
    const unsigned long long imageHandlesStart = ctx.handles.next;
    // Layer entries and image objects take handles after the entities.
    const unsigned long long handseed = imageHandlesStart + ctx.layers.size() + 8;
    w.handle(5, handseed);
    w.str(0, "ENDSEC");

    // CLASSES: the image entity and objects are class-defined in DXF 2000.
    w.str(0, "SECTION");
    w.str(2, "CLASSES");
    const struct { const char *dxf, *cpp; int proxy; int entity; } classes[] = {
        {"IMAGE", "AcDbRasterImage", 127, 1},
        {"IMAGEDEF", "AcDbRasterImageDef", 0, 0},
        {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", 1, 0},
        {"RASTERVARIABLES", "AcDbRasterVariables", 0, 0},
    };
    for (const auto &c : classes) {
        w.str(0, "CLASS");
        w.str(1, c.dxf);
        w.str(2, c.cpp);
        w.str(3, "ISM");
        w.integer(90, c.proxy);
        w.integer(280, 0);
        w.integer(281, c.entity);
    }
    w.str(0, "ENDSEC");

    // TABLES
    w.str(0, "SECTION");
    w.str(2, "TABLES");
    tableStart(w, "VPORT", kVportTable, 1);
    recordStart(w, "VPORT", kVportActive, kVportTable, "AcDbViewportTableRecord");
    w.str(2, "*Active");
    w.integer(70, 0);
    w.real(10, 0); w.real(20, 0); w.real(11, 1); w.real(21, 1);
    w.real(12, 0); w.real(22, 0); w.real(13, 0); w.real(23, 0);
    w.real(14, 10); w.real(24, 10); w.real(15, 10); w.real(25, 10);
    w.point(16, 0, 0, 1);
    w.point(17, 0, 0, 0);
    w.real(40, 100); w.real(41, 1.5); w.real(42, 50); w.real(43, 0); w.real(44, 0);
    w.real(50, 0); w.real(51, 0);
    w.integer(71, 0); w.integer(72, 1000); w.integer(73, 1); w.integer(74, 3);
    w.integer(75, 0); w.integer(76, 0); w.integer(77, 0); w.integer(78, 0);
    w.str(0, "ENDTAB");

    tableStart(w, "LTYPE", kLtypeTable, 3);
    for (const auto &[handle, name] : {std::pair<unsigned long long, const char *>{kLtypeByBlock, "ByBlock"},
                                       {kLtypeByLayer, "ByLayer"}, {kLtypeContinuous, "Continuous"}}) {
        recordStart(w, "LTYPE", handle, kLtypeTable, "AcDbLinetypeTableRecord");
        w.str(2, name);
        w.integer(70, 0);
        w.str(3, name == std::string_view("Continuous") ? "Solid line" : "");
        w.integer(72, 65);
        w.integer(73, 0);
        w.real(40, 0.0);
    }
    w.str(0, "ENDTAB");

    tableStart(w, "LAYER", kLayerTable, static_cast<long long>(ctx.layers.size()));
    unsigned long long layerHandle = imageHandlesStart;
    for (const auto &[name, visible] : ctx.layers) {
        recordStart(w, "LAYER", name == "0" ? kLayerZero : layerHandle++, kLayerTable, "AcDbLayerTableRecord");
        w.str(2, name);
        w.integer(70, 0);
        w.integer(62, visible ? 7 : -7);
        w.str(6, "Continuous");
        w.integer(370, -3);
    }
    w.str(0, "ENDTAB");

    tableStart(w, "STYLE", kStyleTable, 1);
    recordStart(w, "STYLE", kStyleStandard, kStyleTable, "AcDbTextStyleTableRecord");
    w.str(2, "Standard");
    w.integer(70, 0);
    w.real(40, 0.0);
    w.real(41, 1.0);
    w.real(50, 0.0);
    w.integer(71, 0);
    w.real(42, 2.5);
    w.str(3, "txt");
    w.str(4, "");
    w.str(0, "ENDTAB");

    tableStart(w, "VIEW", kViewTable, 0);
    w.str(0, "ENDTAB");
    tableStart(w, "UCS", kUcsTable, 0);
    w.str(0, "ENDTAB");

    tableStart(w, "APPID", kAppidTable, 1);
    recordStart(w, "APPID", kAppidAcad, kAppidTable, "AcDbRegAppTableRecord");
    w.str(2, "ACAD");
    w.integer(70, 0);
    w.str(0, "ENDTAB");

    tableStart(w, "DIMSTYLE", kDimstyleTable, 1);
    w.str(100, "AcDbDimStyleTable");
    recordStart(w, "DIMSTYLE", kDimstyleStandard, kDimstyleTable, "AcDbDimStyleTableRecord", 105);
    w.str(2, "Standard");
    w.integer(70, 0);
    w.str(0, "ENDTAB");

    tableStart(w, "BLOCK_RECORD", kBlockRecordTable, 2);
    recordStart(w, "BLOCK_RECORD", kModelRecord, kBlockRecordTable, "AcDbBlockTableRecord");
    w.str(2, "*Model_Space");
    w.handle(340, kModelLayout);
    recordStart(w, "BLOCK_RECORD", kPaperRecord, kBlockRecordTable, "AcDbBlockTableRecord");
    w.str(2, "*Paper_Space");
    w.handle(340, kPaperLayout);
    w.str(0, "ENDTAB");
    w.str(0, "ENDSEC");

    // BLOCKS: the two spaces.
    w.str(0, "SECTION");
    w.str(2, "BLOCKS");
    for (const auto &[block, endblk, record, name] :
         {std::tuple<unsigned long long, unsigned long long, unsigned long long, const char *>{kModelBlock, kModelEndblk, kModelRecord, "*Model_Space"},
          {kPaperBlock, kPaperEndblk, kPaperRecord, "*Paper_Space"}}) {
        w.str(0, "BLOCK");
        w.handle(5, block);
        w.handle(330, record);
        w.str(100, "AcDbEntity");
        w.str(8, "0");
        w.str(100, "AcDbBlockBegin");
        w.str(2, name);
        w.integer(70, 0);
        w.point(10, 0, 0);
        w.str(3, name);
        w.str(1, "");
        w.str(0, "ENDBLK");
        w.handle(5, endblk);
        w.handle(330, record);
        w.str(100, "AcDbEntity");
        w.str(8, "0");
        w.str(100, "AcDbBlockEnd");
    }
    w.str(0, "ENDSEC");

    w.str(0, "SECTION");
    w.str(2, "ENTITIES");
    w.text.append(entities.text);
    w.str(0, "ENDSEC");

    // OBJECTS: the root dictionary, groups, layouts and images.
    w.str(0, "SECTION");
    w.str(2, "OBJECTS");
    w.str(0, "DICTIONARY");
    w.handle(5, kRootDictionary);
    w.handle(330, 0);
    w.str(100, "AcDbDictionary");
    w.integer(281, 1);
    w.str(3, "ACAD_GROUP");
    w.handle(350, kGroupDictionary);
    if (!ctx.images.empty()) {
        w.str(3, "ACAD_IMAGE_DICT");
        w.handle(350, kImageDictionary);
        w.str(3, "ACAD_IMAGE_VARS");
        w.handle(350, kImageVariables);
    }
    w.str(3, "ACAD_LAYOUT");
    w.handle(350, kLayoutDictionary);
    w.str(0, "DICTIONARY");
    w.handle(5, kGroupDictionary);
    w.handle(330, kRootDictionary);
    w.str(100, "AcDbDictionary");
    w.integer(281, 1);
    w.str(0, "DICTIONARY");
    w.handle(5, kLayoutDictionary);
    w.handle(330, kRootDictionary);
    w.str(100, "AcDbDictionary");
    w.integer(281, 1);
    w.str(3, "Layout1");
    w.handle(350, kPaperLayout);
    w.str(3, "Model");
    w.handle(350, kModelLayout);
    layoutObject(w, kModelLayout, "Model", 1, 0, kModelRecord);
    layoutObject(w, kPaperLayout, "Layout1", 1, 1, kPaperRecord);
    if (!ctx.images.empty()) {
        w.str(0, "DICTIONARY");
        w.handle(5, kImageDictionary);
        w.handle(330, kRootDictionary);
        w.str(100, "AcDbDictionary");
        w.integer(281, 1);
        int index = 0;
        for (const auto &[path, definition] : ctx.images) {
            w.str(3, "IMAGE_" + std::to_string(++index));
            w.handle(350, definition.handle);
        }
        w.str(0, "RASTERVARIABLES");
        w.handle(5, kImageVariables);
        w.handle(330, kRootDictionary);
        w.str(100, "AcDbRasterVariables");
        w.integer(90, 0);
        w.integer(70, 0);
        w.integer(71, 1);
        w.integer(72, 1);
        for (const auto &[path, definition] : ctx.images) {
            w.str(0, "IMAGEDEF");
            w.handle(5, definition.handle);
            w.str(102, "{ACAD_REACTORS");
            w.handle(330, kImageDictionary);
            for (const unsigned long long reactor : definition.reactors)
                w.handle(330, reactor);
            w.str(102, "}");
            w.handle(330, kImageDictionary);
            w.str(100, "AcDbRasterImageDef");
            w.integer(90, 0);
            w.str(1, escaped(path, " "));
            w.real(10, definition.width);
            w.real(20, definition.height);
            w.real(11, 1.0);
            w.real(21, 1.0);
            w.integer(280, 1);
            w.integer(281, 0);
        }
        for (const auto &[reactor, image] : ctx.reactors) {
            w.str(0, "IMAGEDEF_REACTOR");
            w.handle(5, reactor);
            w.handle(330, image);
            w.str(100, "AcDbRasterImageDefReactor");
            w.integer(90, 2);
            w.handle(330, image);
        }
    }
    w.str(0, "ENDSEC");
    w.str(0, "EOF");
    (void)handseed;
    result.ok = true;
    result.dxf = std::move(w.text);
    return result;
}

} // namespace Vorn::Dxf
